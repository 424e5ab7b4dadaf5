#pragma once

#include <cstdint>

#include "platform/core/Math.h"
#include "platform/media/DrawList.h"

namespace platform {

class InputState;

// Tells a backend which frames need drawing. A frame's picture is a function of its draw
// list, so a frame whose list is the one last drawn would show the same picture again:
// drawing and presenting it only costs (on a still menu, most of a core). A frame is drawn
// when its list differs from the last one drawn (a tween moved something, a label's text
// changed, a particle flew), when the player's input came in it, or when the window asked
// for it (uncovered, resized, its drawing lost), and always the first time.
class StillFrames {
public:
    // Whether the frame of `list` must be drawn, `inputCame` saying whether the frame had
    // input (see hasInput); when it must, `list` is kept as the one shown.
    bool mustDraw(const DrawList& list, bool inputCame);
    // The next frame is drawn whatever its list.
    void redrawNext() { redraw_ = true; }
    // Frames in a row not drawn since the last one that was.
    std::int64_t stillInARow() const { return stillInARow_; }

    // Whether `input` holds anything of the player's this frame: a finger down, the mouse
    // button going down, held or up, the pointer moved since `lastMouse` (updated), a key.
    static bool hasInput(const InputState& input, Vec2& lastMouse);

private:
    DrawList shown_;
    bool redraw_ = true;
    std::int64_t stillInARow_ = 0;
};

}  // namespace platform
