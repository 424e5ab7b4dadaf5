/*
 * Translates game modes to and from text names and computer level numbers, each pair of functions
 * sharing one table so both directions agree.
 */
#include "persistence/GameTypes.h"

#include <array>
#include <cstddef>
#include <utility>

namespace {

// GameStatistics matches these names inside the players' tags, so renaming one leaves games
// already recorded uncounted.
constexpr std::array<std::pair<GameModeType, std::string_view>, 6> kModeNames{{
    {GameModeType::EASY, "EASY"},
    {GameModeType::MEDIUM, "MEDIUM"},
    {GameModeType::HARD, "HARD"},
    {GameModeType::EXPERT, "EXPERT"},
    {GameModeType::TWOPLAYER, "TWOPLAYER"},
    {GameModeType::MASTER, "MASTER"},
}};

}  // namespace

std::string GameModeTypeName(GameModeType mode) {
    for (const auto& [value, name] : kModeNames) {
        if (value == mode) return std::string(name);
    }
    // A mode missing from the table yields its number, which ParseGameModeType rejects.
    return std::to_string(static_cast<std::int32_t>(mode));
}

checkers::Result<GameModeType> ParseGameModeType(std::string_view name) {
    for (const auto& [value, text] : kModeNames) {
        if (text == name) return value;
    }
    return checkers::fail(
        "\"" + std::string(name) +
        "\" is not a game mode (EASY, MEDIUM, HARD, EXPERT, MASTER or TWOPLAYER)");
}

int ComputerLevelOf(GameModeType mode) {
    // The level is the position in kAllLevels, not the enum value: MASTER is mode 5 but level 4.
    for (std::size_t level = 0; level < kAllLevels.size(); ++level) {
        if (kAllLevels[level] == mode) return static_cast<int>(level);
    }
    return -1;
}

std::optional<GameModeType> ModeOfComputerLevel(int level) {
    // The -1 of ComputerLevelOf ends here as nullopt.
    if (level < 0 || level >= static_cast<int>(kAllLevels.size())) return std::nullopt;
    return kAllLevels[static_cast<std::size_t>(level)];
}
