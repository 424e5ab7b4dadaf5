#pragma once

namespace platform {
class Scene;
class SceneDirector;
}  // namespace platform

// The scene "Menu", which shows either the settings screen (laid over the main menu or a
// game) or the stage screen, whichever the application controller's current screen is.
class MenuLayerScene {
public:
    static constexpr const char* kSceneName = "Menu";

    // Registers the builder under kSceneName.
    static void registerScene(platform::SceneDirector& scenes);
    // Fills an empty scene with the screen the application is on.
    static void build(platform::Scene& scene);
};
