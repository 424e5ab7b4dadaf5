#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/Result.h"

// The game's option enumerations, shared by the settings record, the option tables, the
// session and the screens. Each is stored as its number; every 32-bit value is
// representable, because a stored number is loaded without a range check.

// The mode of a game; the first four values are also the computer's level 0 ... 3.
enum class GameModeType : std::int32_t {
    EASY = 0,
    MEDIUM = 1,
    HARD = 2,
    EXPERT = 3,
    TWOPLAYER = 4
};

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
// ("EASY" ... "TWOPLAYER"); a number outside the enumeration gives its decimal text.
std::string GameModeTypeName(GameModeType mode);
// The mode named exactly (case-sensitive) `name`; an error naming the text for any other.
checkers::Result<GameModeType> ParseGameModeType(std::string_view name);
