/*
 * Pins the three ways a game mode is expressed: its name, its stored number and the computer's
 * level. Names and levels are each converted there and back, and input outside the known modes
 * must give a refusal, -1 or an empty optional rather than a nearby mode.
 */
#include "persistence/GameTypes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(GameInfoTypesTest, ModeNamesGoBothWays) {
    const std::pair<GameModeType, const char*> names[] = {
        {GameModeType::EASY, "EASY"},           {GameModeType::MEDIUM, "MEDIUM"},
        {GameModeType::HARD, "HARD"},           {GameModeType::EXPERT, "EXPERT"},
        {GameModeType::TWOPLAYER, "TWOPLAYER"}, {GameModeType::MASTER, "MASTER"},
    };
    for (const auto& [mode, name] : names) {
        EXPECT_EQ(GameModeTypeName(mode), name);
        EXPECT_EQ(ParseGameModeType(name).value(), mode);
    }
    // A number without a name is shown as its digits, which keeps messages about it readable.
    EXPECT_EQ(GameModeTypeName(static_cast<GameModeType>(7)), "7");
}

TEST(GameInfoTypesTest, OnlyExactModeNamesParse) {
    // Case, blanks and digits all count: "0" is refused although names exist for numbered modes,
    // and so is "Master" beside "MASTER".
    for (const char* text : {"", "easy", " EASY", "EASY ", "0", "Close", "TWO PLAYER", "Master"}) {
        const auto parsed = ParseGameModeType(text);
        ASSERT_FALSE(parsed) << '"' << text << '"';
        EXPECT_EQ(parsed.error().message, "\"" + std::string(text) +
                                              "\" is not a game mode (EASY, MEDIUM, HARD, "
                                              "EXPERT, MASTER or TWOPLAYER)");
    }
}

// The numbers are stored in saved games: every mode keeps its number, Master takes the next
// free one, and the computer's levels run 0 ... 4 without the two players' mode between.
TEST(GameInfoTypesTest, ModeNumbersStayAndLevelsRunWeakestFirst) {
    EXPECT_EQ(static_cast<int>(GameModeType::EXPERT), 3);
    EXPECT_EQ(static_cast<int>(GameModeType::TWOPLAYER), 4);
    EXPECT_EQ(static_cast<int>(GameModeType::MASTER), 5);
    // A level is not the mode's number: MASTER is number 5 but level 4, and TWOPLAYER, number 4,
    // has none. A plain cast would mix the two up.
    const std::pair<GameModeType, int> levels[] = {
        {GameModeType::EASY, 0},
        {GameModeType::MEDIUM, 1},
        {GameModeType::HARD, 2},
        {GameModeType::EXPERT, 3},
        {GameModeType::MASTER, 4},
        {GameModeType::TWOPLAYER, -1},
        {static_cast<GameModeType>(6), -1},
        {static_cast<GameModeType>(-1), -1},
    };
    for (const auto& [mode, level] : levels) {
        EXPECT_EQ(ComputerLevelOf(mode), level) << GameModeTypeName(mode);
        // Only real levels lead back to a mode; -1 is shared by several inputs and so has no
        // single one.
        if (level >= 0) {
            EXPECT_EQ(ModeOfComputerLevel(level), mode);
        }
    }
    // The nearest values on either side of 0 ... 4.
    EXPECT_EQ(ModeOfComputerLevel(5), std::nullopt);
    EXPECT_EQ(ModeOfComputerLevel(-1), std::nullopt);
}

}  // namespace
