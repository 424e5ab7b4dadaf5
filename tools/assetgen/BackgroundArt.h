#pragma once

#include "assetgen/Image.h"

namespace assetgen {

// Full-screen portrait backgrounds behind the menus and the board.
class BackgroundArt {
public:
    // Number of backgrounds; background i is made to sit behind board skin i.
    static constexpr int count = 4;

    // Background number index at width × height.
    static Image background(int index, int width, int height);
};

}  // namespace assetgen
