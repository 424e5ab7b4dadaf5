#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "ai/AnalysisEngine.h"
#include "ai/AnalysisReference.h"
#include "ai/RandomPositions.h"
#include "rules/BoardText.h"
#include "rules/TurnGenerator.h"
#include "rules/TurnList.h"
#include "rules/TurnPlayer.h"

namespace {

using namespace ai_testing;
using Assets::Script::AnalysisLimits;
using Assets::Script::AnalysisResult;
using Assets::Script::Opponent;
using Assets::Script::Turn;
namespace BoardText = Assets::Script::BoardText;

CheckersLogic Board(int n, const std::string& rows, const std::string& rules) {
    auto parsed = BoardText::ParseBoard(n, rows, *BoardText::ParseRules(rules));
    EXPECT_TRUE(parsed.has_value()) << rows;
    return std::move(*parsed);
}

AnalysisLimits FixedDepth(int depth, bool every) {
    AnalysisLimits limits;
    limits.timeMs = 0;
    limits.maxDepth = depth;
    limits.scoreEveryTurn = every;
    return limits;
}

std::string Text(const Turn& turn) {
    return BoardText::FormatTurn(turn);
}

TEST(AnalysisEngine, OnlyLegalTurnComesBackAtOnce) {
    // Black's man on (2,2) must take White's man on (3,3); nothing else is legal.
    const CheckersLogic logic =
        Board(8, "00000000/00000000/00000000/00000000/00010000/00200000/00000000/00000000",
              "captureMandatory");
    ASSERT_EQ(logic.GetLegalMoves(Role::Black).size(), 1u);
    AnalysisEngine engine(12);
    const AnalysisResult result = engine.analyse(logic, Role::Black, AnalysisLimits{});
    ASSERT_EQ(result.turns.size(), 1u);
    EXPECT_EQ(Text(result.turns[0].turn), Text(logic.GetLegalMoves(Role::Black)[0]));
    // It took White's last piece: a win on the spot, found without any search.
    EXPECT_EQ(result.turns[0].score, AnalysisEngine::kWin - 1);
    EXPECT_EQ(result.depth, 0);
    EXPECT_EQ(result.iterations, 0);
    EXPECT_EQ(result.nodes, 0u);

    // A side with no turn gets no answer.
    const CheckersLogic shutIn =
        Board(8, "00000000/00000000/00000000/00000000/00000000/00100000/01000000/20000000",
              "captureMandatory");
    const AnalysisResult none = engine.analyse(shutIn, Role::Black, AnalysisLimits{});
    EXPECT_TRUE(none.turns.empty());
    EXPECT_EQ(none.depth, 0);
}

// Small positions where exactly one turn of several wins by force, and it is neither a
// capture nor the turn that looks best one turn deep.
TEST(AnalysisEngine, FindsTheOnlyForcedWin) {
    struct Case {
        std::string rows;
        std::string rules;
        Role side;
    };
    const Case cases[] = {
        {"00000000/10000000/00000100/20001000/00000000/00000000/00000000/00002000",
         "captureBackward,captureMandatory,captureMandatoryMaxMen", Role::White},
        {"00000000/10200000/00000000/00000000/00000001/00000000/00000000/00002000",
         "captureBackward,flyingKingStopAfterCapture,captureMandatory", Role::Black},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        const CheckersLogic logic = Board(8, c.rows, c.rules);
        const std::vector<Turn> legal = logic.GetLegalMoves(c.side);
        ASSERT_GE(legal.size(), 4u);
        // The reference, 7 turns deep, names the one winning turn and how soon it wins.
        std::string winning;
        int winScore = 0;
        int winners = 0;
        for (const Turn& t : legal) {
            const int v = ReferenceValueOf(logic, c.side, t, 7);
            if (v > AnalysisEngine::kWinBound) {
                ++winners;
                winning = Text(t);
                winScore = v;
            }
        }
        ASSERT_EQ(winners, 1);

        AnalysisEngine engine(16);
        AnalysisLimits limits;
        limits.timeMs = 0;
        limits.maxDepth = 20;
        const AnalysisResult result = engine.analyse(logic, c.side, limits);
        ASSERT_FALSE(result.turns.empty());
        EXPECT_EQ(Text(result.turns[0].turn), winning);
        EXPECT_EQ(result.turns[0].score, winScore);
        // A proven win ends the deepening: no iteration past the win's own length.
        EXPECT_LE(result.depth, AnalysisEngine::kWin - winScore);
        EXPECT_FALSE(result.stopped);
    }
}

// The start of a 10 x 10 game has far more positions than any budget below lets it see.
TEST(AnalysisEngine, BudgetCutsTheIterationAndKeepsThePreviousAnswer) {
    const CheckersLogic start(10, RuleSet{});
    AnalysisEngine engine(16);

    // A node budget: the search stops at it, and its answer is that of the last finished
    // iteration, exactly what a search limited to that depth answers.
    AnalysisLimits byNodes;
    byNodes.timeMs = 0;
    byNodes.maxNodes = 20000;
    const AnalysisResult cut = engine.analyse(start, Role::Black, byNodes);
    EXPECT_TRUE(cut.stopped);
    EXPECT_EQ(cut.nodes, byNodes.maxNodes);
    ASSERT_GE(cut.depth, 1);
    EXPECT_EQ(cut.iterations, cut.depth);
    AnalysisEngine fresh(16);
    const AnalysisResult same = fresh.analyse(start, Role::Black, FixedDepth(cut.depth, false));
    EXPECT_FALSE(same.stopped);
    ASSERT_FALSE(same.turns.empty());
    EXPECT_EQ(Text(cut.turns[0].turn), Text(same.turns[0].turn));
    EXPECT_EQ(cut.turns[0].score, same.turns[0].score);
    // The next iteration would have needed more than the budget.
    AnalysisEngine another(16);
    const AnalysisResult deeper =
        another.analyse(start, Role::Black, FixedDepth(cut.depth + 1, false));
    EXPECT_GT(deeper.nodes, byNodes.maxNodes);

    // A time budget on a clock that moves 1 ms each time it is read: the clock is read
    // every 1024 positions, so a 30 ms budget ends the search within 31 readings' worth of
    // positions, wherever the iteration was.
    auto tick = std::chrono::steady_clock::time_point{};
    engine.setClock([&tick] { return tick += std::chrono::milliseconds(1); });
    AnalysisLimits byTime;
    byTime.timeMs = 30;
    const AnalysisResult timed = engine.analyse(start, Role::Black, byTime);
    EXPECT_TRUE(timed.stopped);
    EXPECT_GE(timed.depth, 1);
    EXPECT_LE(timed.nodes, 31u * 1024u);
    EXPECT_GT(timed.nodes, 20u * 1024u);

    // The first iteration always finishes, however small the budget.
    byNodes.maxNodes = 1;
    const AnalysisResult tiny = engine.analyse(start, Role::Black, byNodes);
    EXPECT_EQ(tiny.depth, 1);
    EXPECT_EQ(tiny.turns.size(), start.GetLegalMoves(Role::Black).size());
}

// At a fixed depth without a budget, every root turn's score is its plain negamax value
// (with the same quiescence and evaluation), the list is sorted best first, and with only
// the best turn scored exactly the choice is still one of the best value.
TEST(AnalysisEngine, FixedDepthMatchesPlainNegamax) {
    Dice dice(20261224);
    std::vector<RandomPosition> positions;
    for (const int n : {6, 8, 10}) {
        for (int i = 0; i < 8; ++i) positions.push_back(MakeRandomPosition(dice, {n, 1, 5, 30}));
        for (int i = 0; i < 4; ++i) positions.push_back(MakePlayedPosition(dice, n));
    }
    AnalysisEngine engine(14);  // small, so entries get replaced
    for (const RandomPosition& p : positions) {
        const int deepest = p.logic.AllPiecesEachSide() > 12 ? 3 : 4;
        for (int depth = 1; depth <= deepest; ++depth) {
            SCOPED_TRACE(p.Describe() + ", depth " + std::to_string(depth));
            const AnalysisResult all = engine.analyse(p.logic, p.side, FixedDepth(depth, true));
            const std::size_t legal = p.logic.GetLegalMoves(p.side).size();
            ASSERT_EQ(all.turns.size(), legal);
            if (legal == 1) continue;
            // Deepening stops early only on a proven win or loss.
            EXPECT_LE(all.depth, depth);
            if (all.depth < depth) {
                EXPECT_GT(std::abs(all.turns[0].score), AnalysisEngine::kWinBound);
            }
            int best = -AnalysisEngine::kInfinity;
            for (std::size_t i = 0; i < all.turns.size(); ++i) {
                const int reference =
                    ReferenceValueOf(p.logic, p.side, all.turns[i].turn, all.depth);
                EXPECT_EQ(all.turns[i].score, reference) << Text(all.turns[i].turn);
                EXPECT_TRUE(all.turns[i].exact);
                if (i > 0) {
                    EXPECT_LE(all.turns[i].score, all.turns[i - 1].score);
                }
                best = std::max(best, reference);
            }
            const AnalysisResult choice = engine.analyse(p.logic, p.side, FixedDepth(depth, false));
            ASSERT_FALSE(choice.turns.empty());
            EXPECT_EQ(choice.turns[0].score, best);
            EXPECT_EQ(ReferenceValueOf(p.logic, p.side, choice.turns[0].turn, choice.depth), best);
            for (const auto& other : choice.turns) EXPECT_LE(other.score, best);
        }
    }
}

// The search hashes each position from its parent's hash and the turn; that must be the
// hash of the position itself, crownings and captured kings included.
TEST(AnalysisEngine, HashFollowsEveryTurn) {
    using Assets::Script::PlayTurn;
    using Assets::Script::TurnGenerator;
    using Assets::Script::TurnList;
    using Assets::Script::TurnUndo;
    AnalysisEngine engine(10);
    Dice dice(17);
    TurnGenerator generator;
    TurnList list;
    int crowned = 0;
    int kingsTaken = 0;
    for (int game = 0; game < 60; ++game) {
        RandomPosition p = MakeRandomPosition(dice, {6 + 2 * (game % 3), 2, 6, 40});
        CheckersLogic& logic = p.logic;
        Role side = p.side;
        std::uint64_t hash = engine.hashOf(logic, side);
        for (int turn = 0; turn < 40; ++turn) {
            generator.generate(logic, side, list);
            if (list.empty()) break;
            const auto& delta =
                list.delta(static_cast<std::size_t>(dice.Below(static_cast<int>(list.size()))));
            const Role enemyKing = Assets::Script::KingOf(Opponent(side));
            if ((delta.captured & logic.Board.mask(enemyKing)) != 0) ++kingsTaken;
            if (delta.crowned()) ++crowned;
            hash = engine.hashAfter(logic, hash, delta);
            TurnUndo undo;
            PlayTurn(logic, delta, undo);
            side = Opponent(side);
            ASSERT_EQ(hash, engine.hashOf(logic, side)) << p.Describe() << ", turn " << turn;
        }
    }
    // The walk went through the cases that matter.
    EXPECT_GT(crowned, 0);
    EXPECT_GT(kingsTaken, 0);
    // Whose move it is changes the hash.
    const CheckersLogic start(8, RuleSet{});
    EXPECT_NE(engine.hashOf(start, Role::Black), engine.hashOf(start, Role::White));
}

TEST(AnalysisEngine, EvaluationFavoursMaterialKingsAndAdvance) {
    const std::string rules = "captureMandatory";
    struct Case {
        const char* better;
        const char* worse;
    };
    // Each pair differs in one thing; Black to move scores the first higher.
    const Case cases[] = {
        // an extra man
        {"00000000/00000000/00010000/00000000/00000000/00202000/00000000/00000000",
         "00000000/00000000/00010000/00000000/00000000/00200000/00000000/00000000"},
        // a king rather than a man
        {"00000000/00000000/00010000/00000000/00000000/00400000/00000000/00000000",
         "00000000/00000000/00010000/00000000/00000000/00200000/00000000/00000000"},
        // a man further up the board
        {"00000000/00000000/00010000/00000000/02000000/00000000/00000000/00000000",
         "00000000/00000000/00010000/00000000/00000000/00000000/02000000/00000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.better);
        const int better = AnalysisEngine::Evaluate(Board(8, c.better, rules), Role::Black);
        const int worse = AnalysisEngine::Evaluate(Board(8, c.worse, rules), Role::Black);
        EXPECT_GT(better, worse);
        // The same position from the other side is the mirror, apart from the move.
        EXPECT_EQ(AnalysisEngine::Evaluate(Board(8, c.better, rules), Role::White), 10 - better);
    }
}

}  // namespace
