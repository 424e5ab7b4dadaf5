#pragma once

#include "assetgen/Image.h"

namespace assetgen {

// The four hint looks of the board. Each has its own shape as well as its own colour, so
// they stay apart for players who do not tell the colours apart.
enum class HintLook {
    CanMove,              // a ring around a piece that can move
    SelectedDestination,  // a square frame on the selected piece and on each landing square
    MovePath,             // a small dot on the squares a turn passes
    Error,                // a cross on a square where no turn starts
    Focus,                // four corner brackets on the square the keyboard is on
    Passed,               // a diamond on a landing of a capture already pressed
    Reason,               // four arrowheads pointing at a piece a refused press is about
};

// Draws the hint markers, one square each.
class HintArt {
public:
    // The marker of one look in a size × size picture covering one square.
    static Image hint(HintLook look, int size);
};

}  // namespace assetgen
