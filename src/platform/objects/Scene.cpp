/*
 * Looks up objects by name in a scene's tree and moves ownership of root objects into and out of
 * its list.
 */
#include "platform/objects/Scene.h"

#include <algorithm>

namespace platform {

Scene::~Scene() = default;

SceneObject* Scene::findRoot(const std::string& name) const {
    for (const auto& r : roots_) {
        if (r->name() == name) return r.get();
    }
    return nullptr;
}

namespace {
// Tests the object before its children, so a match nested under the first root wins over a later
// root of the same name.
SceneObject* findBelow(SceneObject& o, const std::string& name) {
    if (o.name() == name) return &o;
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        if (SceneObject* found = findBelow(*o.child(i), name)) return found;
    }
    return nullptr;
}
}  // namespace

SceneObject* Scene::find(const std::string& name) const {
    for (const auto& r : roots_) {
        if (SceneObject* found = findBelow(*r, name)) return found;
    }
    return nullptr;
}

SceneObject* Scene::adopt(std::unique_ptr<SceneObject> root) {
    root->scene_ = this;
    root->parent_ = nullptr;
    roots_.push_back(std::move(root));
    return roots_.back().get();
}

std::unique_ptr<SceneObject> Scene::release(SceneObject* root) {
    auto it =
        std::find_if(roots_.begin(), roots_.end(),
                     [root](const std::unique_ptr<SceneObject>& r) { return r.get() == root; });
    // Not a root of this scene: the list stays as it was.
    if (it == roots_.end()) return nullptr;
    // Moved out first, since erasing a slot that still owned the object would destroy it.
    std::unique_ptr<SceneObject> owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

}  // namespace platform
