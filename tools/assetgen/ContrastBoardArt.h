#pragma once

#include "assetgen/Color.h"
#include "assetgen/Image.h"

namespace assetgen {

// The high-contrast board: flat, strongly contrasting squares in place of a skin, for
// players who need the squares told apart at a glance. The playable squares are the light
// ones here, so that every piece colour keeps its edge: the pieces' dark drop shadow and rim
// stand out on near-white, whereas the black men would sink into near-black squares. The
// markers carry a dark outline of their own for the same light squares.
class ContrastBoardArt {
public:
    // The two colours: playable squares and the others.
    static constexpr Rgba playable() { return Rgba::hex(0xF4F4F0); }
    static constexpr Rgba other() { return Rgba::hex(0x16181D); }

    // A board of squares × squares filling a size × size picture, the bottom-left square
    // playable as on the skins.
    static Image board(int squares, int size);
};

}  // namespace assetgen
