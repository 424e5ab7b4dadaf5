#pragma once

namespace platform {
class Scene;
class SceneDirector;
}  // namespace platform

// The first scene: the game's title and art over its background, a progress bar, a
// pulsing loading text and a full-screen cover, run by SplashManager.
class SplashScene {
public:
    // The name the application starts.
    static constexpr const char* kSceneName = "Splash";

    // Registers the builder under kSceneName.
    static void registerScene(platform::SceneDirector& scenes);
    // Fills an empty scene with the splash.
    static void build(platform::Scene& scene);
};
