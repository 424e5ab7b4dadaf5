#pragma once

// A plain reference for the analysis engine's search: fixed-depth negamax over whole turns
// with the same quiescence and evaluation, no pruning, no table, built on the public rules
// API only. Slow, and obviously right.

#include <algorithm>
#include <vector>

#include "ai/AnalysisEngine.h"
#include "rules/CheckersLogic.h"
#include "rules/CheckersMove.h"
#include "rules/Role.h"

namespace ai_testing {

using Assets::Script::AnalysisEngine;

// The value for `side` to move once the captures have been played out: a side without a
// turn has lost (`ply` turns from the root); a side that cannot capture scores the position
// as it stands; one that may also make a quiet move (captures optional) takes the better.
inline int ReferenceQuiesce(Assets::Script::CheckersLogic& logic, Assets::Script::Role side,
                            int ply) {
    using namespace Assets::Script;
    const std::vector<Turn> legal = logic.GetLegalMoves(side);
    if (legal.empty()) return -(AnalysisEngine::kWin - ply);
    std::vector<Turn> captures;
    for (const Turn& t : legal)
        if (t.front().IsJump()) captures.push_back(t);
    if (captures.empty()) return AnalysisEngine::Evaluate(logic, side);
    int best =
        logic.captureMandatory ? -AnalysisEngine::kInfinity : AnalysisEngine::Evaluate(logic, side);
    for (const Turn& t : captures) {
        logic.MakeMoveSeq(t);
        best = std::max(best, -ReferenceQuiesce(logic, Opponent(side), ply + 1));
        logic.Undo(1);
    }
    return best;
}

// The value of the position for `side` to move, `depth` turns deep.
inline int ReferenceNegamax(Assets::Script::CheckersLogic& logic, Assets::Script::Role side,
                            int depth, int ply) {
    using namespace Assets::Script;
    if (depth <= 0) return ReferenceQuiesce(logic, side, ply);
    const std::vector<Turn> legal = logic.GetLegalMoves(side);
    if (legal.empty()) return -(AnalysisEngine::kWin - ply);
    int best = -AnalysisEngine::kInfinity;
    for (const Turn& t : legal) {
        logic.MakeMoveSeq(t);
        best = std::max(best, -ReferenceNegamax(logic, Opponent(side), depth - 1, ply + 1));
        logic.Undo(1);
    }
    return best;
}

// The value of playing `turn` first, then searching `depth` - 1 turns deeper.
inline int ReferenceValueOf(const Assets::Script::CheckersLogic& position,
                            Assets::Script::Role side, const Assets::Script::Turn& turn,
                            int depth) {
    Assets::Script::CheckersLogic logic = position.Clone();
    logic.MakeMoveSeq(turn);
    return -ReferenceNegamax(logic, Assets::Script::Opponent(side), depth - 1, 1);
}

}  // namespace ai_testing
