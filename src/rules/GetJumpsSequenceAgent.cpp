/*
 * Walks the capture tree depth first: each jump is played on its own copy of the board, and the
 * recursion adds follow-up jumps until the piece has none left.
 */
#include "rules/GetJumpsSequenceAgent.h"

namespace Assets::Script {

std::vector<Turn> GetJumpsSequenceAgent::getAllJumpSequences(
    const std::vector<CheckersMove>& possibleJumps, const CheckersLogic& logic) {
    std::vector<Turn> result;
    for (const CheckersMove& j : possibleJumps) {
        Turn path{j};
        CheckersLogic c = logic.Clone();
        c.MakeMove(j);
        getMoveSequenceRecuresively(c, result, path, j);
    }
    return result;
}

void GetJumpsSequenceAgent::getMoveSequenceRecuresively(const CheckersLogic& logic,
                                                        std::vector<Turn>& jumpsSequenceList,
                                                        Turn& jumpsSequence,
                                                        const CheckersMove& lastJump) {
    const Role side = SideOf(logic.PieceAt(lastJump.to.x, lastJump.to.y));
    std::vector<CheckersMove> next;
    logic.GetJumps(side, lastJump.to.x, lastJump.to.y, next, &lastJump);
    // Only a path that cannot go on is stored, so a turn never stops short of an available jump.
    if (next.empty()) {
        jumpsSequenceList.push_back(jumpsSequence);
        return;
    }
    for (const CheckersMove& m : next) {
        CheckersLogic c = logic.Clone();
        jumpsSequence.push_back(m);
        c.MakeMove(m);
        getMoveSequenceRecuresively(c, jumpsSequenceList, jumpsSequence, m);
        // The branches share one path, so the step just added must go before the next sibling is
        // tried.
        jumpsSequence.pop_back();
    }
}

}  // namespace Assets::Script
