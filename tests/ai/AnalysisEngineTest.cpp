#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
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

struct Piece {
    int x;
    int y;
    Role role;
};

// A board of side n with only the given pieces.
CheckersLogic Place(int n, const std::string& rules, const std::vector<Piece>& pieces) {
    std::string grid(static_cast<std::size_t>(n * n), '0');
    for (const Piece& p : pieces)
        grid[static_cast<std::size_t>((n - 1 - p.y) * n + p.x)] =
            static_cast<char>('0' + static_cast<int>(p.role));
    std::string rows;
    for (int row = 0; row < n; ++row) {
        if (row > 0) rows += '/';
        rows += grid.substr(static_cast<std::size_t>(row * n), static_cast<std::size_t>(n));
    }
    return Board(n, rows, rules);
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
TEST(AnalysisEngine, BudgetCutsTheIterationAndKeepsWhatItFinished) {
    const CheckersLogic start(10, RuleSet{});
    AnalysisEngine engine(16);

    // A node budget: the search stops at it. Its answer is that of the last finished
    // iteration, exactly what a search limited to that depth answers, unless the cut
    // iteration finished the previous best turn and then proved another better: that one
    // comes first, with the score the next iteration gives it.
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
    // The next iteration would have needed more than the budget.
    AnalysisEngine another(16);
    const AnalysisResult deeper =
        another.analyse(start, Role::Black, FixedDepth(cut.depth + 1, false));
    EXPECT_GT(deeper.nodes, byNodes.maxNodes);
    if (Text(cut.turns[0].turn) == Text(same.turns[0].turn)) {
        EXPECT_EQ(cut.turns[0].score, same.turns[0].score);
    } else {
        const auto again = std::find_if(deeper.turns.begin(), deeper.turns.end(), [&](auto& t) {
            return Text(t.turn) == Text(cut.turns[0].turn);
        });
        ASSERT_NE(again, deeper.turns.end());
        EXPECT_EQ(cut.turns[0].score, again->score);
        EXPECT_TRUE(again->exact);
    }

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

// Where a deeper iteration changes its mind, a budget that cuts that iteration after it
// proved the new turn better already plays the new turn, scored as the finished iteration
// scores it. White wins here by giving a man up on (6,4); three turns deep the engine
// still prefers (3,3).
TEST(AnalysisEngine, ACutIterationPlaysTheBetterTurnItFound) {
    const CheckersLogic logic =
        Board(8, "00000000/10000000/00000100/20001000/00000000/00000000/00000000/00002000",
              "captureBackward,flyingKing,captureMandatory,captureMandatoryMaxMen");
    const Role side = Role::White;
    // The first depth whose answer differs from the one before, and the positions the
    // searches to it and to the depth before take.
    int changed = 0;
    AnalysisResult deeper;
    std::string previous;
    std::uint64_t before = 0;
    for (int depth = 1; depth <= 12 && changed == 0; ++depth) {
        AnalysisEngine engine(16);
        AnalysisResult r = engine.analyse(logic, side, FixedDepth(depth, false));
        ASSERT_EQ(r.depth, depth);
        if (depth > 1 && Text(r.turns[0].turn) != previous) {
            changed = depth;
            deeper = std::move(r);
        } else {
            before = r.nodes;
            previous = Text(r.turns[0].turn);
        }
    }
    ASSERT_GT(changed, 1);
    const std::string better = Text(deeper.turns[0].turn);
    int played = 0;
    const std::uint64_t step = (deeper.nodes - before) / 64 + 1;
    for (std::uint64_t budget = before + 1; budget < deeper.nodes; budget += step) {
        AnalysisEngine engine(16);
        AnalysisLimits limits;
        limits.timeMs = 0;
        limits.maxNodes = budget;
        const AnalysisResult r = engine.analyse(logic, side, limits);
        SCOPED_TRACE(budget);
        EXPECT_TRUE(r.stopped);
        EXPECT_EQ(r.depth, changed - 1);
        const std::string answer = Text(r.turns[0].turn);
        EXPECT_TRUE(answer == previous || answer == better) << answer;
        if (answer == better) {
            EXPECT_EQ(r.turns[0].score, deeper.turns[0].score);
            ++played;
        }
    }
    EXPECT_GT(played, 0);
}

// Where it reduces and prunes nothing (iterations of depth 1 and 2), every root turn's
// score is its plain negamax value with the same horizon and evaluation, the list is
// sorted best first, and with only the best turn scored exactly the choice is still one
// of the best value.
TEST(AnalysisEngine, ShallowSearchMatchesPlainNegamax) {
    Dice dice(20261224);
    std::vector<RandomPosition> positions;
    for (const int n : {6, 8, 10}) {
        for (int i = 0; i < 8; ++i) positions.push_back(MakeRandomPosition(dice, {n, 1, 5, 30}));
        for (int i = 0; i < 4; ++i) positions.push_back(MakePlayedPosition(dice, n));
    }
    for (const RandomPosition& p : positions) {
        for (int depth = 1; depth <= 2; ++depth) {
            SCOPED_TRACE(p.Describe() + ", depth " + std::to_string(depth));
            AnalysisEngine engine(14);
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
            AnalysisEngine other(14);
            const AnalysisResult choice = other.analyse(p.logic, p.side, FixedDepth(depth, false));
            ASSERT_FALSE(choice.turns.empty());
            EXPECT_EQ(choice.turns[0].score, best);
            EXPECT_EQ(ReferenceValueOf(p.logic, p.side, choice.turns[0].turn, choice.depth), best);
            for (const auto& other : choice.turns) EXPECT_LE(other.score, best);
        }
    }
}

// Black's king on (4,4) can step to (3,3), above White's men on (2,2) and (4,2), which take
// only downward: then it threatens both, and White can save only one. One turn deep the
// threat lies past the horizon; the quiescence, which lets a threatened side look at its
// turns again and then plays out the captures, sees the man won.
TEST(AnalysisEngine, AThreatAtTheHorizonIsPlayedOut) {
    const CheckersLogic logic = Place(
        8, "captureMandatory",
        {{4, 4, Role::KING_RED}, {2, 2, Role::White}, {4, 2, Role::White}, {7, 7, Role::White}});
    AnalysisEngine engine(12);
    const AnalysisResult result = engine.analyse(logic, Role::Black, FixedDepth(1, true));
    ASSERT_EQ(result.turns.size(), 4u);
    EXPECT_EQ(Text(result.turns[0].turn), "4,4-3,3");
    // A man more than any other turn gives, nearly.
    EXPECT_GE(result.turns[0].score - result.turns[1].score, 80);

    // Before the fork, a turn that hangs the king to the man on (7,7) shows the loss one
    // turn deep: the capture at the horizon is played out.
    const CheckersLogic hanging = Place(
        8, "captureMandatory",
        {{5, 5, Role::KING_RED}, {1, 1, Role::Black}, {7, 7, Role::White}, {0, 6, Role::White}});
    const AnalysisResult safe = engine.analyse(hanging, Role::Black, FixedDepth(1, true));
    ASSERT_EQ(safe.turns.size(), 6u);
    EXPECT_EQ(Text(safe.turns.back().turn), "5,5-6,6");
    EXPECT_LE(safe.turns.back().score, safe.turns[0].score - 120);
}

// A position the game stood in since the last capture or man's move is a draw when it comes
// again: Black, a king up, does not go back into it, however good it looks.
TEST(AnalysisEngine, APositionOfTheGameThatComesAgainIsADraw) {
    CheckersLogic game =
        Place(8, "captureMandatory",
              {{2, 2, Role::KING_RED}, {6, 6, Role::KING_RED}, {0, 6, Role::KING_BLACK}});
    const CheckersLogic fresh = game.Clone();
    // Black's king goes to (3,3) and back, White's to (1,7) and back.
    for (const char* turn : {"2,2-3,3", "0,6-1,7", "3,3-2,2", "1,7-0,6"}) {
        bool played = false;
        for (const Turn& t :
             game.GetLegalMoves(game.histories.size() % 2 == 0 ? Role::Black : Role::White)) {
            if (Text(t) == turn) {
                game.MakeMoveSeq(t);
                played = true;
                break;
            }
        }
        ASSERT_TRUE(played) << turn;
    }
    ASSERT_TRUE(game.Board == fresh.Board);
    const auto scoreOf = [](const AnalysisResult& r, const std::string& turn) {
        for (const auto& t : r.turns)
            if (Text(t.turn) == turn) return t.score;
        ADD_FAILURE() << turn;
        return 0;
    };
    AnalysisEngine engine(14);
    const AnalysisResult again = engine.analyse(game, Role::Black, FixedDepth(3, true));
    EXPECT_EQ(scoreOf(again, "2,2-3,3"), 0);
    EXPECT_GT(again.turns[0].score, 100);
    AnalysisEngine other(14);
    const AnalysisResult first = other.analyse(fresh, Role::Black, FixedDepth(3, true));
    EXPECT_GT(scoreOf(first, "2,2-3,3"), 100);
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

// The evaluation's weights are fitted for English and international rules and set by hand
// for the others; under each, more material scores higher on a full board as on one with
// few pieces left, and with few left so do a king for a man and a man further up.
TEST(AnalysisEngine, EvaluationFavoursMaterialKingsAdvanceAndRunaways) {
    struct Rules {
        int n;
        const char* list;
    };
    const Rules rules[] = {
        {8, "captureMandatory"},
        {10, "captureBackward,flyingKing,captureMandatory,captureMandatoryMaxMen"},
        {8, "captureBackward,flyingKing,captureMandatory"},
    };
    for (const Rules& r : rules) {
        SCOPED_TRACE(r.list);
        const int n = r.n;
        const Piece stopper{3, n - 3, Role::White};
        // The men of a full board but one of White's, and with it.
        std::vector<Piece> full;
        for (int y = 0; y < n; ++y)
            for (int x = (y % 2); x < n; x += 2)
                if (y < n / 2 - 1)
                    full.push_back({x, y, Role::Black});
                else if (y > n / 2)
                    full.push_back({x, y, Role::White});
        std::vector<Piece> fullButOne = full;
        fullButOne.pop_back();
        struct Case {
            std::vector<Piece> better;
            std::vector<Piece> worse;
        };
        // Each pair differs in one thing; Black to move scores the first higher.
        const Case cases[] = {
            {{{2, 2, Role::Black}, {4, 2, Role::Black}, stopper}, {{2, 2, Role::Black}, stopper}},
            {fullButOne, full},
            {{{2, 2, Role::KING_RED}, stopper}, {{2, 2, Role::Black}, stopper}},
            {{{2, 2, Role::KING_RED}, {4, 2, Role::Black}, stopper},
             {{2, 2, Role::Black}, {4, 2, Role::Black}, stopper}},
            {{{5, n - 5, Role::Black}, stopper}, {{5, 1, Role::Black}, stopper}},
        };
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(i);
            const int better =
                AnalysisEngine::Evaluate(Place(n, r.list, cases[i].better), Role::Black);
            const int worse =
                AnalysisEngine::Evaluate(Place(n, r.list, cases[i].worse), Role::Black);
            EXPECT_GT(better, worse);
            // The same position from the other side is the mirror, apart from the move.
            EXPECT_EQ(AnalysisEngine::Evaluate(Place(n, r.list, cases[i].better), Role::White),
                      10 - better);
        }
    }
    // A man on (3,5) that White's man cannot stop from (7,7), but could from (5,7).
    const int runaway = AnalysisEngine::Evaluate(
        Place(8, "captureMandatory", {{3, 5, Role::Black}, {7, 7, Role::White}}), Role::Black);
    const int caught = AnalysisEngine::Evaluate(
        Place(8, "captureMandatory", {{3, 5, Role::Black}, {5, 7, Role::White}}), Role::Black);
    EXPECT_GT(runaway, caught + 30);
}

// Endings where the side ahead cannot win count for little; where it can, its lead counts
// in full, and more as the other side's king is driven out of the double corner.
TEST(AnalysisEngine, EndingsKnowWhatALeadIsWorth) {
    const std::string international =
        "captureBackward,flyingKing,captureMandatory,captureMandatoryMaxMen";
    const auto score = [](const CheckersLogic& logic) {
        return AnalysisEngine::Evaluate(logic, Role::Black);
    };
    // Three kings do not catch a flying king; four do, and three catch a man.
    const int threeKings = score(Place(10, international,
                                       {{1, 1, Role::KING_RED},
                                        {3, 1, Role::KING_RED},
                                        {5, 1, Role::KING_RED},
                                        {8, 8, Role::KING_BLACK}}));
    const int fourKings = score(Place(10, international,
                                      {{1, 1, Role::KING_RED},
                                       {3, 1, Role::KING_RED},
                                       {5, 1, Role::KING_RED},
                                       {7, 1, Role::KING_RED},
                                       {8, 8, Role::KING_BLACK}}));
    const int againstAMan = score(Place(10, international,
                                        {{1, 1, Role::KING_RED},
                                         {3, 1, Role::KING_RED},
                                         {5, 1, Role::KING_RED},
                                         {8, 8, Role::White}}));
    EXPECT_LT(std::abs(threeKings), 150);
    EXPECT_GT(fourKings, 300);
    EXPECT_GT(againstAMan, 300);

    // Two kings win against one on 8 x 8 where kings step: better with the lone king out of
    // its double corner; one against one is nothing.
    const int cornered =
        score(Place(8, "captureMandatory",
                    {{2, 2, Role::KING_RED}, {4, 2, Role::KING_RED}, {4, 4, Role::KING_BLACK}}));
    const int inTheCorner =
        score(Place(8, "captureMandatory",
                    {{2, 2, Role::KING_RED}, {4, 2, Role::KING_RED}, {7, 1, Role::KING_BLACK}}));
    const int even =
        score(Place(8, "captureMandatory", {{2, 2, Role::KING_RED}, {4, 4, Role::KING_BLACK}}));
    EXPECT_GT(inTheCorner, 100);
    EXPECT_GT(cornered, inTheCorner);
    EXPECT_LT(std::abs(even), 30);

    // Four kings against two in their double corner: a king that steps toward them scores
    // higher, whichever square it leaves (kings among men prefer some squares to others,
    // which here would hold the winning side back).
    const std::vector<Piece> weak = {{7, 1, Role::KING_BLACK}, {6, 0, Role::KING_BLACK}};
    const auto fourAgainstTwo = [&](Piece mover) {
        std::vector<Piece> pieces = {
            {1, 7, Role::KING_RED}, {0, 6, Role::KING_RED}, {1, 5, Role::KING_RED}, mover};
        pieces.insert(pieces.end(), weak.begin(), weak.end());
        return score(Place(8, "captureMandatory", pieces));
    };
    const int away = fourAgainstTwo({3, 7, Role::KING_RED});
    EXPECT_GT(away, 300);
    EXPECT_GT(fourAgainstTwo({4, 6, Role::KING_RED}), away);
}

// The table settles a search only with a result deep enough and bounded on the right side
// of the search's window.
TEST(AnalysisTable, AStoredBoundSettlesOnlyItsSideOfTheWindow) {
    using Assets::Script::AnalysisTable;
    struct Case {
        std::uint8_t bound;
        int depth;
        int alpha;
        int beta;
        bool settles;
    };
    // Stored: score 100 at depth 5.
    const Case cases[] = {
        {AnalysisTable::kExact, 5, -50, 50, true},
        {AnalysisTable::kExact, 4, 200, 300, true},
        {AnalysisTable::kExact, 6, -50, 50, false},
        // At least 100: settles a window whose top is 100 or lower.
        {AnalysisTable::kLower, 5, 50, 100, true},
        {AnalysisTable::kLower, 3, -10, 99, true},
        {AnalysisTable::kLower, 5, 50, 101, false},
        {AnalysisTable::kLower, 5, 150, 200, false},
        {AnalysisTable::kLower, 6, 50, 100, false},
        // At most 100: settles a window whose bottom is 100 or higher.
        {AnalysisTable::kUpper, 5, 100, 150, true},
        {AnalysisTable::kUpper, 5, 99, 150, false},
        {AnalysisTable::kUpper, 5, 0, 50, false},
        {AnalysisTable::kUpper, 7, 100, 150, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bound) + " depth " + std::to_string(c.depth) + " window " +
                     std::to_string(c.alpha) + " " + std::to_string(c.beta));
        AnalysisTable table(4);
        table.store(0x1234, 100, 5, c.bound, 3);
        const AnalysisTable::Entry* e = table.find(0x1234);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->score, 100);
        EXPECT_EQ(e->move, 3);
        EXPECT_EQ(AnalysisTable::Settles(*e, c.depth, e->score, c.alpha, c.beta), c.settles);
        EXPECT_EQ(table.find(0x1235), nullptr);
    }
}

