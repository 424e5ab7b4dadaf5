// Positions typed on the command line must be ones a game can reach: no side with more
// pieces than it starts with, no man on the row where it would have been crowned.

#include <gtest/gtest.h>

#include <string>

#include "rules/BoardText.h"

namespace {

using Assets::Script::RuleSet;
namespace BoardText = Assets::Script::BoardText;

TEST(BoardTextPossible, ReachablePositionsAreReadAsTheyAre) {
    struct Case {
        int n;
        const char* rows;
    };
    const Case cases[] = {
        // Kings may stand on any dark square, the crowning rows included.
        {6, "040400/000000/000000/000000/000000/300030"},
        // Men anywhere short of their crowning row: Black men on y = 4, White men on y = 1.
        {6, "000000/202020/000000/000000/010101/000000"},
        // As many pieces as a side starts with, men and kings together: 6 on 6x6.
        {6, "040404/202020/000000/000000/010101/303030"},
    };
    for (const Case& c : cases) {
        const auto strict = BoardText::ParsePossibleBoard(c.n, c.rows, RuleSet{});
        ASSERT_TRUE(strict) << c.rows << ": " << strict.error().message;
        EXPECT_EQ(BoardText::FormatBoard(*strict), c.rows);
        EXPECT_EQ(strict->redCount, BoardText::ParseBoard(c.n, c.rows, RuleSet{})->redCount);
    }
    // Every starting position is one.
    for (int n : {6, 8, 10}) {
        const Assets::Script::CheckersLogic start(n, RuleSet{});
        EXPECT_TRUE(BoardText::ParsePossibleBoard(n, BoardText::FormatBoard(start), RuleSet{}))
            << n;
    }
}

TEST(BoardTextPossible, ImpossiblePositionsNameTheSquare) {
    struct Case {
        int n;
        const char* rows;
        const char* message;
    };
    const Case cases[] = {
        {6, "020000/000000/000000/000000/000000/000000",
         "board square 1,5 holds a Black man (2) on the top row"},
        {6, "000000/000000/000000/000000/000000/000010",
         "board square 4,0 holds a White man (1) on the bottom row"},
        // Seven Black pieces on 6x6: the seventh met, reading from the top row, is named.
        {6, "040404/000000/000000/000000/020202/200000",
         "board square 0,0 holds one Black piece too many: a side has at most 6 men and kings "
         "on a 6x6 board"},
        {10,
         "0101010101/1010101010/0101010101/1010101010/0300000000/0000000000/0000000000/"
         "0000000000/0000000000/0000000000",
         "board square 1,5 holds one White piece too many: a side has at most 20 men and kings "
         "on a 10x10 board"},
    };
    for (const Case& c : cases) {
        // The lenient reading (tests, tools) takes them; the strict one does not.
        EXPECT_TRUE(BoardText::ParseBoard(c.n, c.rows, RuleSet{})) << c.rows;
        const auto strict = BoardText::ParsePossibleBoard(c.n, c.rows, RuleSet{});
        ASSERT_FALSE(strict) << c.rows;
        EXPECT_EQ(strict.error().message.rfind(c.message, 0), 0u) << strict.error().message;
    }
    // What the lenient reading refuses, the strict one refuses the same way.
    const auto bad = BoardText::ParsePossibleBoard(6, "0/0", RuleSet{});
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().message, BoardText::ParseBoard(6, "0/0", RuleSet{}).error().message);
}

}  // namespace
