/*
 * Lists a side's turns through one shared template, which picks the code compiled for the board's
 * size and optionally plays each turn.
 */
#include "rules/UnorderedTurns.h"

#include <cstdint>

#include "rules/GeneratorParts.h"

namespace Assets::Script {

using namespace GeneratorParts;

void TurnGenerator::generateUnordered(const CheckersPosition& logic, Role side, TurnList& out) {
    unorderedAny<false>(logic, nullptr, side, out);
}

std::uint64_t TurnGenerator::generateAndPlay(CheckersPosition& logic, Role side, TurnList& out) {
    // The position read is also the board played on: unorderedSized copies its masks before the
    // first turn changes them.
    unorderedAny<true>(logic, &logic, side, out);
    return out.size();
}

template <bool Play>
void TurnGenerator::unorderedAny(const CheckersPosition& logic, CheckersPosition* board, Role side,
                                 TurnList& out) {
    // Cleared before the side check, so any other role leaves an empty list.
    out.clear();
    if (side != Role::White && side != Role::Black) return;
    ReachLeaf leaf;
    WithBoardSize(logic.Board.size(), [&](auto n) {
        unorderedSized<decltype(n)::value, Play, RulesOf>(logic, board, side, out, leaf);
    });
}

}  // namespace Assets::Script
