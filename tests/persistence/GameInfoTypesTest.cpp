/*
 * Checks that game mode names convert to enum values and back, with exact spelling the only
 * accepted input and an error that quotes the rejected text.
 */
#include "persistence/GameTypes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(GameInfoTypesTest, ModeNamesGoBothWays) {
    const std::pair<GameModeType, const char*> names[] = {
        {GameModeType::EASY, "EASY"},           {GameModeType::MEDIUM, "MEDIUM"},
        {GameModeType::HARD, "HARD"},           {GameModeType::EXPERT, "EXPERT"},
        {GameModeType::TWOPLAYER, "TWOPLAYER"},
    };
    for (const auto& [mode, name] : names) {
        EXPECT_EQ(GameModeTypeName(mode), name);
        EXPECT_EQ(ParseGameModeType(name).value(), mode);
    }
    // With no name for 7, the result is the number in digits.
    EXPECT_EQ(GameModeTypeName(static_cast<GameModeType>(7)), "7");
}

TEST(GameInfoTypesTest, OnlyExactModeNamesParse) {
    // Digits are refused too, so a mode's number cannot stand in for its name.
    for (const char* text : {"", "easy", " EASY", "EASY ", "0", "Close", "TWO PLAYER"}) {
        const auto parsed = ParseGameModeType(text);
        ASSERT_FALSE(parsed) << '"' << text << '"';
        EXPECT_EQ(parsed.error().message, "\"" + std::string(text) +
                                              "\" is not a game mode (EASY, MEDIUM, HARD, "
                                              "EXPERT or TWOPLAYER)");
    }
}

}  // namespace
