#include "ai/HeuristicCalculation.h"

#include <bit>

#include "rules/RoleGrid.h"

namespace Assets::Script {

float HeuristicCalculation::evaluateBoard(const CheckersLogic& logic, Role currentTurn) const {
    if (currentTurn == Role::White) return evaluateForWhite(logic);
    if (currentTurn == Role::Black) return evaluateForBlack(logic);
    return 0.0f;
}

float HeuristicCalculation::evaluateForBlack(const CheckersLogic& logic) const {
    if (logic.CheckEndGameGetWinner(Role::Black) == Role::White)
        return -static_cast<float>(POINT_WON);
    return countMaterial(logic) / static_cast<float>(logic.redCount);
}

float HeuristicCalculation::evaluateForWhite(const CheckersLogic& logic) const {
    if (logic.CheckEndGameGetWinner(Role::White) == Role::Black)
        return static_cast<float>(POINT_WON);
    return countMaterial(logic) / static_cast<float>(logic.blackCount);
}

float HeuristicCalculation::countMaterial(const CheckersLogic& logic) const {
    // Every partial sum is a whole multiple of 1000 far below 2^24, so counting each kind
    // of piece and converting once gives the same single-precision value as a running
    // float sum over the squares.
    const RoleGrid& g = logic.Board;
    const int men = std::popcount(g.mask(Role::Black)) - std::popcount(g.mask(Role::White));
    const int kings =
        std::popcount(g.mask(Role::KING_RED)) - std::popcount(g.mask(Role::KING_BLACK));
    return static_cast<float>(men * POINT_NORMAL + kings * POINT_KING);
}

}  // namespace Assets::Script
