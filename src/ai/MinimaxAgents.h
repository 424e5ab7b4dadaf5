#pragma once

#include <atomic>

#include "ai/HeuristicCalculation.h"
#include "rules/CheckersLogic.h"
#include "rules/CheckersMove.h"
#include "rules/Role.h"

namespace Assets::Script {

// The computer opponent. Level 0 (Easy) plays a random turn; the other levels run a
// depth-limited alpha-beta search over whole turns, and level 1 (Medium) falls back to a
// random turn whenever it has no capture.
class MinimaxAgents {
public:
    // An agent for `aiSide` against `playerSide` at level 0 ... 3. Sets the shared depth
    // limit to AILevel + 1.
    MinimaxAgents(Role aiSide, Role playerSide, int AILevel);

    // The turn the computer plays from `logic` (which is never changed); empty when the
    // computer has no turn. Runs on the board's worker thread.
    Turn StartAiMakeMove(const CheckersLogic& logic, bool shouldCheckNoJump) const;

    // The search: `side` to move, `depth` turns already played below the root. At depth 0
    // the chosen turn's steps are appended to `resultMoveList`. `logic` is played on and
    // restored.
    float alphaBeta(CheckersLogic& logic, Role side, int depth, float alpha, float beta,
                    Turn& resultMoveList) const;

    // True while the game goes on for `side` and `depth` is not the shared limit.
    static bool canExploreFurther(const CheckersLogic& logic, Role side, int depth);

    HeuristicCalculation heuristic;
    Role playerSide;
    Role aiSide;
    // The search depth limit, one value shared by every agent in the process.
    static std::atomic<int> maxDepth;
    int aiLevel;

    // The seconds field (0 ... 59) of the local time, which seeds level 0's random choice.
    // Tests replace it to make the choice repeatable.
    static int (*secondsOfLocalTime)();
};

}  // namespace Assets::Script
