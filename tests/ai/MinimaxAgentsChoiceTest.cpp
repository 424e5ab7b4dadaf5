// Which turn the computer picks in positions whose answer is clear by hand, and that it
// never touches the position it is given.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AgentTesting.h"
#include "ai/MinimaxAgents.h"
#include "rules/BoardText.h"
#include "rules/CheckersLogic.h"
#include "rules/HistoryMove.h"
#include "rules/Role.h"
#include "rules/RuleSet.h"

namespace {

using ai_testing::AgentTest;
using ai_testing::LegalTexts;
using ai_testing::Text;
using Assets::Script::CheckersLogic;
using Assets::Script::HistoryMove;
using Assets::Script::MinimaxAgents;
using Assets::Script::Opponent;
using Assets::Script::Role;
using Assets::Script::RuleSet;
using Assets::Script::SearchDepthLimit;
using Assets::Script::Turn;
using TestSupport::Game;

using MinimaxAgentsChoiceTest = AgentTest;

struct Call {
    int level;
    bool shouldCheckNoJump;
};
// Every level, with and without the no-capture check.
const Call kEveryCall[] = {{0, true}, {0, false}, {1, true}, {1, false},
                           {2, true}, {2, false}, {3, true}, {3, false}};

struct PositionCase {
    const char* what;
    int n;
    const char* rows;
    const char* rules;
    Role side;
    const char* expected;
};

TEST_F(MinimaxAgentsChoiceTest, OnlyLegalTurnIsPlayedAtEveryLevel) {
    const PositionCase cases[] = {
        {"a man in the corner", 6, "000001/000000/000000/000000/000000/200000", "none", Role::Black,
         "0,0-1,1"},
        {"White's man on the edge", 6, "000001/000000/000000/000000/000000/200000",
         "captureBackward", Role::White, "5,5-4,4"},
        {"a forced double capture", 8,
         "00000001/00000000/00000000/00001000/00000000/00100000/02000000/00000000",
         "captureMandatory", Role::Black, "1,1-3,3x2,2 3,3-5,5x4,4"},
    };
    for (const PositionCase& c : cases) {
        const CheckersLogic logic = Game(c.n, c.rows, c.rules);
        ASSERT_EQ(LegalTexts(logic, c.side), std::vector<std::string>{c.expected}) << c.what;
        for (int seconds : {0, 31, 59}) {
            FixSeconds(seconds);
            for (const Call& call : kEveryCall) {
                SCOPED_TRACE(std::string(c.what) + ", level " + std::to_string(call.level));
                MinimaxAgents agent(c.side, Opponent(c.side), call.level);
                EXPECT_EQ(Text(agent.StartAiMakeMove(logic, call.shouldCheckNoJump)), c.expected);
            }
        }
    }
}

TEST_F(MinimaxAgentsChoiceTest, EqualScoresGoToTheFirstListedTurn) {
    // Far apart on 10 x 10: no capture or crowning is possible within four turns, so every
    // line ends even (0) and the search keeps the first turn it tried.
    const char* far =
        "0001010100/0000000000/0000000000/0000000000/0000000000/"
        "0000000000/0000000000/0000000000/0000000000/0020202000";
    // Either capture of the lone man leaves one man each with no contact for four turns.
    const char* twoCaptures =
        "00000000/00000000/00000000/00000000/01010000/00200000/00000000/00000000";
    const PositionCase cases[] = {
        {"quiet, Black", 10, far, "captureMandatory", Role::Black, "2,0-3,1"},
        {"quiet, White", 10, far, "captureMandatory", Role::White, "3,9-4,8"},
        {"two captures, Black", 8, twoCaptures, "captureMandatory", Role::Black, "2,2-4,4x3,3"},
    };
    for (const PositionCase& c : cases) {
        const CheckersLogic logic = Game(c.n, c.rows, c.rules);
        ASSERT_GE(logic.GetLegalMoves(c.side).size(), 2u) << c.what;
        ASSERT_EQ(LegalTexts(logic, c.side).front(), c.expected) << c.what;
        const bool capture = logic.GetLegalMoves(c.side).front().front().IsJump();
        for (const Call& call : kEveryCall) {
            // Easy, and Medium without a capture, play at random instead of searching.
            if (call.level == 0) continue;
            if (call.level == 1 && call.shouldCheckNoJump && !capture) continue;
            SCOPED_TRACE(std::string(c.what) + ", level " + std::to_string(call.level));
            MinimaxAgents agent(c.side, Opponent(c.side), call.level);
            EXPECT_EQ(Text(agent.StartAiMakeMove(logic, call.shouldCheckNoJump)), c.expected);
        }
    }
}

TEST_F(MinimaxAgentsChoiceTest, WinningAtOnceBeatsWinningMaterial) {
    // 6 x 6, captures optional. White's double capture (listed first) takes two men but
    // lets (4,4) step to (3,5); the single capture over (2,2) leaves both Black men boxed
    // in under White's back row: Black has no turn and has lost.
    const CheckersLogic white =
        Game(6, "010101/002020/000100/002010/000000/000000", "captureBackward");
    const std::string whiteDouble = "3,5-1,3x2,4 1,3-3,1x2,2";
    const std::string whiteWin = "3,3-1,1x2,2";
    // 8 x 8, captures optional. Black can take (5,1), or step (6,2) to (7,3): then White's
    // two men are stuck between Black's back-row men and the edge, and White has lost.
    const CheckersLogic black =
        Game(8, "00000000/00000000/00000000/00000000/00020000/00200020/00020101/00002020",
             "captureBackward,captureMandatoryMaxMen");
    const std::string blackCapture = "6,0-4,2x5,1";
    const std::string blackWin = "6,2-7,3";

    // 8 x 8, captures optional. White's capture takes Black's last man; the crowning
    // step of (5,1) would gain a king instead.
    const CheckersLogic lastMan =
        Game(8, "00000000/00000000/00000000/00000000/00010000/00200000/00000100/00000000", "none");
    const std::string crowning = "5,1-6,0";
    const std::string lastManWin = "3,3-1,1x2,2";

    struct WinCase {
        const CheckersLogic* logic;
        Role side;
        std::string materialTurn;
        bool materialListedFirst;
        std::string winningTurn;
        float winScore;
    };
    const WinCase cases[] = {
        {&white, Role::White, whiteDouble, true, whiteWin, -100000.0f},
        {&black, Role::Black, blackCapture, true, blackWin, 100000.0f},
        {&lastMan, Role::White, crowning, false, lastManWin, -100000.0f},
    };
    for (const WinCase& c : cases) {
        SCOPED_TRACE(c.winningTurn);
        const std::vector<std::string> legal = LegalTexts(*c.logic, c.side);
        ASSERT_NE(std::find(legal.begin(), legal.end(), c.materialTurn), legal.end());
        if (c.materialListedFirst) {
            ASSERT_EQ(legal.front(), c.materialTurn);
        }
        bool found = false;
        for (const Turn& t : c.logic->GetLegalMoves(c.side)) {
            if (Text(t) != c.winningTurn) continue;
            CheckersLogic after = c.logic->Clone();
            after.MakeMoveSeq(t);
            ASSERT_EQ(after.CheckEndGameGetWinner(Opponent(c.side)), c.side);
            found = true;
        }
        ASSERT_TRUE(found);
        for (int level = 1; level <= 3; ++level) {
            MinimaxAgents agent(c.side, Opponent(c.side), level);
            EXPECT_EQ(Text(agent.StartAiMakeMove(*c.logic, true)), c.winningTurn) << level;
        }
        for (int limit = 1; limit <= 4; ++limit) {
            MinimaxAgents agent(c.side, Opponent(c.side), 3);
            SearchDepthLimit::shared()->store(limit);
            CheckersLogic copy = c.logic->Clone();
            Turn chosen;
            EXPECT_EQ(agent.alphaBeta(copy, c.side, 0, -2147483648.0f, 2147483648.0f, chosen),
                      c.winScore)
                << limit;
            EXPECT_EQ(Text(chosen), c.winningTurn) << limit;
        }
    }
}

TEST_F(MinimaxAgentsChoiceTest, GivenPositionIsUnchangedHistoryIncluded) {
    // Two turns already played and Black to move with a capture: Black's first capture
    // in the six-by-six position of the depth tests, White's forced recapture, and now
    // Black must take back with (4,0).
    CheckersLogic game = Game(6, "000000/100000/000001/000000/010102/002020", "captureMandatory");
    game.MakeMoveSeq(game.GetLegalMoves(Role::Black).front());
    ASSERT_EQ(game.GetLegalMoves(Role::White).size(), 1u);
    game.MakeMoveSeq(game.GetLegalMoves(Role::White).front());
    ASSERT_TRUE(game.GetLegalMoves(Role::Black).front().front().IsJump());
    // And a game four turns in (the last listed turn each time, one of them a capture)
    // where Black has only quiet moves.
    CheckersLogic quiet(8, RuleSet{});
    for (int i = 0; i < 4; ++i)
        quiet.MakeMoveSeq(quiet.GetLegalMoves(i % 2 == 0 ? Role::Black : Role::White).back());
    ASSERT_EQ(quiet.histories[2].killedPieces.size(), 1u);
    for (const Turn& t : quiet.GetLegalMoves(Role::Black)) ASSERT_FALSE(t.front().IsJump());

    for (CheckersLogic* logic : {&game, &quiet}) {
        const CheckersLogic copy = *logic;  // the grid and counts; history kept apart
        const std::vector<HistoryMove> history = logic->histories;
        const RuleSet rules = logic->Rules();
        ASSERT_FALSE(history.empty());
        for (const Call& call : kEveryCall) {
            SCOPED_TRACE("level " + std::to_string(call.level));
            FixSeconds(17);
            MinimaxAgents agent(Role::Black, Role::White, call.level);
            const Turn t = agent.StartAiMakeMove(*logic, call.shouldCheckNoJump);
            EXPECT_FALSE(t.empty());
            EXPECT_EQ(logic->Board, copy.Board);
            EXPECT_EQ(logic->RedPieces(), copy.RedPieces());
            EXPECT_EQ(logic->BlackPieces(), copy.BlackPieces());
            EXPECT_EQ(logic->histories, history);
            const RuleSet now = logic->Rules();
            EXPECT_EQ(Assets::Script::BoardText::FormatRules(now),
                      Assets::Script::BoardText::FormatRules(rules));
        }
    }
}

TEST_F(MinimaxAgentsChoiceTest, SideWithoutTurnsGetsAnEmptyTurn) {
    const PositionCase cases[] = {
        {"Black blocked in the corner", 6, "000000/000000/000000/001000/010000/200000",
         "captureBackward,captureMandatory", Role::Black, ""},
        {"Black without pieces", 6, "000000/000000/000000/001000/010000/000000", "captureMandatory",
         Role::Black, ""},
        {"White without pieces", 6, "000000/000000/000000/002000/000000/200000", "none",
         Role::White, ""},
        {"White blocked in the corner", 6, "000001/000020/000200/000000/000000/000000",
         "flyingKing", Role::White, ""},
    };
    for (const PositionCase& c : cases) {
        const CheckersLogic logic = Game(c.n, c.rows, c.rules);
        ASSERT_TRUE(logic.GetLegalMoves(c.side).empty()) << c.what;
        for (const Call& call : kEveryCall) {
            SCOPED_TRACE(std::string(c.what) + ", level " + std::to_string(call.level));
            MinimaxAgents agent(c.side, Opponent(c.side), call.level);
            EXPECT_TRUE(agent.StartAiMakeMove(logic, call.shouldCheckNoJump).empty());
            // Without a capture the usual fallback still happens, and with it the change
            // of the shared depth limit: Medium to 1, Hard and Expert to 3.
            const int expectedDepth = call.level == 0 || !call.shouldCheckNoJump
                                          ? call.level + 1
                                          : (call.level == 1 ? 1 : 3);
            EXPECT_EQ(SearchDepthLimit::shared()->load(), expectedDepth);
        }
    }
}

}  // namespace
