#pragma once

namespace platform {

class World;

// Placeholder: scene loading by name fills this in.
class SceneDirector {
public:
    explicit SceneDirector(World& world) : world_(&world) {}
    void tick() {}

private:
    World* world_;
};

}  // namespace platform
