#pragma once

#include "platform/core/Math.h"

namespace platform {
class Scene;
class SceneDirector;
}  // namespace platform

// The game scene: the board in its frame over the background, the opponent's card at the
// top and the person's at the bottom (headers, move and piece counts, the difficulty badge,
// the bobbing turn marker), the clock, the buttons (home, rate, undo, new game, looks,
// settings), the looks page, the message box's layer, the four end-of-game and new-game
// windows and the fade cover, run by GamePlayController and GameManager.
class GameScene {
public:
    // The name the scene is loaded by.
    static constexpr const char* kSceneName = "GameScene";
    // The board stands in the middle of the screen at this scale: the camera shows exactly
    // n units across, so the grid takes this share of the width and its frame a little
    // more.
    static constexpr float kBoardScale = 0.84f;
    // Where the board stands in the world (the camera looks at the origin).
    static constexpr platform::Vec3 kBoardPosition{0, 0, 0};
    // The frame's rim as a share of its picture's side ("skin/game_frame").
    static constexpr float kFrameRimShare = 1.0f / 16.0f;
    // The line that says why a press was refused, under the board: the names of its panel
    // and of its text, the panel's size in canvas units and the text's letter size.
    static constexpr const char* kReasonToastName = "Reason Toast";
    static constexpr const char* kReasonToastTextName = "Reason Toast Text";
    static constexpr platform::Vec2 kReasonToastSize{1000, 92};
    static constexpr int kReasonToastFontSize = 32;

    // Registers the builder under kSceneName.
    static void registerScene(platform::SceneDirector& scenes);
    // Fills an empty scene with the game screen.
    static void build(platform::Scene& scene);

    // The screen point (pixels, origin bottom left) at the middle of square (x, y) of an
    // n x n board on a screen of width x height pixels, as the scene's camera shows it.
    static platform::Vec2 squareOnScreen(int n, int x, int y, int width, int height);
};
