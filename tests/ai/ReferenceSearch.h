#pragma once

// A second, deliberately plain computer opponent for the tests: the evaluation and the
// alpha-beta search written step by step from the game's rules, over nothing but the
// public operations of CheckersLogic (GetLegalMoves, MakeMoveSeq, Undo(1),
// CheckEndGameGetWinner, PieceAt and the counts). It is slow and allocates freely; the
// agent under test must agree with it turn for turn and score for score.

#include <cstddef>
#include <vector>

#include "rules/CheckersLogic.h"
#include "rules/CheckersMove.h"
#include "rules/Role.h"

namespace ai_reference {

using Assets::Script::CheckersLogic;
using Assets::Script::Role;
using Assets::Script::Turn;

// The root bounds of the game's search, -2^31 and 2^31.
inline constexpr float kRootAlpha = -2147483648.0f;
inline constexpr float kRootBeta = 2147483648.0f;

// Material from the Black side's view: men 1000, kings 2000, summed square by square in
// single precision over the playable squares, column by column.
inline float Material(const CheckersLogic& logic) {
    float sum = 0.0f;
    const int n = logic.BoardSize();
    for (int x = 0; x < n; ++x) {
        for (int y = x % 2; y < n; y += 2) {
            switch (logic.PieceAt(x, y)) {
                case Role::Black:
                    sum += 1000.0f;
                    break;
                case Role::KING_RED:
                    sum += 2000.0f;
                    break;
                case Role::White:
                    sum -= 1000.0f;
                    break;
                case Role::KING_BLACK:
                    sum -= 2000.0f;
                    break;
                default:
                    break;
            }
        }
    }
    return sum;
}

// The score of a position with `toMove` to move: a lost game of the mover is -/+100000,
// anything else the material divided by the mover's piece count; 0 for a non-side.
inline float Evaluate(const CheckersLogic& logic, Role toMove) {
    if (toMove == Role::White) {
        if (logic.CheckEndGameGetWinner(Role::White) == Role::Black) return 100000.0f;
        return Material(logic) / static_cast<float>(logic.BlackPieces());
    }
    if (toMove == Role::Black) {
        if (logic.CheckEndGameGetWinner(Role::Black) == Role::White) return -100000.0f;
        return Material(logic) / static_cast<float>(logic.RedPieces());
    }
    return 0.0f;
}

// Alpha-beta over whole turns with a fixed depth limit, literally as the game describes
// it: a leaf when the game is over for the side to move or the depth reaches the limit;
// Black maximises, White minimises; strict comparisons for both the update and the cut;
// the root appends its chosen turn to `resultMoveList`.
struct AlphaBeta {
    int limit;

    bool CanExploreFurther(const CheckersLogic& logic, Role side, int depth) const {
        return logic.CheckEndGameGetWinner(side) == Role::NONE && depth != limit;
    }

    float operator()(CheckersLogic& logic, Role side, int depth, float alpha, float beta,
                     Turn& resultMoveList) const {
        if (!CanExploreFurther(logic, side, depth)) return Evaluate(logic, side);
        const std::vector<Turn> legal = logic.GetLegalMoves(side);
        const Turn* best = nullptr;
        if (side == Role::Black) {
            for (const Turn& t : legal) {
                logic.MakeMoveSeq(t);
                const float v = (*this)(logic, Role::White, depth + 1, alpha, beta, resultMoveList);
                logic.Undo(1);
                if (v > alpha) {
                    alpha = v;
                    best = &t;
                }
                if (alpha > beta) break;
            }
            if (depth == 0 && best != nullptr)
                resultMoveList.insert(resultMoveList.end(), best->begin(), best->end());
            return alpha;
        }
        for (const Turn& t : legal) {
            logic.MakeMoveSeq(t);
            const float v = (*this)(logic, Role::Black, depth + 1, alpha, beta, resultMoveList);
            logic.Undo(1);
            if (v < beta) {
                beta = v;
                best = &t;
            }
            if (beta < alpha) break;
        }
        if (depth == 0 && best != nullptr)
            resultMoveList.insert(resultMoveList.end(), best->begin(), best->end());
        return beta;
    }
};

// The reference's choice from the root with the game's root bounds.
struct Choice {
    float score = 0.0f;
    Turn turn;
};

inline Choice Choose(const CheckersLogic& position, Role side, int limit) {
    CheckersLogic copy = position.Clone();
    Choice c;
    c.score = AlphaBeta{limit}(copy, side, 0, kRootAlpha, kRootBeta, c.turn);
    return c;
}

// Plain minimax without any cut: the exact value of a position searched `limit - depth`
// more turns deep. Independent of the alpha-beta above; used to check that the search
// picks, among the best-scoring turns, the one listed first.
inline float Minimax(CheckersLogic& logic, Role side, int depth, int limit) {
    if (logic.CheckEndGameGetWinner(side) != Role::NONE || depth == limit)
        return Evaluate(logic, side);
    const Role next = side == Role::Black ? Role::White : Role::Black;
    bool first = true;
    float best = 0.0f;
    for (const Turn& t : logic.GetLegalMoves(side)) {
        logic.MakeMoveSeq(t);
        const float v = Minimax(logic, next, depth + 1, limit);
        logic.Undo(1);
        if (first || (side == Role::Black ? v > best : v < best)) best = v;
        first = false;
    }
    return best;
}

// The exact value of every root turn, in GetLegalMoves order.
inline std::vector<float> RootValues(const CheckersLogic& position, Role side, int limit) {
    CheckersLogic copy = position.Clone();
    const Role next = side == Role::Black ? Role::White : Role::Black;
    std::vector<float> values;
    for (const Turn& t : copy.GetLegalMoves(side)) {
        copy.MakeMoveSeq(t);
        values.push_back(Minimax(copy, next, 1, limit));
        copy.Undo(1);
    }
    return values;
}

}  // namespace ai_reference
