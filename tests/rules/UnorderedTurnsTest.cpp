// The unordered lists (generateUnordered, and generateAndPlay at the last ply of perft)
// against the game's ordered list: the same turns, each as often, with the same steps,
// piece, crown and captured squares, on random games and random positions of every size
// under many rule sets; and generateAndPlay leaves the position as it found it. Counting two
// turns deep (countTwoPlies, the last two plies of perft), in every way of counting, against
// the ordered lists of each position it reaches.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "rules/BoardText.h"
#include "rules/CheckersLogic.h"
#include "rules/Role.h"
#include "rules/TurnGenerator.h"
#include "rules/TurnList.h"
#include "rules/TurnPlayer.h"
#include "support/RandomPositions.h"
#include "support/RulesText.h"

using namespace Assets::Script;

namespace {

// One turn as everything that plays it sees it: each step, the piece and crown, where it
// ends and what it takes.
using TurnKey = std::tuple<std::vector<std::array<int, 4>>, int, int, int, std::uint64_t>;

std::vector<TurnKey> SortedKeys(const TurnList& list) {
    std::vector<TurnKey> keys;
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::vector<std::array<int, 4>> steps;
        for (const Step& s : list[i]) steps.push_back({s.from, s.over, s.to, s.dir});
        const TurnDelta& t = list.delta(i);
        keys.emplace_back(std::move(steps), t.piece, t.length, t.to, t.captured);
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

// The rule sets compared: the named games, and the flags that change generation alone and
// together (flying kings, landing right behind, king priority, optional and longest
// capture).
const std::vector<const char*> kRuleSets = {
    "captureMandatory",
    "captureBackward,flyingKing,captureMandatory,captureMandatoryMaxMen",
    "captureBackward,flyingKing,kingCapturePriority,captureMandatory",
    "captureBackward,captureMandatory,captureMandatoryMaxMen",
    "flyingKing,flyingKingStopAfterCapture,captureMandatory",
    "captureBackward,flyingKing,kingCapturePriority",
    "kingCapturePriority",
    "none",
    "captureMandatoryMaxMen",
    "captureBackward,flyingKing,flyingKingStopAfterCapture,captureMandatoryMaxMen",
};

// A position with its piece counts.
std::string PositionText(const CheckersPosition& logic) {
    return BoardText::FormatBoard(logic) + " " + std::to_string(logic.RedPieces()) + " " +
           std::to_string(logic.BlackPieces());
}

struct Tally {
    int positions = 0;
    int captures = 0;   // positions whose list holds a capture
    int sequences = 0;  // positions whose list holds a turn of two or more steps
};

// Compares the three lists of `side` in `logic`, and the positions the counting plays;
// returns false after a failure.
bool SameTurns(TurnGenerator& generator, CheckersLogic& logic, Role side, Tally& tally) {
    TurnList ordered;
    TurnList unordered;
    TurnList played;
    generator.generate(logic, side, ordered);
    generator.generateUnordered(logic, side, unordered);
    const std::string before = BoardText::FormatBoard(logic);
    const int red = logic.RedPieces();
    const int black = logic.BlackPieces();
    const std::uint64_t count = generator.generateAndPlay(logic, side, played);
    const std::string where = "board " + std::to_string(logic.BoardSize()) + " \"" + before +
                              "\" rules \"" + BoardText::FormatRules(logic.Rules()) + "\" side " +
                              std::to_string(static_cast<int>(side));
    const std::vector<TurnKey> expected = SortedKeys(ordered);
    EXPECT_EQ(SortedKeys(unordered), expected) << "generateUnordered, " << where;
    EXPECT_EQ(SortedKeys(played), expected) << "generateAndPlay, " << where;
    EXPECT_EQ(count, ordered.size()) << where;
    EXPECT_EQ(BoardText::FormatBoard(logic), before) << "position not restored, " << where;
    EXPECT_EQ(logic.RedPieces(), red) << where;
    EXPECT_EQ(logic.BlackPieces(), black) << where;
    // Each position the counting plays is the position one of the game's turns reaches.
    std::vector<std::string> reached;
    TurnList visited;
    generator.generateAndVisit(logic, side, visited, [&reached](const CheckersPosition& board) {
        reached.push_back(PositionText(board));
    });
    std::vector<std::string> expectedReached;
    TurnUndo undo;
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        PlayTurn(logic, ordered.delta(i), undo);
        expectedReached.push_back(PositionText(logic));
        UndoTurn(logic, undo);
    }
    std::sort(reached.begin(), reached.end());
    std::sort(expectedReached.begin(), expectedReached.end());
    EXPECT_EQ(reached, expectedReached) << "positions played, " << where;
    EXPECT_EQ(SortedKeys(visited), expected) << "generateAndVisit, " << where;
    EXPECT_EQ(BoardText::FormatBoard(logic), before) << "position not restored, " << where;
    ++tally.positions;
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        if (ordered.delta(i).captured != 0) {
            ++tally.captures;
            break;
        }
    }
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        if (ordered.delta(i).length >= 2) {
            ++tally.sequences;
            break;
        }
    }
    return !::testing::Test::HasFailure();
}

