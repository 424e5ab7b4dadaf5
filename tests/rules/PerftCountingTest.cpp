// The ways of counting perft: the last ply from the list's size (bulk), and captures that
// take the same pieces from and to the same squares counted once (unique), against the
// published tables and against the default count that plays every leaf.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "rules/BoardText.h"
#include "rules/CheckersLogic.h"
#include "rules/Perft.h"
#include "rules/Role.h"
#include "rules/TurnGenerator.h"
#include "rules/TurnList.h"
#include "rules/TurnPlayer.h"
#include "support/RandomPositions.h"
#include "support/RulesText.h"

using namespace Assets::Script;

namespace {

// Sanitizer builds stop two plies short of the deepest figures.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int kShallower = 2;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr int kShallower = 2;
#else
constexpr int kShallower = 0;
#endif
#else
constexpr int kShallower = 0;
#endif

constexpr const char* kEnglish = "captureMandatory";
constexpr const char* kInternational =
    "captureBackward,flyingKing,captureMandatory,captureMandatoryMaxMen";

// The published counts from the start, for depths 1, 2, ...: English draughts (8 x 8), and
// international draughts (10 x 10) with each capture counted once however its pieces are
// taken.
const std::vector<std::uint64_t> kEnglishTable = {7,      49,     302,     1469,     7361,    36768,
                                                  179740, 845931, 3963680, 18391564, 85242128};
const std::vector<std::uint64_t> kInternationalUniqueTable = {
    9, 81, 658, 4265, 27117, 167140, 1049442, 6483961, 41022423};

PerftCounting Counting(bool bulk, bool unique) {
    PerftCounting c;
    c.bulk = bulk;
    c.unique = unique;
    return c;
}

struct TableCase {
    const char* name;
    int n;
    const char* rules;
    PerftCounting counting;
    const std::vector<std::uint64_t>* table;
    int deepest;  // before sanitizer builds take kShallower off
};

void PrintTo(const TableCase& c, std::ostream* os) {
    *os << c.name;
}

// clang-format off
const std::vector<TableCase> kTables = {
    // English captures never repeat one another from the start, so unique changes nothing.
    {"EnglishBulk", 8, kEnglish, Counting(true, false), &kEnglishTable, 11},
    {"EnglishBulkUnique", 8, kEnglish, Counting(true, true), &kEnglishTable, 9},
    {"EnglishUnique", 8, kEnglish, Counting(false, true), &kEnglishTable, 8},
    {"InternationalBulkUnique", 10, kInternational, Counting(true, true),
     &kInternationalUniqueTable, 9},
    {"InternationalUnique", 10, kInternational, Counting(false, true),
     &kInternationalUniqueTable, 7},
};
// clang-format on

class PerftTable : public ::testing::TestWithParam<TableCase> {};

TEST_P(PerftTable, MatchesThePublishedCounts) {
    const TableCase& c = GetParam();
    CheckersLogic logic(c.n, TestSupport::Rules(c.rules));
    const std::string start = BoardText::FormatBoard(logic);
    for (int depth = 1; depth <= c.deepest - kShallower; ++depth) {
        EXPECT_EQ(Perft(logic, Role::Black, depth, c.counting), (*c.table)[depth - 1])
            << "depth " << depth;
    }
    EXPECT_EQ(BoardText::FormatBoard(logic), start);
    EXPECT_EQ(logic.RedPieces(), logic.AllPiecesEachSide());
    EXPECT_EQ(logic.BlackPieces(), logic.AllPiecesEachSide());
}

INSTANTIATE_TEST_SUITE_P(FromTheStart, PerftTable, ::testing::ValuesIn(kTables),
                         [](const ::testing::TestParamInfo<TableCase>& info) {
                             return std::string(info.param.name);
                         });

// Every listed turn counts by default: from the international start, eight plies deep is
// the first depth where two listed captures take the same pieces from and to the same
// squares, and both count.
TEST(PerftCounting, DefaultCountsEveryListedCaptureOfTheInternationalGame) {
    CheckersLogic logic(10, TestSupport::Rules(kInternational));
    for (int depth = 1; depth <= 7; ++depth) {
        EXPECT_EQ(Perft(logic, Role::Black, depth), kInternationalUniqueTable[depth - 1])
            << "depth " << depth;
    }
    if (kShallower == 0) {
        EXPECT_EQ(Perft(logic, Role::Black, 8), 6483971u);
        EXPECT_EQ(Perft(logic, Role::Black, 8, Counting(true, false)), 6483971u);
        EXPECT_EQ(Perft(logic, Role::Black, 9, Counting(true, false)), 41022614u);
    }
}

// A Black man on (2,2) takes the four White men around (2,4) clockwise or the other way
// round and lands where it started: two listed turns, one capture. White's man on (9,9)
// then has one step.
TEST(PerftCounting, UniqueCountsARingCaptureOnce) {
    const char* ring =
        "0000000001/0000000000/0000000000/0000000000/0101000000/0000000000/0101000000/"
        "0020000000/0000000000/0000000000";
    CheckersLogic logic = TestSupport::Game(10, ring, kInternational);
    ASSERT_EQ(logic.GetLegalMoves(Role::Black).size(), 2u);
    EXPECT_EQ(Perft(logic, Role::Black, 1), 2u);
    EXPECT_EQ(Perft(logic, Role::Black, 2), 2u);
    EXPECT_EQ(Perft(logic, Role::Black, 1, Counting(false, true)), 1u);
    EXPECT_EQ(Perft(logic, Role::Black, 2, Counting(false, true)), 1u);
    EXPECT_EQ(Perft(logic, Role::Black, 2, Counting(true, true)), 1u);
    EXPECT_EQ(Perft(logic, Role::Black, 2, Counting(true, false)), 2u);

    // Divide keeps the first of the two and counts it once.
    const auto divided = PerftDivide(logic, Role::Black, 2, Counting(false, true));
    ASSERT_EQ(divided.size(), 1u);
    EXPECT_EQ(divided[0].first, logic.GetLegalMoves(Role::Black)[0]);
    EXPECT_EQ(divided[0].second, 1u);
    EXPECT_EQ(BoardText::FormatBoard(logic), ring);
}

// The same ring on the last ply, where a bulk count reads most positions off the masks: Black
// must take the White man on (8,2); then White's man on (3,7) takes the four Black men around
// (3,5) either way round (the White men on (2,8) and (4,8) keep the Black men from taking it
// first).
TEST(PerftCounting, UniqueCountsARingCaptureOnceOnTheLastPly) {
    const char* ring =
        "0000000000/0010100000/0001000000/0020200000/0000000000/0020200000/0000000000/"
        "0000000010/0000000200/0000000000";
    CheckersLogic logic = TestSupport::Game(10, ring, kInternational);
    ASSERT_EQ(logic.GetLegalMoves(Role::Black).size(), 1u);
    EXPECT_EQ(Perft(logic, Role::Black, 2), 2u);
    EXPECT_EQ(Perft(logic, Role::Black, 2, Counting(true, false)), 2u);
    EXPECT_EQ(Perft(logic, Role::Black, 2, Counting(false, true)), 1u);
    EXPECT_EQ(Perft(logic, Role::Black, 2, Counting(true, true)), 1u);
    EXPECT_EQ(BoardText::FormatBoard(logic), ring);
}

// The count from the game's ordered lists, each turn played and taken back; with `unique`,
// each list without its repeated captures.
std::uint64_t OrderedPerft(CheckersLogic& logic, Role side, int depth, bool unique) {
    if (depth == 0) return 1;
    TurnGenerator generator;
    TurnList turns;
    generator.generate(logic, side, turns);
    if (unique) turns.removeDuplicateCaptures();
    std::uint64_t count = 0;
    TurnUndo undo;
    for (std::size_t i = 0; i < turns.size(); ++i) {
        PlayTurn(logic, turns.delta(i), undo);
        count += OrderedPerft(logic, Opponent(side), depth - 1, unique);
        UndoTurn(logic, undo);
    }
    return count;
}

// Bulk counting changes how the last ply is counted, never the count, and unique drops
// exactly the repeated captures of each list: random king-heavy positions of every size
// under random rules, and under rules where men and short kings capture every way (rings).
TEST(PerftCounting, EveryWayAgreesWithTheOrderedLists) {
    std::mt19937 rng(4711u);
    int repeats = 0;
    for (int i = 0; i < 24; ++i) {
        const int n = i % 3 == 0 ? 6 : (i % 3 == 1 ? 8 : 10);
        const std::string rows = TestSupport::RandomRows(rng, n, {0.35, 0.6});
        const RuleSet rules = i % 4 == 3 ? TestSupport::Rules("captureBackward,captureMandatory")
                                         : TestSupport::RulesFromMask(static_cast<int>(rng() % 64));
        const Role side = i % 2 == 0 ? Role::Black : Role::White;
        CheckersLogic logic = TestSupport::Game(n, rows, rules);
        const std::string where = rows + " rules " + BoardText::FormatRules(rules);
        for (const bool unique : {false, true}) {
            const std::uint64_t expected = OrderedPerft(logic, side, 3, unique);
            EXPECT_EQ(Perft(logic, side, 3, Counting(false, unique)), expected)
                << where << (unique ? " unique" : "");
            EXPECT_EQ(Perft(logic, side, 3, Counting(true, unique)), expected)
                << where << (unique ? " bulk unique" : " bulk");
            if (unique && expected != OrderedPerft(logic, side, 3, false)) ++repeats;
        }
        EXPECT_EQ(BoardText::FormatBoard(logic), rows);
    }
    // Some positions have captures that repeat one another.
    EXPECT_GT(repeats, 0);
}

}  // namespace
