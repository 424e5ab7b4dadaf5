#include "ai/PlainSearch.h"

#include "rules/TurnPlayer.h"

namespace Assets::Script {

float PlainSearch::alphaBeta(CheckersLogic& logic, Role side, int depth, int ply, float alpha,
                             float beta, Turn* result) {
    // A leaf when the limit is reached or the game is over for the side to move.
    if (depth >= limit_ || logic.redCount <= 0 || logic.blackCount <= 0)
        return heuristic_.evaluateBoard(logic, side);
    if (lists_.size() <= static_cast<std::size_t>(ply)) lists_.resize(ply + 1);
    TurnList& legal = lists_[static_cast<std::size_t>(ply)];
    generator_.generate(logic, side, legal);
    if (legal.empty()) return heuristic_.evaluateBoard(logic, side);

    // Every turn in order; strict comparisons keep the first of equal turns.
    std::size_t best = legal.size();
    TurnUndo undo;
    if (side == Role::Black) {
        for (std::size_t i = 0; i < legal.size(); ++i) {
            PlayTurn(logic, legal.delta(i), undo);
            const float v = alphaBeta(logic, Role::White, depth + 1, ply + 1, alpha, beta, nullptr);
            UndoTurn(logic, undo);
            if (v > alpha) {
                alpha = v;
                best = i;
            }
            if (alpha > beta) break;
        }
    } else {
        for (std::size_t i = 0; i < legal.size(); ++i) {
            PlayTurn(logic, legal.delta(i), undo);
            const float v = alphaBeta(logic, Role::Black, depth + 1, ply + 1, alpha, beta, nullptr);
            UndoTurn(logic, undo);
            if (v < beta) {
                beta = v;
                best = i;
            }
            if (beta < alpha) break;
        }
    }
    // The root hands its choice back.
    if (depth == 0 && result != nullptr && best < legal.size()) {
        for (const Step& s : legal[best]) result->push_back(s.toMove(logic.Board));
    }
    return side == Role::Black ? alpha : beta;
}

}  // namespace Assets::Script
