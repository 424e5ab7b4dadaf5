#pragma once

#include <vector>

#include "rules/Position.h"
#include "rules/Role.h"

namespace Assets::Script {

// The undo record of one played turn.
class HistoryMove {
public:
    // A piece captured during the turn: where it stood and what it was (man or king).
    struct KilledPiece {
        Position position;
        Role role = Role::NONE;

        KilledPiece() = default;
        KilledPiece(Position p, Role r) : position(p), role(r) {}
        friend bool operator==(const KilledPiece&, const KilledPiece&) = default;
    };

    // The side that moved (White or Black).
    Role Side = Role::NONE;
    // Start square of the turn.
    Position from;
    // Final square of the turn.
    Position to;
    // The captured pieces, in step order.
    std::vector<KilledPiece> killedPieces;
    // The moving man was crowned at the end of the turn.
    bool turnedKingAfterMove = false;

    friend bool operator==(const HistoryMove&, const HistoryMove&) = default;
};

}  // namespace Assets::Script
