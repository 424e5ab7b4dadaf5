// Master, the fifth level: the analysis engine plays its turn within Master's limits, it
// leaves the depth limit of the other levels alone, and it sees wins far beyond their depth.

#include <gtest/gtest.h>

#include <string>

#include "AgentTesting.h"
#include "RandomPositions.h"
#include "ai/AnalysisEngine.h"
#include "ai/MinimaxAgents.h"

namespace {

using ai_testing::AgentTest;
using Assets::Script::AnalysisEngine;
using Assets::Script::AnalysisLimits;
using Assets::Script::CheckersLogic;
using Assets::Script::MinimaxAgents;
using Assets::Script::Role;
using Assets::Script::RuleSet;
using Assets::Script::SearchDepthLimit;

using MinimaxAgentsMasterTest = AgentTest;

TEST_F(MinimaxAgentsMasterTest, LimitsAreHalfASecondOrAFixedCountOfPositions) {
    const AnalysisLimits timed = MinimaxAgents::MasterLimits(false);
    EXPECT_EQ(timed.timeMs, 500);
    EXPECT_EQ(timed.maxNodes, 0u);
    const AnalysisLimits counted = MinimaxAgents::MasterLimits(true);
    EXPECT_EQ(counted.timeMs, 0) << "no clock decides a reproducible turn";
    EXPECT_EQ(counted.maxNodes, MinimaxAgents::kMasterReproducibleNodes);
    EXPECT_GT(counted.maxNodes, 0u);
    // A new agent thinks on the clock; the board gives a reproducible run the count.
    const MinimaxAgents master(Role::White, Role::Black, MinimaxAgents::kMasterLevel);
    EXPECT_EQ(master.masterLimits.timeMs, timed.timeMs);
    EXPECT_EQ(master.masterLimits.maxNodes, timed.maxNodes);
}

// On a count of positions Master's turn is the analysis engine's best, the same every time,
// on the start and on played positions of every size; the other levels' shared depth limit
// is neither set by Master's construction nor by its turns.
TEST_F(MinimaxAgentsMasterTest, PlaysTheAnalysisEnginesBestTurnAndLeavesTheDepthLimitAlone) {
    ai_testing::Dice dice(20270103);
    for (const int n : {6, 8, 10}) {
        for (int sample = 0; sample < 3; ++sample) {
            const CheckersLogic logic = sample == 0 ? CheckersLogic(n, RuleSet{})
                                                    : ai_testing::MakePlayedPosition(dice, n).logic;
            for (const Role side : {Role::White, Role::Black}) {
                if (logic.GetLegalMoves(side).size() < 2) continue;
                SCOPED_TRACE(std::to_string(n) + "x" + std::to_string(n) + " sample " +
                             std::to_string(sample));
                SearchDepthLimit::shared()->store(7);
                MinimaxAgents master(side, Assets::Script::Opponent(side),
                                     MinimaxAgents::kMasterLevel);
                EXPECT_EQ(SearchDepthLimit::shared()->load(), 7);
                master.masterLimits.timeMs = 0;
                master.masterLimits.maxNodes = 20'000;

                AnalysisEngine engine(MinimaxAgents::kMasterTableBits);
                const auto best = engine.analyse(logic, side, master.masterLimits);
                ASSERT_FALSE(best.turns.empty());
                const auto turn = master.StartAiMakeMove(logic, true);
                EXPECT_TRUE(ai_testing::IsLegal(logic, side, turn));
                EXPECT_EQ(ai_testing::Text(turn), ai_testing::Text(best.turns.front().turn));
                EXPECT_EQ(ai_testing::Text(master.StartAiMakeMove(logic, true)),
                          ai_testing::Text(turn))
                    << "repeatable";
                EXPECT_EQ(SearchDepthLimit::shared()->load(), 7);
            }
        }
    }
}

// A win seven turns deep, by the only one of several turns that wins and is neither a
// capture nor what looks best a turn ahead: Master plays it within its reproducible count.
TEST_F(MinimaxAgentsMasterTest, FindsTheOnlyForcedWinWithinItsCount) {
    const CheckersLogic logic = TestSupport::Game(
        8, "00000000/10000000/00000100/20001000/00000000/00000000/00000000/00002000",
        "captureBackward,captureMandatory,captureMandatoryMaxMen");
    AnalysisEngine deep(16);
    AnalysisLimits exhaustive;
    exhaustive.timeMs = 0;
    exhaustive.maxDepth = 20;
    const auto proven = deep.analyse(logic, Role::White, exhaustive);
    ASSERT_FALSE(proven.turns.empty());
    ASSERT_GT(proven.turns.front().score, AnalysisEngine::kWinBound);

    MinimaxAgents master(Role::White, Role::Black, MinimaxAgents::kMasterLevel);
    master.masterLimits = MinimaxAgents::MasterLimits(true);
    EXPECT_EQ(ai_testing::Text(master.StartAiMakeMove(logic, true)),
              ai_testing::Text(proven.turns.front().turn));
}

}  // namespace
