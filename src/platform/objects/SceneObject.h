#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/objects/Component.h"
#include "platform/objects/Transform.h"

namespace platform {

class Scene;
class World;

// A named thing in a scene: a transform, components and child objects, all owned by it.
// Root objects are owned by their scene. Destruction is deferred to the end of the frame;
// code that keeps an object or component beyond the current call keeps a Handle.
class SceneObject {
public:
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    // A new active object named `name`: a child of `parent` (keeping a reset local
    // placement), or a root object of the world's active scene.
    static SceneObject* create(std::string name, SceneObject* parent = nullptr);
    // A new root object of `scene`.
    static SceneObject* createIn(Scene& scene, std::string name);

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    bool activeSelf() const { return active_; }
    // Active itself and every ancestor active.
    bool activeInHierarchy() const;
    void setActive(bool on);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    SceneObject* parent() const { return parent_; }
    std::size_t childCount() const { return children_.size(); }
    SceneObject* child(std::size_t i) const { return children_[i].get(); }
    // The first direct child named `name`, or null.
    SceneObject* findChild(const std::string& name) const;
    // Moves this object under `parent` (null: to the root of its scene). With keepWorld
    // the world placement stays; otherwise the local placement stays.
    void setParent(SceneObject* parent, bool keepWorld = true);

    // The scene this object belongs to (its root's scene).
    Scene& scene() const;
    World& world() const;
    // Keeps this object (it must be a root) alive across scene changes.
    void keepAcrossScenes();

    // Adds a component of type T, built from `args`.
    template <typename T, typename... Args>
    T* addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        attach(std::move(owned));
        return raw;
    }
    // The first component of type T, or null.
    template <typename T>
    T* component() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->destroying_) return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> components() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->destroying_)
                out.push_back(t);
        }
        return out;
    }
    // The first T on this object or its descendants (depth first); inactive objects are
    // skipped unless `includeInactive`.
    template <typename T>
    T* componentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = component<T>()) return t;
        for (const auto& c : children_) {
            if (T* t = c->componentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    std::size_t componentTotal() const { return components_.size(); }
    Component* componentAt(std::size_t i) const { return components_[i].get(); }

    // Destroys this object, its components and its children at the end of the frame.
    void destroy();
    bool isBeingDestroyed() const;

    const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }
    Handle<SceneObject> handle() { return {this, token_}; }

private:
    friend class Scene;
    friend class World;
    friend class Component;

    SceneObject(std::string name, Scene* scene);
    void attach(std::unique_ptr<Component> component);
    // Runs the hooks of a change of activeInHierarchy for this subtree.
    void propagateActivation(bool nowActive);
    std::unique_ptr<SceneObject> detach();

    std::string name_;
    bool active_ = true;
    bool destroying_ = false;
    Scene* scene_ = nullptr;  // set on roots; children ask their root
    SceneObject* parent_ = nullptr;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::shared_ptr<LifeToken> token_ = std::make_shared<LifeToken>();
};

template <typename T>
T* Component::component() const {
    return object_->component<T>();
}

}  // namespace platform
