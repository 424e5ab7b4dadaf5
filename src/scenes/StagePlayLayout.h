#pragma once

namespace platform {
class SceneObject;
class World;
}  // namespace platform
class GameController;
class GameManager;
class StagePlay;

namespace Scenes {
namespace StagePlayLayout {

// The names of the stage window's object and of the goal line's panel.
inline constexpr const char* kWindowName = "Stage Window";
inline constexpr const char* kGoalName = "Stage Goal";
// The goal line's middle and size on the canvas, left of the middle of the gap between the
// opponent's card and the board, and how far right of the middle the turn marker rides
// beside it while the computer is to move.
inline constexpr float kGoalCentreX = 500;
inline constexpr float kGoalCentreY = 1523;
inline constexpr float kGoalWidth = 800;
inline constexpr float kGoalHeight = 84;
inline constexpr float kMarkerBesideGoal = 465;

// Puts the goal line above the board onto `canvas` and the StagePlay that runs a stage onto
// `game`, the object of the session manager `manager`; hidden until a stage is played.
StagePlay* build(platform::World& world, GameController& app, GameManager& manager,
                 platform::SceneObject& game, platform::SceneObject& canvas);
// Puts the stage window onto `canvas` (over what is there already) for `stage`; hidden.
void buildWindow(platform::World& world, StagePlay& stage, platform::SceneObject& canvas);

}  // namespace StagePlayLayout
}  // namespace Scenes
