#pragma once

// What the scripted runs of the real program share: the window and its points, the folder
// the screenshots go to, and turns a person can choose with two presses.

#include <filesystem>
#include <vector>

#include "platform/Math.h"
#include "rules/CheckersMove.h"

namespace AppRun {

// The default window, and the user interface's reference canvas it shows whole.
constexpr int kWindowWidth = 540;
constexpr int kWindowHeight = 960;
constexpr float kCanvasWidth = 1080;
constexpr float kCanvasHeight = 1920;

// A point of the window as an input script names it: origin top left, y down.
struct WindowPoint {
    float x = 0;
    float y = 0;
};

// The window point of a canvas point (origin bottom left, y up) of the default window.
constexpr WindowPoint fromCanvas(platform::Vec2 canvas) {
    return {canvas.x * kWindowWidth / kCanvasWidth,
            kWindowHeight - canvas.y * kWindowHeight / kCanvasHeight};
}

// The window point of a screen point (pixels, origin bottom left) of the default window.
constexpr WindowPoint fromScreen(platform::Vec2 screen) {
    return {screen.x, kWindowHeight - screen.y};
}

// Where the runs leave their screenshots: artifacts/ beside the built program.
inline std::filesystem::path artifacts() {
    const auto folder = std::filesystem::path(CHECKERS_APP_PATH).parent_path() / "artifacts";
    std::filesystem::create_directories(folder);
    return folder;
}

inline bool sameSquares(const Assets::Script::Turn& a, const Assets::Script::Turn& b) {
    return a.front().from == b.front().from && a.back().to == b.back().to;
}

// A turn a press on its first square and one on its last choose: `wanted` when no other
// legal turn shares both squares, else the first legal turn that shares them with none.
inline Assets::Script::Turn pressable(const std::vector<Assets::Script::Turn>& legal,
                                      const Assets::Script::Turn& wanted) {
    auto unique = [&](const Assets::Script::Turn& t) {
        int same = 0;
        for (const Assets::Script::Turn& other : legal) same += sameSquares(t, other) ? 1 : 0;
        return same == 1;
    };
    if (unique(wanted)) return wanted;
    for (const Assets::Script::Turn& t : legal)
        if (unique(t)) return t;
    return wanted;
}

}  // namespace AppRun
