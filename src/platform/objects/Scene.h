#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/objects/SceneObject.h"

namespace platform {

class World;

// A loaded scene: a name and the root objects it owns.
class Scene {
public:
    Scene(World& world, std::string name) : world_(&world), name_(std::move(name)) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return name_; }
    World& world() const { return *world_; }
    std::size_t rootCount() const { return roots_.size(); }
    SceneObject* root(std::size_t i) const { return roots_[i].get(); }
    // The first root object named `name`, or null.
    SceneObject* findRoot(const std::string& name) const;
    // The first object named `name` anywhere in the scene (depth first), or null.
    SceneObject* find(const std::string& name) const;

    // Takes ownership of a root object.
    SceneObject* adopt(std::unique_ptr<SceneObject> root);
    std::unique_ptr<SceneObject> release(SceneObject* root);

private:
    World* world_;
    std::string name_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace platform
