/*
 * Fits the largest rectangle of a given aspect into a window and centres it, then uses that
 * rectangle to turn output points into game screen points and to tell the picture from the bars.
 */
#include "platform/sdl/Letterbox.h"

#include <algorithm>

namespace platform {

Letterbox Letterbox::fit(int outputWidth, int outputHeight, int aspectWidth, int aspectHeight) {
    Letterbox box;
    box.outputWidth = std::max(outputWidth, 0);
    box.outputHeight = std::max(outputHeight, 0);
    if (box.outputWidth == 0 || box.outputHeight == 0 || aspectWidth <= 0 || aspectHeight <= 0)
        return box;
    // Integer arithmetic: a window of exactly 9:16 (540 x 960) fills without a bar.
    const long long w = box.outputWidth;
    const long long h = box.outputHeight;
    // Compares the two aspects by cross-multiplying: 1080 x 2400 at 9:16 gives 17280 <= 21600, so
    // the width stays 1080, the height becomes 1920 and y becomes 240.
    if (w * aspectHeight <= h * aspectWidth) {
        // Narrower than the picture: bars above and below.
        box.width = box.outputWidth;
        box.height = static_cast<int>(std::max(1LL, w * aspectHeight / aspectWidth));
    } else {
        box.height = box.outputHeight;
        box.width = static_cast<int>(std::max(1LL, h * aspectWidth / aspectHeight));
    }
    box.x = (box.outputWidth - box.width) / 2;
    box.y = (box.outputHeight - box.height) / 2;
    return box;
}

Vec2 Letterbox::toScreen(Vec2 output) const {
    // Flips y about the picture's bottom edge: with y 240 and height 1920, output 2160 becomes 0.
    return {output.x - static_cast<float>(x), static_cast<float>(y + height) - output.y};
}

bool Letterbox::contains(Vec2 output) const {
    return output.x >= static_cast<float>(x) && output.x < static_cast<float>(x + width) &&
           output.y >= static_cast<float>(y) && output.y < static_cast<float>(y + height);
}

}  // namespace platform
