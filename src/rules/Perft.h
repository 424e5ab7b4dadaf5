#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "rules/CheckersLogic.h"
#include "rules/CheckersMove.h"
#include "rules/Role.h"

namespace Assets::Script {

// Counts the positions `depth` turns deep from `logic` with `side` to move: every legal
// turn is played and taken back, the sides alternate, a side without a turn contributes 0
// and depth 0 counts 1. Every counted leaf is reached by playing its turn (no shortcut at
// the last ply), so the count doubles as a speed measure of generation and play.
// `logic` is back in its starting position afterwards.
std::uint64_t Perft(CheckersLogic& logic, Role side, int depth);

// The same count split by the root's turns, in GetLegalMoves order.
std::vector<std::pair<Turn, std::uint64_t>> PerftDivide(CheckersLogic& logic, Role side, int depth);

}  // namespace Assets::Script
