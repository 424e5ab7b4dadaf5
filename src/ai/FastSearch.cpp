#include "ai/FastSearch.h"

#include <bit>
#include <cstdint>
#include <limits>
#include <span>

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

// The first of the two directions `side`'s men step in (the other is the next one):
// Black's men go toward the last row, White's toward row 0.
inline int forwardOf(Role side) {
    return side == Role::Black ? 0 : 2;
}

// The empty squares `side` can step into: its men's, forward, and its kings', all four
// ways (before any flying king's longer reach).
struct StepTargets {
    std::uint64_t men = 0;
    std::uint64_t kings = 0;
};
inline StepTargets stepTargets(const RoleGrid& g, Role side, std::uint64_t empty) {
    const RoleGrid::Geometry& geo = g.geometry();
    const int f = forwardOf(side);
    const std::uint64_t men = g.mask(side);
    const std::uint64_t kings = g.mask(KingOf(side));
    std::uint64_t kingTargets = 0;
    for (const int off : geo.off) kingTargets |= shifted(kings, off);
    return {(shifted(men, geo.off[f]) | shifted(men, geo.off[f + 1])) & empty, kingTargets & empty};
}

// A quiet step of `side` into one of `targets` (which must be reachable), as a turn: a
// man's forward, a king's in any direction.
Step quietStepInto(const RoleGrid& g, Role side, std::uint64_t targets, bool byMan) {
    const RoleGrid::Geometry& geo = g.geometry();
    const std::uint64_t pieces = byMan ? g.mask(side) : g.mask(KingOf(side));
    const int first = byMan ? forwardOf(side) : 0;
    const int last = byMan ? first + 1 : 3;
    for (int d = first; d <= last; ++d) {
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
    float topValue = maximise ? -kInfinity : kInfinity;
    TurnUndo undo;
    for (std::size_t i = 0; i < legal.size(); ++i) {
        PlayTurn(logic, legal.delta(i), undo);
        // Only a value that beats the best so far matters, and then exactly.
        const float v = maximise ? search(logic, Role::White, 1, topValue, kInfinity)
                                 : search(logic, Role::Black, 1, -kInfinity, topValue);
        UndoTurn(logic, undo);
        if (best == legal.size() || (maximise ? v > topValue : v < topValue)) {
            best = i;
            topValue = v;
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
            PlayTurn(logic, legal.delta(i), undo);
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
        PlayTurn(logic, legal.delta(i), undo);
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
    auto scoreOf = [&](const auto& turn) {
        TurnUndo undo;
        PlayTurn(logic, turn, undo);
        const float v = heuristic_.evaluateBoard(logic, opponent);
        UndoTurn(logic, undo);
        return v;
    };

    // The capture turns, one by one.
    TurnList& captures = listAt(depth);
    generator_.generateCaptures(logic, side, captures);
    for (std::size_t i = 0; i < captures.size(); ++i) {
        if (take(scoreOf(captures.delta(i)))) return best;
    }
    if (!captures.empty() && logic.captureMandatory) return best;

    // Which quiet moves exist: plain ones, and men's steps onto the crowning row.
    const RoleGrid& g = logic.Board;
    const RoleGrid::Geometry& geo = g.geometry();
    const std::uint64_t empty = g.empty();
    const std::uint64_t crownRow = maximise ? geo.lastRow : geo.firstRow;
    const StepTargets own = stepTargets(g, side, empty);
    const std::uint64_t manTargets = own.men;
    const std::uint64_t kingTargets = own.kings;
    if (manTargets == 0 && kingTargets == 0) {
        // No turn at all: the side to move is stuck, and this position is a leaf.
        return captures.empty() ? heuristic_.evaluateBoard(logic, side) : best;
    }

    // A quiet move cannot leave the opponent without a turn when the opponent can
    // step to two different squares (the move fills only one). Then every plain quiet move
    // scores like any one of them, and every crowning one like any one of those.
    const StepTargets theirs = stepTargets(g, opponent, empty);
    if (std::popcount(theirs.men | theirs.kings) >= 2) {
        if ((manTargets & ~crownRow) != 0) {
            const Step s = quietStepInto(g, side, manTargets & ~crownRow, true);
            if (take(scoreOf(std::span<const Step>(&s, 1)))) return best;
        } else if (kingTargets != 0) {
            const Step s = quietStepInto(g, side, kingTargets, false);
            if (take(scoreOf(std::span<const Step>(&s, 1)))) return best;
        }
        if ((manTargets & crownRow) != 0) {
            const Step s = quietStepInto(g, side, manTargets & crownRow, true);
            take(scoreOf(std::span<const Step>(&s, 1)));
        }
        return best;
    }

    // Otherwise score every quiet move (they follow the captures in the list).
    TurnList& all = listAt(depth);
    const std::size_t firstQuiet = captures.size();
    generator_.generate(logic, side, all);
    for (std::size_t i = firstQuiet; i < all.size(); ++i) {
        if (take(scoreOf(all.delta(i)))) return best;
    }
    return best;
}

}  // namespace Assets::Script
