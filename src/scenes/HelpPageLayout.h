#pragma once

namespace platform {
class SceneObject;
class World;
}  // namespace platform

class GameController;
class GameManager;
class HelpPage;

// The help page, over the main menu or over a game: a window with a row per rule (a small
// board picture, a heading and a few lines) and a close button, hidden until asked for.
namespace HelpPageLayout {

// Names of the objects the menu and its tests look up.
inline constexpr const char* kHelpPage = "Help Page";
inline constexpr const char* kClose = "Help Close";

// Builds the page under `parent` (the menu's window layer, or the game's canvas) and
// returns its component, which reads the settings from `app` and, over a game, the rules in
// force from that game's `session` (null over the menu).
HelpPage* build(platform::World& world, GameController& app, GameManager* session,
                platform::SceneObject* parent);

}  // namespace HelpPageLayout
