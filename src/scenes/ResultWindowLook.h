#pragma once

#include "platform/core/Colour.h"

// The look the end-of-game windows share (won, lost, two players, a stage's end): white
// panels over a dimmed game, dark ink, a warm title for a win.
namespace ResultWindowLook {

inline constexpr platform::Colour kDim{0.02f, 0.03f, 0.06f, 0.62f};
inline constexpr platform::Colour kInk{0.16f, 0.18f, 0.26f, 1};
inline constexpr platform::Colour kSoftInk{0.36f, 0.39f, 0.48f, 1};
inline constexpr platform::Colour kButtonText{1, 1, 1, 1};
inline constexpr platform::Colour kWinTitle{0.93f, 0.62f, 0.12f, 1};

}  // namespace ResultWindowLook
