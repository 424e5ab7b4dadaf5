#pragma once

namespace platform {
class Scene;
class SceneDirector;
}  // namespace platform

// The loading scene: a dimmed full-screen panel with a progress slider, run by Loading.
class LoadingScene {
public:
    // Registers the builder under Loading::kSceneName.
    static void registerScene(platform::SceneDirector& scenes);
    // Fills an empty scene with the loading screen.
    static void build(platform::Scene& scene);
};