// A turn as a count with unique tells it from another: where it starts and ends, what it
// takes, and the piece; the order of its steps left out.
using CaptureKey = std::tuple<int, int, std::uint64_t, int>;

std::vector<CaptureKey> SortedCaptureKeys(const TurnList& list) {
    std::vector<CaptureKey> keys;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const TurnDelta& t = list.delta(i);
        keys.emplace_back(t.from(), t.to, t.captured, t.piece);
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

struct TwoPlyTally {
    int repeats = 0;  // positions where unique counts fewer turns two plies deep
};

// Counts two turns deep from `logic` with countTwoPlies, in each way of counting, and from
// the ordered lists (each turn of `side` played, the other side's turns counted; with unique,
// both lists without their repeated captures); returns false after a failure.
bool SameTwoPlyCount(TurnGenerator& generator, TurnGenerator& next, CheckersLogic& logic, Role side,
                     TwoPlyTally* tally = nullptr) {
    const std::string before = BoardText::FormatBoard(logic);
    const int red = logic.RedPieces();
    const int black = logic.BlackPieces();
    const std::string where = "board " + std::to_string(logic.BoardSize()) + " \"" + before +
                              "\" rules \"" + BoardText::FormatRules(logic.Rules()) + "\" side " +
                              std::to_string(static_cast<int>(side));
    std::uint64_t every = 0;
    for (const bool unique : {false, true}) {
        TurnList ordered;
        generator.generate(logic, side, ordered);
        if (unique) ordered.removeDuplicateCaptures();
        std::uint64_t expected = 0;
        TurnList replies;
        TurnUndo undo;
        for (std::size_t i = 0; i < ordered.size(); ++i) {
            PlayTurn(logic, ordered.delta(i), undo);
            generator.generate(logic, Opponent(side), replies);
            if (unique) replies.removeDuplicateCaptures();
            expected += replies.size();
            UndoTurn(logic, undo);
        }
        if (!unique) every = expected;
        if (unique && expected != every && tally != nullptr) ++tally->repeats;
        for (const bool bulk : {false, true}) {
            TurnCounting counting;
            counting.bulk = bulk;
            counting.unique = unique;
            const std::string how =
                std::string(bulk ? "bulk" : "every leaf") + (unique ? ", unique, " : ", ") + where;
            TurnList listed;
            TurnList nextListed;
            const std::uint64_t count =
                generator.countTwoPlies(logic, side, listed, next, nextListed, counting);
            EXPECT_EQ(count, expected) << how;
            if (unique) {
                EXPECT_EQ(SortedCaptureKeys(listed), SortedCaptureKeys(ordered))
                    << "countTwoPlies list, " << how;
            } else {
                EXPECT_EQ(SortedKeys(listed), SortedKeys(ordered)) << "countTwoPlies list, " << how;
            }
            EXPECT_EQ(BoardText::FormatBoard(logic), before) << "position not restored, " << how;
            EXPECT_EQ(logic.RedPieces(), red) << how;
            EXPECT_EQ(logic.BlackPieces(), black) << how;
        }
    }
    return !::testing::Test::HasFailure();
}

}  // namespace

