#pragma once

#include "assetgen/Image.h"

namespace assetgen {

// The marks of the last turn played, one square each. Both are drawn under the pieces, so
// they stay faint: the tint lights the squares the turn started and ended on, the ghost
// outlines a man where one was taken.
class LastMoveArt {
public:
    // A soft wash over the whole square with a brighter inner edge, so it still shows
    // round the piece that stands on it.
    static Image tint(int size);
    // The dashed outline of a man with a faint fill: a piece that is no longer there.
    static Image ghost(int size);
};

}  // namespace assetgen
