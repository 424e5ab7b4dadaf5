#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/Result.h"

// The game's option enumerations, shared by the settings record, the option tables, the
// session and the screens. Each is stored as its number; every 32-bit value is
// representable, because a stored number is loaded without a range check.

// The mode of a game. The numbers are stored (a saved game's `gameMode`), so each keeps its
// value: Master, added after the two players' mode, came next. The first four are also the
// computer's level 0 ... 3; Master is level 4 (ComputerLevelOf).
enum class GameModeType : std::int32_t {
    EASY = 0,
    MEDIUM = 1,
    HARD = 2,
    EXPERT = 3,
    TWOPLAYER = 4,
    MASTER = 5
};

// Every mode against the computer, weakest first: the computer's levels 0 ... 4, and the
// rows of anything listed per level (menus, best times, statistics).
inline constexpr std::array<GameModeType, 5> kAllLevels{GameModeType::EASY, GameModeType::MEDIUM,
                                                        GameModeType::HARD, GameModeType::EXPERT,
                                                        GameModeType::MASTER};

// The computer's level in `mode`, its place in kAllLevels: 0 EASY ... 3 EXPERT, 4 MASTER. A
// saved game's file is named by it (two players' games are never saved, so Master's level 4
// names a file no version has written). -1 for two players or a number of no mode.
int ComputerLevelOf(GameModeType mode);
// The mode of computer level `level` (0 ... 4); none for any other number.
std::optional<GameModeType> ModeOfComputerLevel(int level);

// The rule family chosen on the settings screen.
enum class GameRuleType : std::int32_t { AmericanStandard = 0, International = 1, Custom = 2 };

// The size of the board.
enum class GameBoardSizeType : std::int32_t { Size6x6 = 0, Size8x8 = 1, Size10x10 = 2 };

// How kings move.
enum class GameKingType : std::int32_t { NoFlying = 0, FlyingKing = 1, FlyingKingButStop = 2 };

// Whether a capture must be taken.
enum class GameCaptureType : std::int32_t {
    Mandatory = 0,
    MandatoryChooseAny = 1,
    NotMandatory = 2
};

// The side chosen on the settings screen.
enum class PlayAsType : std::int32_t { Red = 0, Black = 1 };

// The name of a mode as the menus store it under "GameType" and the badge shows it
// ("EASY" ... "TWOPLAYER", "MASTER"); a number outside the enumeration gives its decimal text.
std::string GameModeTypeName(GameModeType mode);
// The mode named exactly (case-sensitive) `name`; an error naming the text for any other.
checkers::Result<GameModeType> ParseGameModeType(std::string_view name);
