// How deep the computer looks: the shared limit that every agent construction resets to
// level + 1, and that a turn without a capture lowers for Medium and Expert.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AgentTesting.h"
#include "ReferenceSearch.h"
#include "ai/MinimaxAgents.h"
#include "rules/CheckersLogic.h"
#include "rules/Role.h"

namespace {

using ai_testing::AgentTest;
using ai_testing::Text;
using Assets::Script::CheckersLogic;
using Assets::Script::MinimaxAgents;
using Assets::Script::Role;
using Assets::Script::SearchDepthLimit;
using TestSupport::Game;

using MinimaxAgentsDepthTest = AgentTest;

// Read before main(), when no agent exists yet.
const int kLimitBeforeAnyAgent = SearchDepthLimit::shared()->load();

TEST_F(MinimaxAgentsDepthTest, LimitIsTwoBeforeAnyAgentExists) {
    EXPECT_EQ(kLimitBeforeAnyAgent, 2);
}

// Black to move on 6 x 6 (men capture forward only, captures mandatory) with three single captures,
// where every look-ahead from one to four turns prefers another one:
//   A = (2,0) over (3,1) to (4,2), B = (2,0) over (1,1) to (0,2), C = (4,0) over (3,1) to (2,2).
// One turn ahead all three leave three men each, a tie, so A (listed first) is chosen.
// Two turns ahead A loses a man at once to (5,3) over (4,2), while after B or C White's
// best is to crown ((3,1) to (2,0), or (1,1) to (0,0)): -1000 / 3 for both, so B.
// Three turns ahead Black takes back at once after A ((4,0) over (3,1)) and is even again,
// better than both crowning lines. Four turns ahead White crowns (1,1) after that exchange
// too, and C comes out least bad (the reference search below confirms the last two).
CheckersLogic CapturePosition() {
    return Game(6, "000000/100000/000001/000000/010102/002020", "captureMandatory");
}
const std::string kCaptureA = "2,0-4,2x3,1";
const std::string kCaptureB = "2,0-0,2x1,1";
const std::string kCaptureC = "4,0-2,2x3,1";
// Depth 1 ... 4 of CapturePosition().
const std::string kCaptureChoice[5] = {"", kCaptureA, kCaptureB, kCaptureA, kCaptureC};

// Black to move on 6 x 6 (men capture forward only, captures mandatory) without any capture; two,
// three and four turns ahead choose three different quiet moves (two ahead crowns (4,4) at once).
CheckersLogic QuietPosition() {
    return Game(6, "000000/000020/000001/002000/010002/000000", "captureMandatory");
}
// Depth 2 ... 4 of QuietPosition().
const std::string kQuietChoice[5] = {"", "", "4,4-5,5", "5,1-4,2", "2,2-3,3"};

TEST_F(MinimaxAgentsDepthTest, DesignedPositionsChooseDifferentlyAtEachDepth) {
    // The hand reasoning above, replayed on the reference search.
    const CheckersLogic capture = CapturePosition();
    const CheckersLogic quiet = QuietPosition();
    for (const auto& t : capture.GetLegalMoves(Role::Black)) ASSERT_TRUE(t.front().IsJump());
    for (const auto& t : quiet.GetLegalMoves(Role::Black)) ASSERT_FALSE(t.front().IsJump());
    EXPECT_EQ(capture.GetLegalMoves(Role::Black).size(), 3u);
    for (int depth = 1; depth <= 4; ++depth) {
        SCOPED_TRACE(depth);
        EXPECT_EQ(Text(ai_reference::Choose(capture, Role::Black, depth).turn),
                  kCaptureChoice[depth]);
        if (depth >= 2) {
            EXPECT_EQ(Text(ai_reference::Choose(quiet, Role::Black, depth).turn),
                      kQuietChoice[depth]);
        }
    }
}

TEST_F(MinimaxAgentsDepthTest, ConstructionSetsTheSharedLimitToLevelPlusOne) {
    for (int level : {3, 0, 2, 1, 3}) {
        SearchDepthLimit::shared()->store(7);
        const MinimaxAgents agent(Role::White, Role::Black, level);
        EXPECT_EQ(SearchDepthLimit::shared()->load(), level + 1);
        EXPECT_EQ(agent.aiLevel, level);
        EXPECT_EQ(agent.aiSide, Role::White);
        EXPECT_EQ(agent.playerSide, Role::Black);
    }
}

TEST_F(MinimaxAgentsDepthTest, ExpertLooksFourAheadUntilItsFirstTurnWithoutCapture) {
    MinimaxAgents expert(Role::Black, Role::White, 3);
    MinimaxAgents otherExpert(Role::Black, Role::White, 3);
    ASSERT_EQ(SearchDepthLimit::shared()->load(), 4);

    EXPECT_EQ(Text(expert.StartAiMakeMove(CapturePosition(), true)), kCaptureChoice[4]);
    EXPECT_EQ(Text(expert.StartAiMakeMove(CapturePosition(), true)), kCaptureChoice[4]);
    EXPECT_EQ(SearchDepthLimit::shared()->load(), 4);

    // Without a capture Expert searches at Hard's depth and leaves the limit there ...
    EXPECT_EQ(Text(expert.StartAiMakeMove(QuietPosition(), true)), kQuietChoice[3]);
    EXPECT_EQ(SearchDepthLimit::shared()->load(), 3);
    // ... for its own capture turns and for every other Expert agent.
    EXPECT_EQ(Text(expert.StartAiMakeMove(CapturePosition(), true)), kCaptureChoice[3]);
    EXPECT_EQ(Text(otherExpert.StartAiMakeMove(CapturePosition(), true)), kCaptureChoice[3]);
    EXPECT_EQ(SearchDepthLimit::shared()->load(), 3);

    // A new agent (a new game) restores four turns for all of them.
    const MinimaxAgents newGame(Role::White, Role::Black, 3);
    EXPECT_EQ(Text(otherExpert.StartAiMakeMove(CapturePosition(), true)), kCaptureChoice[4]);
    EXPECT_EQ(Text(expert.StartAiMakeMove(CapturePosition(), true)), kCaptureChoice[4]);
}

TEST_F(MinimaxAgentsDepthTest, MediumPlaysAtRandomWithoutCaptureAndThenLooksOneAhead) {
    FixSeconds(23);
    MinimaxAgents medium(Role::Black, Role::White, 1);
    ASSERT_EQ(SearchDepthLimit::shared()->load(), 2);
    EXPECT_EQ(Text(medium.StartAiMakeMove(CapturePosition(), true)), kCaptureChoice[2]);

    const std::string quietTurn = Text(medium.StartAiMakeMove(QuietPosition(), true));
    EXPECT_EQ(SearchDepthLimit::shared()->load(), 1);
    // The random turn is Easy's turn for the same clock.
    MinimaxAgents easy(Role::Black, Role::White, 0);
    EXPECT_EQ(quietTurn, Text(easy.StartAiMakeMove(QuietPosition(), true)));

    // The capture that only looks good one turn ahead is now the choice.
    EXPECT_EQ(Text(medium.StartAiMakeMove(CapturePosition(), true)), kCaptureChoice[1]);
    EXPECT_EQ(SearchDepthLimit::shared()->load(), 1);
}

TEST_F(MinimaxAgentsDepthTest, HardLooksThreeAheadWithOrWithoutCapture) {
    MinimaxAgents hard(Role::Black, Role::White, 2);
    ASSERT_EQ(SearchDepthLimit::shared()->load(), 3);
    EXPECT_EQ(Text(hard.StartAiMakeMove(CapturePosition(), true)), kCaptureChoice[3]);
    EXPECT_EQ(Text(hard.StartAiMakeMove(QuietPosition(), true)), kQuietChoice[3]);
    EXPECT_EQ(SearchDepthLimit::shared()->load(), 3);

    // The limit is shared: another game's Medium agent lowers it for Hard's capture turns,
    // and Hard's next turn without a capture sets three again.
    const MinimaxAgents medium(Role::White, Role::Black, 1);
    EXPECT_EQ(Text(hard.StartAiMakeMove(CapturePosition(), true)), kCaptureChoice[2]);
    EXPECT_EQ(Text(hard.StartAiMakeMove(QuietPosition(), true)), kQuietChoice[3]);
    EXPECT_EQ(SearchDepthLimit::shared()->load(), 3);
    EXPECT_EQ(Text(hard.StartAiMakeMove(CapturePosition(), true)), kCaptureChoice[3]);
}

TEST_F(MinimaxAgentsDepthTest, WithoutTheCaptureCheckEveryLevelSearchesAtTheSharedLimit) {
    // shouldCheckNoJump = false skips the no-capture fallback: the quiet position is
    // searched like a capture turn and the limit is left alone.
    MinimaxAgents expert(Role::Black, Role::White, 3);
    EXPECT_EQ(Text(expert.StartAiMakeMove(QuietPosition(), false)), kQuietChoice[4]);
    EXPECT_EQ(SearchDepthLimit::shared()->load(), 4);
    MinimaxAgents medium(Role::Black, Role::White, 1);
    EXPECT_EQ(Text(medium.StartAiMakeMove(QuietPosition(), false)), kQuietChoice[2]);
    EXPECT_EQ(Text(medium.StartAiMakeMove(QuietPosition(), false)), kQuietChoice[2]);
    EXPECT_EQ(SearchDepthLimit::shared()->load(), 2);
}

TEST_F(MinimaxAgentsDepthTest, AgentsGivenALimitShareThatOneAndLeaveTheGamesAlone) {
    // Two players of a match, each with a limit of its own: Expert's quiet turn lowers its
    // own limit and its copy's (the board hands a copy to its worker), never Medium's or the
    // game's shared one.
    SearchDepthLimit::shared()->store(2);
    const auto expertLimit = std::make_shared<SearchDepthLimit>();
    const auto mediumLimit = std::make_shared<SearchDepthLimit>();
    MinimaxAgents expert(Role::Black, Role::White, 3, expertLimit);
    const MinimaxAgents medium(Role::Black, Role::White, 1, mediumLimit);
    const MinimaxAgents workersCopy = expert;
    EXPECT_EQ(expertLimit->load(), 4);
    EXPECT_EQ(mediumLimit->load(), 2);

    EXPECT_EQ(Text(workersCopy.StartAiMakeMove(QuietPosition(), true)), kQuietChoice[3]);
    EXPECT_EQ(expertLimit->load(), 3);
    EXPECT_EQ(Text(expert.StartAiMakeMove(CapturePosition(), true)), kCaptureChoice[3]);
    EXPECT_EQ(Text(medium.StartAiMakeMove(CapturePosition(), true)), kCaptureChoice[2]);
    EXPECT_EQ(mediumLimit->load(), 2);
    EXPECT_EQ(SearchDepthLimit::shared()->load(), 2);

    // A new agent on the shared limit sets that one alone.
    const MinimaxAgents newGame(Role::White, Role::Black, 3);
    EXPECT_EQ(SearchDepthLimit::shared()->load(), 4);
    EXPECT_EQ(expertLimit->load(), 3);
    EXPECT_EQ(expert.maxDepth, expertLimit);
    EXPECT_EQ(newGame.maxDepth, SearchDepthLimit::shared());
}

struct ExploreCase {
    const char* what;
    const char* rows;
    Role side;
    int limit;
    int depth;
    bool expected;
};

TEST_F(MinimaxAgentsDepthTest, CanExploreFurtherWhileTheGameGoesOnAndTheLimitIsNotReached) {
    const char* open = "000000/000020/000001/002000/010002/000000";
    const char* blackBlocked = "000000/000000/000000/001000/010000/200000";
    const char* noWhite = "000000/000000/000000/002000/000000/200000";
    const ExploreCase cases[] = {
        {"below the limit", open, Role::Black, 3, 2, true},
        {"at the limit", open, Role::White, 3, 3, false},
        {"at depth 0 with limit 0", open, Role::Black, 0, 0, false},
        {"past the limit only equality stops", open, Role::Black, 3, 4, true},
        {"the side to move is blocked", blackBlocked, Role::Black, 3, 0, false},
        {"the other side is blocked but not to move", blackBlocked, Role::White, 3, 0, true},
        {"White has no piece, White to move", noWhite, Role::White, 3, 1, false},
        {"White has no piece, Black to move", noWhite, Role::Black, 3, 1, false},
    };
    for (const ExploreCase& c : cases) {
        SCOPED_TRACE(c.what);
        const CheckersLogic logic = Game(6, c.rows, "captureMandatory");
        SearchDepthLimit::shared()->store(c.limit);
        EXPECT_EQ(MinimaxAgents::canExploreFurther(logic, c.side, c.depth), c.expected);
    }
}

}  // namespace
