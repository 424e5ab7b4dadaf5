/*
 * Builds and maintains the tree of scene objects: ownership, activation, reparenting and requests
 * for destruction. Only a root holds its scene pointer, so a child finds its scene and world by
 * climbing its parents. An object counts as active when it and all its ancestors are, and a change
 * of that combined state runs the component hooks down the subtree. Destruction here only marks
 * and queues; the world later runs the hooks and detaches the object.
 */
#include "platform/objects/SceneObject.h"

#include <algorithm>

#include "platform/objects/Routine.h"
#include "platform/objects/Scene.h"
#include "platform/objects/World.h"

namespace platform {

SceneObject::SceneObject(std::string name, Scene* scene)
    : name_(std::move(name)), scene_(scene), transform_(*this) {}

SceneObject::~SceneObject() {
    // Children first, then components, each while this object still exists.
    children_.clear();
    components_.clear();
}

SceneObject* SceneObject::create(std::string name, SceneObject* parent) {
    // Plain new, because the constructor is private and std::make_unique could not reach it.
    auto owned = std::unique_ptr<SceneObject>(new SceneObject(std::move(name), nullptr));
    if (parent == nullptr) return World::current().activeScene().adopt(std::move(owned));
    SceneObject* raw = owned.get();
    raw->parent_ = parent;
    parent->children_.push_back(std::move(owned));
    return raw;
}

SceneObject* SceneObject::createIn(Scene& scene, std::string name) {
    return scene.adopt(std::unique_ptr<SceneObject>(new SceneObject(std::move(name), nullptr)));
}

bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o != nullptr; o = o->parent_) {
        if (!o->active_) return false;
    }
    return true;
}

void SceneObject::setActive(bool on) {
    if (active_ == on) return;
    // The combined state is compared before and after the flip. Under an inactive parent both are
    // false, so only the flag changes and no hook runs.
    const bool was = activeInHierarchy();
    active_ = on;
    const bool now = activeInHierarchy();
    if (was != now) propagateActivation(now);
}

void SceneObject::propagateActivation(bool nowActive) {
    // By index: a hook may add components or children.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (nowActive) {
            if (!c->created_) {
                c->created_ = true;
                c->whenCreated();
            }
            // Checked again after whenCreated, since that hook may have disabled or destroyed the
            // component or deactivated the object. live_ is set before whenEnabled so that a
            // nested activation change does not enable the component twice.
            if (c->enabled_ && !c->live_ && !c->destroying_ && activeInHierarchy()) {
                c->live_ = true;
                c->whenEnabled();
            }
        } else {
            if (c->live_) {
                c->live_ = false;
                c->whenDisabled();
            }
            // Outside the live_ check, so a disabled component's routines are stopped too.
            world().routines().stopHost(c);
        }
    }
    for (std::size_t i = 0; i < children_.size(); ++i) {
        // A child switched off itself was inactive before and stays so; its whole branch is
        // skipped.
        if (children_[i]->active_) children_[i]->propagateActivation(nowActive);
    }
}

void SceneObject::attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->object_ = this;
    components_.push_back(std::move(component));
    // Finding the world climbs to the root's scene, so the object must already be in a scene here.
    world().registerComponent(c);
    if (!activeInHierarchy()) return;  // created when the object first becomes active
    c->created_ = true;
    c->whenCreated();
    if (c->enabled_ && !c->live_ && !c->destroying_ && activeInHierarchy()) {
        c->live_ = true;
        c->whenEnabled();
    }
}

SceneObject* SceneObject::findChild(const std::string& name) const {
    for (const auto& c : children_) {
        if (c->name_ == name) return c.get();
    }
    return nullptr;
}

std::unique_ptr<SceneObject> SceneObject::detach() {
    if (parent_ == nullptr) return scene_->release(this);
    auto& siblings = parent_->children_;
    auto it =
        std::find_if(siblings.begin(), siblings.end(),
                     [this](const std::unique_ptr<SceneObject>& s) { return s.get() == this; });
    // Ownership is taken before the erase; erasing the slot while it still owned this object would
    // delete it.
    std::unique_ptr<SceneObject> owned = std::move(*it);
    siblings.erase(it);
    parent_ = nullptr;
    return owned;
}

void SceneObject::setParent(SceneObject* parent, bool keepWorld) {
    if (parent == parent_) return;
    for (const SceneObject* p = parent; p != nullptr; p = p->parent_) {
        if (p == this) return;  // never under its own descendant
    }
    // World placement is read while the old parent is still linked, because it is computed through
    // that parent.
    const Vec3 worldPosition = transform_.position();
    const Quat worldRotation = transform_.rotation();
    const Vec3 worldScale = transform_.lossyScale();
    const bool was = activeInHierarchy();
    // Also fetched before detaching: a child's own scene_ is null, so afterwards there would be no
    // way to find it.
    Scene& home = scene();

    std::unique_ptr<SceneObject> self = detach();
    if (parent != nullptr) {
        scene_ = nullptr;
        parent_ = parent;
        parent->children_.push_back(std::move(self));
    } else {
        home.adopt(std::move(self));
    }

    if (keepWorld) {
        transform_.setPosition(worldPosition);
        transform_.setRotation(worldRotation);
        // The new parent's world scale is divided out: a world scale of 6 under a parent of scale
        // 2 gives a local scale of 3.
        transform_.setLocalScale(parent != nullptr
                                     ? Vec3::divide(worldScale, parent->transform().lossyScale())
                                     : worldScale);
    }
    // The move itself can change the combined state, for example from an active parent to an
    // inactive one.
    const bool now = activeInHierarchy();
    if (was != now) propagateActivation(now);
}

Scene& SceneObject::scene() const {
    const SceneObject* root = this;
    while (root->parent_ != nullptr) root = root->parent_;
    return *root->scene_;
}

World& SceneObject::world() const {
    return scene().world();
}

void SceneObject::keepAcrossScenes() {
    SceneObject* root = this;
    while (root->parent_ != nullptr) root = root->parent_;
    Scene& kept = world().keptScene();
    if (root->scene_ == &kept) return;
    // The whole tree moves with its root, even when called on a child.
    kept.adopt(root->scene_->release(root));
}

void SceneObject::destroy() {
    // A repeated call returns here, so the object is queued once.
    if (destroying_) return;
    world().markForDestruction(this);
}

// Ancestors count as well: a child of a marked object reports true although its own flag is still
// false.
bool SceneObject::isBeingDestroyed() const {
    for (const SceneObject* o = this; o != nullptr; o = o->parent_) {
        if (o->destroying_) return true;
    }
    return false;
}

}  // namespace platform