// Random games from the start: every position of each game, both sides' lists.
TEST(UnorderedTurns, SameTurnsAsTheGameOnRandomGames) {
    std::mt19937 rng(20261224);
    Tally tally;
    for (const int n : {6, 8, 10}) {
        for (const char* rules : kRuleSets) {
            TurnGenerator generator;
            TurnGenerator next;
            for (int game = 0; game < 6; ++game) {
                CheckersLogic logic(n, TestSupport::Rules(rules));
                Role side = Role::Black;
                for (int turn = 0; turn < 150; ++turn) {
                    ASSERT_TRUE(SameTurns(generator, logic, side, tally));
                    ASSERT_TRUE(SameTurns(generator, logic, Opponent(side), tally));
                    ASSERT_TRUE(SameTwoPlyCount(generator, next, logic, side));
                    const std::vector<Turn> legal = logic.GetLegalMoves(side);
                    if (legal.empty()) break;
                    logic.MakeMoveSeq(legal[std::uniform_int_distribution<std::size_t>(
                        0, legal.size() - 1)(rng)]);
                    side = Opponent(side);
                }
            }
        }
    }
    // The games reached captures and sequences, not only quiet moves.
    EXPECT_GT(tally.captures, tally.positions / 20);
    EXPECT_GT(tally.sequences, 100);
}

// Random positions, sparse to crowded, men only to mostly kings: long flying captures,
// branching sequences, loops.
TEST(UnorderedTurns, SameTurnsAsTheGameOnRandomPositions) {
    const std::array<TestSupport::RandomPositionShape, 4> shapes = {{
        {0.30, 0.0},
        {0.45, 0.1},
        {0.45, 0.8},
        {0.60, 0.9},
    }};
    std::mt19937 rng(1224);
    Tally tally;
    TwoPlyTally twoPlies;
    for (const int n : {6, 8, 10}) {
        for (const char* rules : kRuleSets) {
            TurnGenerator generator;
            TurnGenerator next;
            for (const auto& shape : shapes) {
                for (int i = 0; i < 40; ++i) {
                    CheckersLogic logic =
                        TestSupport::RandomPosition(rng, n, TestSupport::Rules(rules), shape);
                    ASSERT_TRUE(SameTurns(generator, logic, Role::Black, tally));
                    ASSERT_TRUE(SameTurns(generator, logic, Role::White, tally));
                    ASSERT_TRUE(SameTwoPlyCount(generator, next, logic, Role::Black, &twoPlies));
                    ASSERT_TRUE(SameTwoPlyCount(generator, next, logic, Role::White, &twoPlies));
                }
            }
        }
    }
    EXPECT_GT(tally.sequences, tally.positions / 10);
    // Captures that take the same pieces in another order turned up, for unique to drop.
    EXPECT_GT(twoPlies.repeats, 0) << twoPlies.repeats;
}

// A side that is not a side has no turns, in either list.
TEST(UnorderedTurns, NoSideNoTurns) {
    CheckersLogic logic(8, TestSupport::Rules("captureMandatory"));
    TurnGenerator generator;
    TurnList list;
    generator.generateUnordered(logic, Role::NONE, list);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(generator.generateAndPlay(logic, Role::KING_RED, list), 0u);
    EXPECT_TRUE(list.empty());
    TurnGenerator next;
    TurnList nextList;
    EXPECT_EQ(generator.countTwoPlies(logic, Role::NONE, list, next, nextList), 0u);
    EXPECT_TRUE(list.empty());
}
