/*
 * Decides whether a frame is drawn by comparing its draw list with a kept copy of the last one
 * drawn.
 */
#include "platform/view/StillFrames.h"

#include "platform/input/InputState.h"

namespace platform {

bool StillFrames::mustDraw(const DrawList& list, bool inputCame) {
    if (!redraw_ && !inputCame && list == shown_) {
        ++stillInARow_;
        return false;
    }
    redraw_ = false;
    stillInARow_ = 0;
    shown_ = list;
    return true;
}

bool StillFrames::hasInput(const InputState& input, Vec2& lastMouse) {
    const bool moved = input.mousePosition() != lastMouse;
    // Stored even when a button or key settles the answer, so the same movement is not reported
    // again.
    lastMouse = input.mousePosition();
    return moved || input.touchCount() > 0 || input.mouseDown() || input.mouseHeld() ||
           input.mouseUp() || input.backPressed() || !input.keyPresses().empty();
}

}  // namespace platform
