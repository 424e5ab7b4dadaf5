// Easy (level 0) plays a random legal turn seeded by the seconds of the local time; the
// tests replace the clock so the choice is repeatable.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "AgentTesting.h"
#include "ai/MinimaxAgents.h"
#include "rules/CheckersLogic.h"
#include "rules/Role.h"
#include "rules/RuleSet.h"

namespace {

using ai_testing::AgentTest;
using ai_testing::LegalTexts;
using ai_testing::Text;
using Assets::Script::CheckersLogic;
using Assets::Script::MinimaxAgents;
using Assets::Script::Role;
using Assets::Script::RuleSet;
using Assets::Script::SearchDepthLimit;
using Assets::Script::Turn;
using TestSupport::Game;

using MinimaxAgentsRandomTest = AgentTest;

// One position to try. rows lists the highest y first and x from left to right, so in
// "000000/000000/000000/000000/000000/002000" the man stands at x 2, y 0. n must equal both the
// number of rows and the length of each one.
struct RandomCase {
    const char* what;
    int n;
    const char* rows;
    const char* rules;
    Role side;
};

// From one legal turn to many, quiet and capturing.
const RandomCase kCases[] = {
    {"one quiet move", 6, "000000/000000/000000/000000/000000/200000", "none", Role::Black},
    {"two quiet moves", 6, "000000/000000/000000/000000/000000/002000", "none", Role::Black},
    {"a flying king of White", 6, "000000/000000/000300/000000/000000/200000", "flyingKing",
     Role::White},
    {"a forced capture among men", 6, "000000/000000/000000/001000/020000/000000",
     "captureMandatory", Role::Black},
    {"an optional capture and quiet moves", 8,
     "00000000/00000000/00000000/00000000/00000000/00100000/02000000/00000000", "captureBackward",
     Role::Black},
    {"a flying king in the open", 10,
     "0000000000/0000000000/0000000000/0000000000/0000000000/"
     "0000400000/0000000000/0000000000/0000000000/3000000000",
     "flyingKing", Role::Black},
    {"the start of 10 x 10", 10,
     "0101010101/1010101010/0101010101/1010101010/0000000000/"
     "0000000000/0202020202/2020202020/0202020202/2020202020",
     "captureBackward,flyingKing,captureMandatory", Role::White},
};

// Three calls on one agent and one on a new agent must agree at each second, so the choice may
// depend on the position and the clock but not on earlier turns.
TEST_F(MinimaxAgentsRandomTest, SameSecondsSameTurnAndAlwaysALegalOne) {
    for (const RandomCase& c : kCases) {
        SCOPED_TRACE(c.what);
        const CheckersLogic logic = Game(c.n, c.rows, c.rules);
        const std::vector<std::string> legal = LegalTexts(logic, c.side);
        ASSERT_FALSE(legal.empty());
        MinimaxAgents easy(c.side, Assets::Script::Opponent(c.side), 0);
        // Covers the whole range of a normal seconds field, so a seed that picks outside the list
        // of legal turns would show up here.
        for (int seconds = 0; seconds < 60; ++seconds) {
            FixSeconds(seconds);
            const std::string first = Text(easy.StartAiMakeMove(logic, true));
            EXPECT_NE(std::find(legal.begin(), legal.end(), first), legal.end())
                << "seconds " << seconds << ": " << first;
            // Would fail if the agent kept one random generator running from turn to turn instead
            // of seeding it anew for each.
            EXPECT_EQ(Text(easy.StartAiMakeMove(logic, true)), first) << "seconds " << seconds;
            // The flag matters to the levels that search; at level 0 it must not change the
            // choice.
            EXPECT_EQ(Text(easy.StartAiMakeMove(logic, false)), first) << "seconds " << seconds;
            // A second Easy agent with the same clock agrees.
            MinimaxAgents again(c.side, Assets::Script::Opponent(c.side), 0);
            EXPECT_EQ(Text(again.StartAiMakeMove(logic, true)), first) << "seconds " << seconds;
        }
    }
}

TEST_F(MinimaxAgentsRandomTest, DifferentSecondsReachDifferentTurns) {
    const CheckersLogic tenByTen(10, RuleSet{});
    // The front row has men at x 1, 3, 5, 7 and 9. Each has two forward steps except the one at
    // the edge, which has one: 5 * 2 - 1 = 9.
    ASSERT_EQ(tenByTen.GetLegalMoves(Role::Black).size(), 9u);
    const CheckersLogic twoTurns = Game(6, "000000/000000/000000/000000/000000/002000", "none");
    MinimaxAgents easy(Role::Black, Role::White, 0);
    std::set<std::string> many;
    std::set<std::string> two;
    for (int seconds = 0; seconds < 60; ++seconds) {
        FixSeconds(seconds);
        many.insert(Text(easy.StartAiMakeMove(tenByTen, true)));
        two.insert(Text(easy.StartAiMakeMove(twoTurns, true)));
    }
    // Asks only that the clock changes the choice, not that all nine turns appear.
    EXPECT_GT(many.size(), 1u);
    // Both turns of a two-turn position come up within a minute.
    EXPECT_EQ(two, (std::set<std::string>{"2,0-3,1", "2,0-1,1"}));
}

// Black's man at 1,1 can jump the white man at 2,2, or step to 0,2. The men at 2,0 and 4,0 add
// three more steps, so one capture stands beside four quiet turns.
TEST_F(MinimaxAgentsRandomTest, EasyIgnoresCapturesAndLeavesTheDepthLimitAlone) {
    // With captures optional, a random turn is often a quiet move even beside a capture.
    const CheckersLogic logic =
        Game(8, "00000000/00000000/00000000/00000000/00000000/00100000/02000000/20202000",
             "captureBackward");
    const std::vector<Turn> legal = logic.GetLegalMoves(Role::Black);
    // The capture has to be listed first, because the check after the loop counts any turn other
    // than legal.front() as a quiet one.
    ASSERT_TRUE(legal.front().front().IsJump());
    MinimaxAgents easy(Role::Black, Role::White, 0);
    // Stored after the agent is built, so the final check covers its sixty turns and not its
    // construction.
    SearchDepthLimit::shared()->store(4);
    std::set<std::string> seen;
    for (int seconds = 0; seconds < 60; ++seconds) {
        FixSeconds(seconds);
        const Turn t = easy.StartAiMakeMove(logic, true);
        ASSERT_FALSE(t.empty());
        seen.insert(Text(t));
    }
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(),
                            [&](const std::string& t) { return t != Text(legal.front()); }));
    // At least three different turns, so two or more of them are quiet.
    EXPECT_GT(seen.size(), 2u);
    EXPECT_EQ(SearchDepthLimit::shared()->load(), 4);
}

TEST_F(MinimaxAgentsRandomTest, MediumWithoutCaptureIsEasysRandomTurn) {
    // No capture for Black: Medium falls back to Easy's random choice with the same clock,
    // so over a minute it plays more than one turn, which no search would do.
    const CheckersLogic logic(8, RuleSet{});
    std::set<std::string> seen;
    for (int seconds = 0; seconds < 60; ++seconds) {
        FixSeconds(seconds);
        // Both agents are built anew for each second and after the clock is set, so neither
        // carries anything over from the previous second.
        MinimaxAgents easy(Role::Black, Role::White, 0);
        const std::string expected = Text(easy.StartAiMakeMove(logic, true));
        MinimaxAgents medium(Role::Black, Role::White, 1);
        const std::string got = Text(medium.StartAiMakeMove(logic, true));
        EXPECT_EQ(got, expected) << "seconds " << seconds;
        EXPECT_EQ(SearchDepthLimit::shared()->load(), 1);
        seen.insert(got);
    }
    EXPECT_GT(seen.size(), 1u);
}

}  // namespace
