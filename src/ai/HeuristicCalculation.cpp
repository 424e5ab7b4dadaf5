#include "ai/HeuristicCalculation.h"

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
    // Every partial sum is a whole multiple of 1000 far below 2^24, so summing in integers
    // and converting once gives the same single-precision value as a float running sum.
    static constexpr int kValue[RoleGrid::kOff + 1] = {
        0, -POINT_NORMAL, POINT_NORMAL, -POINT_KING, POINT_KING, 0, 0, 0, 0};
    const RoleGrid& g = logic.Board;
    const int n = logic.boardSize;
    int sum = 0;
    for (int x = 0; x < n; ++x) {
        for (int y = x % 2; y < n; y += 2) sum += kValue[g.cell(RoleGrid::index(x, y))];
    }
    return static_cast<float>(sum);
}

}  // namespace Assets::Script
