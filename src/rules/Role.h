#pragma once

#include <cstdint>

namespace Assets::Script {

// What stands on a square, and which side a player is (a side is named by its man role).
// The Black side plays the red pieces and crowns to KING_RED; the White side plays the
// black pieces and crowns to KING_BLACK.
enum class Role : std::int32_t {
    NONE = 0,
    White = 1,
    Black = 2,
    KING_BLACK = 3,
    KING_RED = 4,
};

// The king role of a side: KING_BLACK for White, KING_RED for Black.
constexpr Role KingOf(Role side) {
    return side == Role::White ? Role::KING_BLACK : Role::KING_RED;
}

// The side a square's content belongs to (White or Black), or NONE for an empty square.
constexpr Role SideOf(Role piece) {
    switch (piece) {
        case Role::White:
        case Role::KING_BLACK:
            return Role::White;
        case Role::Black:
        case Role::KING_RED:
            return Role::Black;
        default:
            return Role::NONE;
    }
}

// The other side: White for Black and Black for White.
constexpr Role Opponent(Role side) {
    return side == Role::White ? Role::Black : Role::White;
}

}  // namespace Assets::Script
