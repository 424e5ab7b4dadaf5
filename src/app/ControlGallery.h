#pragma once

namespace platform {
class SceneDirector;
}

// A scene of the game's own making that shows every user-interface control and a few
// scene pictures under a camera: what `checkers` shows while the game's first scene is not
// registered, and what the smoke run draws and clicks on.
class ControlGallery {
public:
    static constexpr const char* kSceneName = "ControlGallery";

    // Registers the scene's builder under kSceneName.
    static void registerScene(platform::SceneDirector& scenes);
};
