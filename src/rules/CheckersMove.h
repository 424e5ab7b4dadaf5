#pragma once

#include <vector>

#include "rules/Position.h"

namespace Assets::Script {

// One step of a turn: a quiet move, or one capture of a capture sequence.
struct CheckersMove {
    Position from;
    Position to;
    // The square of the piece this step captures, or (-1, -1) for a quiet step.
    Position killedPieces;

    constexpr CheckersMove() = default;
    constexpr CheckersMove(Position f, Position t) : from(f), to(t) {}
    constexpr CheckersMove(int x1, int y1, int x2, int y2) : from(x1, y1), to(x2, y2) {}
    // A capture: from (x1, y1) over the piece on (x2, y2), landing on (x3, y3).
    constexpr CheckersMove(int x1, int y1, int x2, int y2, int x3, int y3)
        : from(x1, y1), to(x3, y3), killedPieces(x2, y2) {}

    // True when this step captures a piece.
    constexpr bool IsJump() const { return killedPieces.x != -1 && killedPieces.y != -1; }

    friend constexpr bool operator==(const CheckersMove& a, const CheckersMove& b) {
        return a.from == b.from && a.to == b.to && a.killedPieces == b.killedPieces;
    }
};

// A whole turn: one quiet step, or a complete capture sequence.
using Turn = std::vector<CheckersMove>;

}  // namespace Assets::Script
