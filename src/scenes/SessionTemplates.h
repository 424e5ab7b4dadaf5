#pragma once

namespace platform {
class SceneObject;
class TemplateLibrary;
class World;
}  // namespace platform

// The game session's pop-ups: the object templates of the message box and the three result
// dialogs, and the four windows the game scene keeps from its start (win, lose, two
// players, new game).
class SessionTemplates {
public:
    // The four windows of a game scene, each an inactive full-screen object.
    struct Windows {
        platform::SceneObject* win = nullptr;
        platform::SceneObject* lose = nullptr;
        platform::SceneObject* twoPlayers = nullptr;
        platform::SceneObject* newGame = nullptr;
    };

    // Registers "prefabs/msgBox", "prefabs/WinWindow", "prefabs/LoseWindow" and
    // "prefabs/2PlayersWindow" with `library`.
    static void registerWith(platform::TemplateLibrary& library);

    // Builds the four windows under `canvas`, their components made (so each window's
    // instance is set from the start) and the windows then hidden.
    static Windows buildWindows(platform::World& world, platform::SceneObject& canvas);
};
