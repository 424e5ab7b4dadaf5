#pragma once

#include <cstdint>
#include <memory>

#include "ai/AnalysisEngine.h"
#include "ai/HeuristicCalculation.h"
#include "ai/SearchDepthLimit.h"
#include "rules/CheckersLogic.h"
#include "rules/CheckersMove.h"
#include "rules/Role.h"

namespace Assets::Script {

class TurnList;

// The computer opponent. Level 0 (Easy) plays a random turn; levels 1 ... 3 run a
// depth-limited alpha-beta search over whole turns, and level 1 (Medium) falls back to a
// random turn whenever it has no capture. How deep they look is a limit they share with
// other agents (SearchDepthLimit); copies of an agent share their original's. Level 4
// (Master) is the analysis engine, thinking for `masterLimits` each turn; it reads and
// writes no depth limit.
class MinimaxAgents {
public:
    // Master's level.
    static constexpr int kMasterLevel = 4;
    // Master's thinking time a turn, in milliseconds.
    static constexpr int kMasterThinkMs = 500;
    // The positions Master visits a turn where the clock must not decide (a reproducible
    // run): its turn is then the same on any machine. Some twentieth of what half a second
    // visits, so that scripted games stay quick, and still ten turns deep or more.
    static constexpr std::uint64_t kMasterReproducibleNodes = 200'000;
    // The size of Master's transposition table (2^kMasterTableBits entries).
    static constexpr int kMasterTableBits = 20;

    // Master's limits: kMasterThinkMs a turn, or kMasterReproducibleNodes and no clock.
    static AnalysisLimits MasterLimits(bool reproducible);

    // An agent for `aiSide` against `playerSide` at level 0 ... 3 that joins the game's
    // shared depth limit (SearchDepthLimit::shared()) and sets it to AILevel + 1; at level 4
    // (Master) it joins the limit and leaves it as it is.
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
    // How long Master thinks (level 4 only).
    AnalysisLimits masterLimits = MasterLimits(false);

    // The seconds field (0 ... 59) of the local time, which seeds level 0's random choice.
    // Tests replace it to make the choice repeatable.
    static int (*secondsOfLocalTime)();

private:
    // A random turn of `legal` (the turns of aiSide in `logic`), as Easy plays; empty when
    // there is none.
    static Turn randomTurn(const CheckersLogic& logic, const TurnList& legal);
    // The turn of `legal` (the turns of aiSide in `logic`) the analysis engine chooses within
    // masterLimits, as Master plays; empty when there is none.
    Turn masterTurn(const CheckersLogic& logic, const TurnList& legal) const;
    // The turn of `legal` that the search `limit` turns deep chooses; empty when none.
    Turn searchedTurn(CheckersLogic& logic, const TurnList& legal, int limit) const;
};

}  // namespace Assets::Script
