#pragma once

#include "rules/CheckersLogic.h"
#include "rules/Role.h"

namespace Assets::Script {

// The score of a position at the end of the computer's look-ahead, always seen from the
// Black side (higher is better for Black): a lost position of the side to move scores
// -/+ POINT_WON, any other its material balance divided by the mover's piece count.
class HeuristicCalculation {
public:
    static constexpr int POINT_WON = 100000;
    static constexpr int POINT_KING = 2000;
    static constexpr int POINT_NORMAL = 1000;

    // The score of `logic` with `currentTurn` to move; 0 when `currentTurn` is not a side.
    float evaluateBoard(const CheckersLogic& logic, Role currentTurn) const;

private:
    float evaluateForBlack(const CheckersLogic& logic) const;
    float evaluateForWhite(const CheckersLogic& logic) const;
    float countMaterial(const CheckersLogic& logic) const;
};

}  // namespace Assets::Script
