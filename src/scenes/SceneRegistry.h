#pragma once

namespace platform {
class World;
}

namespace Scenes {

// Registers the builder of every scene and object template of the game with the world.
void registerAll(platform::World& world);

}  // namespace Scenes
