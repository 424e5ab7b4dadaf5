#pragma once

#include "platform/core/Math.h"

namespace platform {

// Where the game's picture sits in the window. The game always sees a portrait screen of
// 9:16 (World::screen() is this rectangle's size): the largest such rectangle that fits the
// window's drawing area, centred, with black bars on the two other sides. So a resized or
// turned window shows the same layout, only larger or smaller, and the user interface and
// the camera never have to cope with an odd shape.
struct Letterbox {
    // The drawing area of the window in output pixels.
    int outputWidth = 0;
    int outputHeight = 0;
    // The game's rectangle inside it, in output pixels, origin top left (as SDL has it).
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    // The letterbox of an output of the given size for a picture of aspect
    // aspectWidth : aspectHeight (at least one pixel each way for a non-empty output).
    static Letterbox fit(int outputWidth, int outputHeight, int aspectWidth = 9,
                         int aspectHeight = 16);

    // A point of the output (pixels, origin top left, y down) as a game screen point
    // (pixels, origin bottom left, y up). Points on the bars land outside the screen.
    Vec2 toScreen(Vec2 output) const;
    // Whether an output point lies on the game's picture.
    bool contains(Vec2 output) const;
};

}  // namespace platform
