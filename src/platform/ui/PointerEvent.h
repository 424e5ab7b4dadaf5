#pragma once

#include <optional>

#include "platform/core/Math.h"

namespace platform {

// What the pointer did, as a user-interface element hears it. Positions are canvas units
// (origin bottom left, y up), where the element shows on screen.
struct PointerEvent {
    // Where the pointer is now.
    Vec2 position;
    // Where the current press began (the current position when nothing is pressed).
    Vec2 pressPosition;
    // How far the pointer moved since the previous frame.
    Vec2 delta;
    // The finger, or none for the mouse.
    std::optional<int> fingerId;
};

}  // namespace platform
