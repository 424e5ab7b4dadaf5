#pragma once

#include "platform/core/Colour.h"

namespace platform {

// The tints a control lays over its target graphic, one per state, each multiplied by
// `multiplier` (clamped to 0 … 1 per channel when drawn).
struct ColourBlock {
    Colour normal{1, 1, 1, 1};
    Colour highlighted{0.96f, 0.96f, 0.96f, 1};
    Colour pressed{0.78f, 0.78f, 0.78f, 1};
    Colour disabled{0.78f, 0.78f, 0.78f, 0.5f};
    float multiplier = 1;

    // `c` x multiplier, each channel.
    Colour scaled(Colour c) const {
        return {c.r * multiplier, c.g * multiplier, c.b * multiplier, c.a * multiplier};
    }
};

}  // namespace platform
