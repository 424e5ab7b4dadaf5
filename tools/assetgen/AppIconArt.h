#pragma once

#include "assetgen/Image.h"

namespace assetgen {

// The game's own icon, as desktops and launchers show it.
class AppIconArt {
public:
    // A rounded tile of board squares with a red man and a crowned black king on it, in a
    // size × size picture (transparent in the corners).
    static Image icon(int size);
};

}  // namespace assetgen
