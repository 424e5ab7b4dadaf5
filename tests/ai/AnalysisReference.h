#pragma once

// A plain reference for the analysis engine's search: fixed-depth negamax over whole turns
// with the same horizon, extension, repetition rule and evaluation, no pruning, no
// reductions, no table, built on the public rules API only. Slow, and obviously right; the
// engine matches it exactly where it reduces nothing (iterations of depth 1 and 2).

#include <algorithm>
#include <utility>
#include <vector>

#include "ai/AnalysisEngine.h"
#include "rules/CheckersLogic.h"
#include "rules/CheckersMove.h"
#include "rules/Role.h"

namespace ai_testing {

using Assets::Script::AnalysisEngine;

// The positions of the line searched so far (the root first), each with where the run of
// turns that could be taken back, which led to it, began.
struct ReferenceLine {
    struct Entry {
        Assets::Script::RoleGrid board;
        Assets::Script::Role side;
        std::size_t reversibleFrom;
    };
    std::vector<Entry> positions;

    void Push(const Assets::Script::CheckersLogic& logic, Assets::Script::Role side,
              bool reversible) {
        const std::size_t at = positions.size();
        positions.push_back(
            {logic.Board, side, reversible && at > 0 ? positions.back().reversibleFrom : at});
    }
    void Pop() { positions.pop_back(); }
    // True when the newest position stood on the line before, an even number of turns
    // back (four at least), with only kings' quiet moves in between.
    bool Repeats() const {
        const Entry& now = positions.back();
        for (std::size_t back = 4; back <= positions.size() - 1; back += 2) {
            const Entry& then = positions[positions.size() - 1 - back];
            if (positions.size() - 1 - back < now.reversibleFrom) break;
            if (then.side == now.side && then.board == now.board) return true;
        }
        return false;
    }
};

// A king's quiet move (one that another could take back).
inline bool Reversible(const Assets::Script::CheckersLogic& logic,
                       const Assets::Script::Turn& turn) {
    using namespace Assets::Script;
    const Role piece = logic.PieceAt(turn.front().from.x, turn.front().from.y);
    return !turn.front().IsJump() && (piece == Role::KING_BLACK || piece == Role::KING_RED);
}

inline bool HasCaptureTurn(const Assets::Script::CheckersLogic& logic, Assets::Script::Role side) {
    for (const auto& t : logic.GetLegalMoves(side))
        if (t.front().IsJump()) return true;
    return false;
}

// The value for `side` to move once the captures have been played out: a side without a
// turn has lost (`ply` turns from the root); a side that cannot capture scores the position
// as it stands, unless the other side could capture and it may still look again
// (`lookAgain` times): then it plays the best of all its turns; a side that may also
// make a quiet move (captures optional) takes the better.
inline int ReferenceQuiesce(Assets::Script::CheckersLogic& logic, Assets::Script::Role side,
                            int ply, int lookAgain) {
    using namespace Assets::Script;
    const std::vector<Turn> legal = logic.GetLegalMoves(side);
    if (legal.empty()) return -(AnalysisEngine::kWin - ply);
    std::vector<Turn> captures;
    for (const Turn& t : legal)
        if (t.front().IsJump()) captures.push_back(t);
    const int standing = AnalysisEngine::Evaluate(logic, side);
    std::vector<Turn> looked = captures;
    if (captures.empty()) {
        if (lookAgain <= 0 || !HasCaptureTurn(logic, Opponent(side))) return standing;
        looked = legal;
        --lookAgain;
    }
    int best = logic.captureMandatory ? -AnalysisEngine::kInfinity : standing;
    for (const Turn& t : looked) {
        logic.MakeMoveSeq(t);
        best = std::max(best, -ReferenceQuiesce(logic, Opponent(side), ply + 1, lookAgain));
        logic.Undo(1);
    }
    return best;
}

// The value of the position for `side` to move, `depth` turns deep (one more where the side
// has only one turn); the newest position of `line` is this one.
inline int ReferenceNegamax(Assets::Script::CheckersLogic& logic, Assets::Script::Role side,
                            int depth, int ply, ReferenceLine& line) {
    using namespace Assets::Script;
    if (line.Repeats()) return 0;
    if (depth <= 0) return ReferenceQuiesce(logic, side, ply, 1);
    const std::vector<Turn> legal = logic.GetLegalMoves(side);
    if (legal.empty()) return -(AnalysisEngine::kWin - ply);
    if (legal.size() == 1) ++depth;
    int best = -AnalysisEngine::kInfinity;
    for (const Turn& t : legal) {
        const bool reversible = Reversible(logic, t);
        logic.MakeMoveSeq(t);
        line.Push(logic, Opponent(side), reversible);
        best = std::max(best, -ReferenceNegamax(logic, Opponent(side), depth - 1, ply + 1, line));
        line.Pop();
        logic.Undo(1);
    }
    return best;
}

// The value of playing `turn` first, then searching `depth` - 1 turns deeper.
inline int ReferenceValueOf(const Assets::Script::CheckersLogic& position,
                            Assets::Script::Role side, const Assets::Script::Turn& turn,
                            int depth) {
    Assets::Script::CheckersLogic logic = position.Clone();
    ReferenceLine line;
    line.Push(logic, side, false);
    const bool reversible = Reversible(logic, turn);
    logic.MakeMoveSeq(turn);
    line.Push(logic, Assets::Script::Opponent(side), reversible);
    return -ReferenceNegamax(logic, Assets::Script::Opponent(side), depth - 1, 1, line);
}

}  // namespace ai_testing
