#pragma once

namespace platform {
class Scene;
class SceneDirector;
class TemplateLibrary;
}  // namespace platform
class GameController;

namespace Scenes {
namespace SettingsLayout {

// The name of the settings screen's root object (its canvas and its SettingController).
inline constexpr const char* kRootName = "Settings Screen";
// The object templates of one icon of the background and of the board list dialogs.
inline constexpr const char* kBackgroundItemTemplate = "prefabs/SelectBackgroundItem";
inline constexpr const char* kBoardItemTemplate = "prefabs/SelectBoardItem";

// Puts the settings screen into the scene: a shade over whatever lies below, the panel with
// its controls grouped as rules, board, look and sound, the navigation buttons, and the
// board and background picture windows, run by a SettingController that works with `app`.
void build(platform::Scene& scene, GameController& app);

// Registers the two icon-list dialogs and their items.
void registerTemplates(platform::TemplateLibrary& templates);

// The name of a scene that shows the settings screen over the menu's background alone, for
// looking at it with --scene.
inline constexpr const char* kPreviewSceneName = "SettingsPreview";
// Registers that scene.
void registerPreview(platform::SceneDirector& scenes);

}  // namespace SettingsLayout
}  // namespace Scenes
