#pragma once

#include "assetgen/Color.h"
#include "assetgen/Image.h"

namespace assetgen {

// The pieces of the game screen's heads-up display, drawn at the size they are shown so
// their rounded corners stay round: the dark glass cards of the two sides and the pills of
// the clock and the difficulty badge.
class GameHudArt {
public:
    // A translucent dark card with a soft shadow and a fine light edge.
    static Image card(int width, int height);
    // The glow a card wears while its side is to move: a bright line on the card's edge in
    // a soft halo, white (the game tints it), clear everywhere else.
    static Image cardGlow(int width, int height);
    // A fully rounded pill of the given colour with a light top edge.
    static Image pill(int width, int height, Rgba colour);
};

}  // namespace assetgen