TEST(AnalysisTable, APairKeepsTheDeepestAndTheLatestUntilANewAnalysis) {
    using Assets::Script::AnalysisTable;
    // One pair: every key lands in it.
    AnalysisTable table(1);
    table.store(1, 10, 8, AnalysisTable::kExact, 1);
    table.store(2, 20, 2, AnalysisTable::kExact, 2);
    table.store(3, 30, 5, AnalysisTable::kExact, 3);
    ASSERT_NE(table.find(1), nullptr);
    EXPECT_EQ(table.find(2), nullptr);
    ASSERT_NE(table.find(3), nullptr);
    // The same position again replaces its own entry, and keeps its best turn when the new
    // result names none.
    table.store(3, 31, 6, AnalysisTable::kUpper, 0);
    ASSERT_NE(table.find(3), nullptr);
    EXPECT_EQ(table.find(3)->score, 31);
    EXPECT_EQ(table.find(3)->move, 3);
    ASSERT_NE(table.find(1), nullptr);
    // After a new analysis starts, even a shallow result replaces an old deep one.
    table.nextAge();
    table.store(4, 40, 1, AnalysisTable::kExact, 4);
    table.store(5, 50, 1, AnalysisTable::kExact, 5);
    EXPECT_EQ(table.find(1), nullptr);
    EXPECT_EQ(table.find(3), nullptr);
    ASSERT_NE(table.find(4), nullptr);
    ASSERT_NE(table.find(5), nullptr);
    table.clear();
    EXPECT_EQ(table.find(5), nullptr);
}

}  // namespace
