#pragma once

namespace platform {
class Scene;
}  // namespace platform
class GameController;

namespace Scenes {
namespace StageScreenLayout {

// The name of the stage screen's root object (it holds the screen's canvas and its
// StageController), so the scene that hosts the screen can show or hide it as a whole.
inline constexpr const char* kRootName = "Stage Screen";
// The object templates the page dots and the current-page marker are made from.
inline constexpr const char* kDotEmptyTemplate = "prefabs/StageDotEmpty";
inline constexpr const char* kDotFullTemplate = "prefabs/StageDotFull";

// Puts the stage screen's own objects (canvas, background, the three sliding pages of
// twelve cards, the page dots, the page buttons and text, the level title, the home button)
// into the scene, run by a StageController. Registers the dot templates in the scene's
// world when they are not there yet. The screen works with the application controller `app`.
void build(platform::Scene& scene, GameController& app);

}  // namespace StageScreenLayout
}  // namespace Scenes
