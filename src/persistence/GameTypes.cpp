/*
 * Translates between game modes and their names through one table, searched from the front in both
 * directions, so a mode added there is known to both functions.
 */
#include "persistence/GameTypes.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<GameModeType, std::string_view>, 5> kModeNames{{
    {GameModeType::EASY, "EASY"},
    {GameModeType::MEDIUM, "MEDIUM"},
    {GameModeType::HARD, "HARD"},
    {GameModeType::EXPERT, "EXPERT"},
    {GameModeType::TWOPLAYER, "TWOPLAYER"},
}};

}  // namespace

std::string GameModeTypeName(GameModeType mode) {
    for (const auto& [value, name] : kModeNames) {
        if (value == mode) return std::string(name);
    }
    // A stored mode is not range-checked when loaded, so a number outside the table can arrive
    // here.
    return std::to_string(static_cast<std::int32_t>(mode));
}

checkers::Result<GameModeType> ParseGameModeType(std::string_view name) {
    for (const auto& [value, text] : kModeNames) {
        if (text == name) return value;
    }
    return checkers::fail("\"" + std::string(name) +
                          "\" is not a game mode (EASY, MEDIUM, HARD, EXPERT or TWOPLAYER)");
}
