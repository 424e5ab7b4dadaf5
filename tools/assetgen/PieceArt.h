#pragma once

#include "assetgen/Image.h"

namespace assetgen {

// The pieces: glossy turned discs seen from above, and the crown mark laid over a king.
class PieceArt {
public:
    // Number of piece colours; 0 is red and 1 black, the two sides' defaults.
    static constexpr int colourCount = 6;

    // A man of the given colour in a size × size picture (transparent around it).
    static Image piece(int colour, int size);

    // The crown mark, drawn to sit on the centre of a piece picture of the same size.
    static Image crown(int size);
};

}  // namespace assetgen
