#pragma once

#include "assetgen/Image.h"

namespace assetgen {

// The game's own icon, as desktops and launchers show it.
class AppIconArt {
public:
    // The sizes desktops look for in the icon theme, in pixels a side.
    static constexpr int sizes[] = {16, 24, 32, 48, 64, 128, 256, 512};

    // A rounded tile of board squares with a red man and a crowned black king on it, in a
    // size × size picture (transparent in the corners). Below 128 pixels it is drawn
    // larger and shrunk, so that the pieces keep their round shape and the crown its points.
    static Image icon(int size);
};

}  // namespace assetgen
