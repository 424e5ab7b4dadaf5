#pragma once

#include "assetgen/Image.h"

namespace assetgen {

// The frame around the board of the game screen: a square wooden rim, one sixteenth of the
// picture wide on every side, around an empty opening that the board picture fills.
class GameFrameArt {
public:
    // The rim's width as a share of the picture's side.
    static constexpr float rimShare = 1.0f / 16.0f;

    // A size x size frame.
    static Image frame(int size);
};

}  // namespace assetgen
