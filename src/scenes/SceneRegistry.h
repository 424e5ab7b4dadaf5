#pragma once

namespace platform {
class World;
}

namespace Scenes {

// Registers the builder of every scene of the game with the world's scene director.
void registerAll(platform::World& world);

}  // namespace Scenes
