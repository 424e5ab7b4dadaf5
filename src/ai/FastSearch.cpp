#include "ai/FastSearch.h"

#include <bit>
#include <cstdint>
#include <limits>

#include "rules/RoleGrid.h"
#include "rules/TurnPlayer.h"

namespace Assets::Script {

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The squares b + off for the squares b of `m`.
inline std::uint64_t shifted(std::uint64_t m, int off) {
    return off > 0 ? m << off : m >> -off;
}

// Square of `m`'s lowest bit.
inline int lowest(std::uint64_t m) {
    return std::countr_zero(m);
}

// A quiet step of `side` into one of `targets` (which must be reachable), as a turn.
Step quietStepInto(const RoleGrid& g, Role side, std::uint64_t targets, bool byMan) {
    const RoleGrid::Geometry& geo = g.geometry();
    const std::uint64_t pieces = byMan ? g.mask(side) : g.mask(KingOf(side));
    for (int d = 0; d < 4; ++d) {
        const std::uint64_t reach = shifted(pieces, geo.off[d]) & targets;
        if (reach != 0) {
            const int to = lowest(reach);
            return Step{static_cast<std::uint8_t>(to - geo.off[d]), RoleGrid::kNoSquare,
                        static_cast<std::uint8_t>(to), static_cast<std::uint8_t>(d)};
        }
    }
    return Step{0, RoleGrid::kNoSquare, 0, 0};  // unreachable: callers pass reachable targets
}

}  // namespace

TurnList& FastSearch::listAt(int depth) {
    if (lists_.size() <= static_cast<std::size_t>(depth)) lists_.resize(depth + 1);
    return lists_[static_cast<std::size_t>(depth)];
}

std::size_t FastSearch::chooseRootTurn(CheckersLogic& logic, Role side, const TurnList& legal) {
    // A root that is already a leaf chooses nothing.
    if (limit_ <= 0 || logic.redCount <= 0 || logic.blackCount <= 0) return legal.size();
    const bool maximise = side == Role::Black;
    std::size_t best = legal.size();
    float bestValue = maximise ? -kInfinity : kInfinity;
    TurnUndo undo;
    for (std::size_t i = 0; i < legal.size(); ++i) {
        PlayTurn(logic, legal[i], undo);
        // Only a value that beats the best so far matters, and then exactly.
        const float v = maximise ? search(logic, Role::White, 1, bestValue, kInfinity)
                                 : search(logic, Role::Black, 1, -kInfinity, bestValue);
        UndoTurn(logic, undo);
        if (best == legal.size() || (maximise ? v > bestValue : v < bestValue)) {
            best = i;
            bestValue = v;
        }
    }
    return best;
}

float FastSearch::search(CheckersLogic& logic, Role side, int depth, float alpha, float beta) {
    if (depth >= limit_ || logic.redCount <= 0 || logic.blackCount <= 0)
        return heuristic_.evaluateBoard(logic, side);
    if (depth == limit_ - 1) return searchLastPly(logic, side, depth, alpha, beta);

    TurnList& legal = listAt(depth);
    generator_.generate(logic, side, legal);
    if (legal.empty()) return heuristic_.evaluateBoard(logic, side);

    TurnUndo undo;
    if (side == Role::Black) {
        float best = -kInfinity;
        for (std::size_t i = 0; i < legal.size(); ++i) {
            PlayTurn(logic, legal[i], undo);
            const float v = search(logic, Role::White, depth + 1, alpha, beta);
            UndoTurn(logic, undo);
            if (v > best) {
                best = v;
                if (v > alpha) alpha = v;
                if (alpha >= beta) break;
            }
        }
        return best;
    }
    float best = kInfinity;
    for (std::size_t i = 0; i < legal.size(); ++i) {
        PlayTurn(logic, legal[i], undo);
        const float v = search(logic, Role::Black, depth + 1, alpha, beta);
        UndoTurn(logic, undo);
        if (v < best) {
            best = v;
            if (v < beta) beta = v;
            if (beta <= alpha) break;
        }
    }
    return best;
}

float FastSearch::searchLastPly(CheckersLogic& logic, Role side, int depth, float alpha,
                                float beta) {
    const Role opponent = Opponent(side);
    const bool maximise = side == Role::Black;
    float best = maximise ? -kInfinity : kInfinity;
    // Folds one child's score in; true when the window is closed and the rest can go.
    auto take = [&](float v) {
        if (maximise ? v > best : v < best) best = v;
        return maximise ? best >= beta : best <= alpha;
    };
    auto scoreOf = [&](std::span<const Step> turn) {
        TurnUndo undo;
        PlayTurn(logic, turn, undo);
        const float v = heuristic_.evaluateBoard(logic, opponent);
        UndoTurn(logic, undo);
        return v;
    };

    // Step 1: the capture turns, one by one.
    TurnList& captures = listAt(depth);
    generator_.generateCaptures(logic, side, captures);
    for (std::size_t i = 0; i < captures.size(); ++i) {
        if (take(scoreOf(captures[i]))) return best;
    }
    if (!captures.empty() && logic.captureMandatory) return best;

    // Step 2: which quiet moves exist: plain ones, and men's steps onto the crowning row.
    const RoleGrid& g = logic.Board;
    const RoleGrid::Geometry& geo = g.geometry();
    const std::uint64_t empty = g.empty();
    const int f = maximise ? 0 : 2;
    const std::uint64_t crownRow = maximise ? geo.lastRow : geo.firstRow;
    const std::uint64_t manTargets =
        (shifted(g.mask(side), geo.off[f]) | shifted(g.mask(side), geo.off[f + 1])) & empty;
    const std::uint64_t kings = g.mask(KingOf(side));
    std::uint64_t kingTargets = 0;
    for (int d = 0; d < 4; ++d) kingTargets |= shifted(kings, geo.off[d]);
    kingTargets &= empty;
    if (manTargets == 0 && kingTargets == 0) {
        // No turn at all: the side to move is stuck, and this position is a leaf.
        return captures.empty() ? heuristic_.evaluateBoard(logic, side) : best;
    }

    // Step 3: a quiet move cannot leave the opponent without a turn when the opponent can
    // step to two different squares (the move fills only one). Then every plain quiet move
    // scores like any one of them, and every crowning one like any one of those.
    const int of = maximise ? 2 : 0;
    std::uint64_t opponentTargets =
        shifted(g.mask(opponent), geo.off[of]) | shifted(g.mask(opponent), geo.off[of + 1]);
    for (int d = 0; d < 4; ++d) opponentTargets |= shifted(g.mask(KingOf(opponent)), geo.off[d]);
    opponentTargets &= empty;
    if (std::popcount(opponentTargets) >= 2) {
        if ((manTargets & ~crownRow) != 0) {
            const Step s = quietStepInto(g, side, manTargets & ~crownRow, true);
            if (take(scoreOf({&s, 1}))) return best;
        } else if (kingTargets != 0) {
            const Step s = quietStepInto(g, side, kingTargets, false);
            if (take(scoreOf({&s, 1}))) return best;
        }
        if ((manTargets & crownRow) != 0) {
            const Step s = quietStepInto(g, side, manTargets & crownRow, true);
            take(scoreOf({&s, 1}));
        }
        return best;
    }

    // Step 4: otherwise score every quiet move (they follow the captures in the list).
    TurnList& all = listAt(depth);
    const std::size_t firstQuiet = captures.size();
    generator_.generate(logic, side, all);
    for (std::size_t i = firstQuiet; i < all.size(); ++i) {
        if (take(scoreOf(all[i]))) return best;
    }
    return best;
}

}  // namespace Assets::Script
