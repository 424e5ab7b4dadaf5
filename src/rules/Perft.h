#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "rules/CheckersLogic.h"
#include "rules/CheckersMove.h"
#include "rules/Role.h"

namespace Assets::Script {

// How a perft run counts. The default plays every leaf's turn and takes every listed turn
// as its own.
struct PerftCounting {
    // The last ply is counted from the number of its turns, without playing them (and mostly
    // without listing them: the masks of the pieces tell how many there are).
    bool bulk = false;
    // Capture turns that start on the same square, take the same pieces and end on the same
    // square (the same captures made in another order) count once, at every ply.
    bool unique = false;
};

// Counts the positions `depth` turns deep from `logic` with `side` to move: every legal
// turn is played and taken back, the sides alternate, a side without a turn contributes 0
// and depth 0 counts 1. By default every counted leaf is reached by playing its turn (no
// shortcut at the last ply), so the count doubles as a speed measure of generation and
// play. `logic` is back in its starting position afterwards.
std::uint64_t Perft(CheckersLogic& logic, Role side, int depth, PerftCounting counting = {});

// The same count split by the root's turns, in GetLegalMoves order (with `unique`, the
// later of two turns that count once is left out).
std::vector<std::pair<Turn, std::uint64_t>> PerftDivide(CheckersLogic& logic, Role side, int depth,
                                                        PerftCounting counting = {});

}  // namespace Assets::Script
