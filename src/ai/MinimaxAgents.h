#pragma once

#include <memory>

#include "ai/HeuristicCalculation.h"
#include "ai/SearchDepthLimit.h"
#include "rules/CheckersLogic.h"
#include "rules/CheckersMove.h"
#include "rules/Role.h"

namespace Assets::Script {

class TurnList;

// The computer opponent. Level 0 (Easy) plays a random turn; the other levels run a
// depth-limited alpha-beta search over whole turns, and level 1 (Medium) falls back to a
// random turn whenever it has no capture. How deep it looks is a limit it shares with
// other agents (SearchDepthLimit); copies of an agent share their original's.
class MinimaxAgents {
public:
    // An agent for `aiSide` against `playerSide` at level 0 ... 3 that joins the game's
    // shared depth limit (SearchDepthLimit::shared()) and sets it to AILevel + 1.
    MinimaxAgents(Role aiSide, Role playerSide, int AILevel);
    // The same with the depth limit `limit`, shared with whoever else holds it.
    MinimaxAgents(Role aiSide, Role playerSide, int AILevel,
                  std::shared_ptr<SearchDepthLimit> limit);

    // The turn the computer plays from `logic` (which is never changed); empty when the
    // computer has no turn. Runs on the board's worker thread.
    Turn StartAiMakeMove(const CheckersLogic& logic, bool shouldCheckNoJump) const;

    // The search: `side` to move, `depth` turns already played below the root. At depth 0
    // the chosen turn's steps are appended to `resultMoveList`. `logic` is played on and
    // restored.
    float alphaBeta(CheckersLogic& logic, Role side, int depth, float alpha, float beta,
                    Turn& resultMoveList) const;

    // True while the game goes on for `side` and `depth` is not the game's shared limit.
    static bool canExploreFurther(const CheckersLogic& logic, Role side, int depth);

    HeuristicCalculation heuristic;
    Role playerSide;
    Role aiSide;
    // The search depth limit, one value shared by every agent that holds it; never null.
    std::shared_ptr<SearchDepthLimit> maxDepth;
    int aiLevel;

    // The seconds field (0 ... 59) of the local time, which seeds level 0's random choice.
    // Tests replace it to make the choice repeatable.
    static int (*secondsOfLocalTime)();

private:
    // A random turn of `legal` (the turns of aiSide in `logic`), as Easy plays; empty when
    // there is none.
    static Turn randomTurn(const CheckersLogic& logic, const TurnList& legal);
    // The turn of `legal` that the search `limit` turns deep chooses; empty when none.
    Turn searchedTurn(CheckersLogic& logic, const TurnList& legal, int limit) const;
};

}  // namespace Assets::Script
