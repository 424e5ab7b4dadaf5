#pragma once

#include "assetgen/Image.h"

namespace assetgen {

// The board skins: boards seen from above, the playable (dark) squares where x + y is even
// in board coordinates, so the bottom-left square is dark.
class BoardArt {
public:
    // Number of board skins; skin i pairs with background i, which follows the board index.
    static constexpr int skinCount = 4;

    // A board of squares × squares filling a size × size picture.
    static Image board(int skin, int squares, int size);

    // The thin frame drawn around the grid, made to be stretched by its nine slices.
    static Image frame(int size);
};

}  // namespace assetgen
