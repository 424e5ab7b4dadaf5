#pragma once

#include <array>

// Every preference key the game uses, named letter for letter after the key. The comment
// of each group says how its keys are stored; the value read when a key is absent is given
// where it is not 0.
namespace PrefsKeys {

// The settings record's keys: decimal text, written and read through TextPrefs.
inline constexpr const char kPlayAs[] = "kPlayAs";
inline constexpr const char kBoardSize[] = "kBoardSize";  // absent: 1
inline constexpr const char kRule[] = "kRule";            // absent: 1
inline constexpr const char kCaptureType[] = "kCaptureType";
inline constexpr const char kKingType[] = "kKingType";  // absent: 1
inline constexpr const char kSkinId[] = "kSkinId";
inline constexpr const char kShowHint[] = "kShowHint";  // absent: 1
inline constexpr const char kKingPriority[] = "kKingPriority";
inline constexpr const char kSkinBoard[] = "kSkinBoard";
inline constexpr const char kSkinPlayer[] = "kSkinPlayer";
inline constexpr const char kSkinOpponent[] = "kSkinOpponent";      // absent: 1
inline constexpr const char kBestTimeEasy[] = "kBestTimeEasy";      // absent: 2147483647
inline constexpr const char kBestTimeMedium[] = "kBestTimeMedium";  // absent: 2147483647
inline constexpr const char kBestTimeHard[] = "kBestTimeHard";      // absent: 2147483647
inline constexpr const char kBestTimeExpert[] = "kBestTimeExpert";  // absent: 2147483647
inline constexpr const char kBestTimeMaster[] = "kBestTimeMaster";  // absent: 2147483647

// The settings record's keys in the order GameInfo loads and saves them.
inline constexpr std::array<const char*, 16> GameInfoKeys{
    kPlayAs,         kBoardSize,    kRule,           kCaptureType,    kKingType,     kSkinId,
    kShowHint,       kKingPriority, kSkinBoard,      kSkinPlayer,     kSkinOpponent, kBestTimeEasy,
    kBestTimeMedium, kBestTimeHard, kBestTimeExpert, kBestTimeMaster,
};

// Screen keys: the store's own integers. Distinct from the record's keys even where the
// words are alike ("showHint" is not "kShowHint").
inline constexpr const char Mute[] = "Mute";                  // 1 = all sound muted
inline constexpr const char sound[] = "sound";                // sound toggle; 1 = muted
inline constexpr const char showHint[] = "showHint";          // hint toggle
inline constexpr const char kingPriority[] = "kingPriority";  // king-priority toggle
inline constexpr const char menCapture[] = "menCapture";      // men toggle = CaptureBackward
inline constexpr const char playAsDrop[] = "playAsDrop";      // play-as list index
inline constexpr const char RuleDrop[] = "RuleDrop";          // rule list index
inline constexpr const char captureDrop[] = "captureDrop";    // capture list index
inline constexpr const char kingDrop[] = "kingDrop";          // king list index
inline constexpr const char Bg[] = "Bg";                      // gameplay background picture
inline constexpr const char Board[] = "Board";                // gameplay board picture
inline constexpr const char ContinuedBtn[] = "ContinuedBtn";  // 1 = menu shows continue
inline constexpr const char FirstTime[] = "FirstTime";        // 1 once the menu has run
inline constexpr const char winCounter[] = "winCounter";      // won games shown so far

// Switches of the settings screen with the store's own integers, 1 = on (absent: 1).
inline constexpr const char showWhyNot[] = "showWhyNot";      // say why a press is refused
inline constexpr const char showLastMove[] = "showLastMove";  // mark the last turn played
// A switch of the settings screen with the store's own integer, 1 = on (absent: 0): flat
// black-and-white board squares in place of the skin.
inline constexpr const char highContrastBoard[] = "highContrastBoard";
// Screen keys stored as integers and read as booleans through PrefsExtra (1 = true).
// Men capture backwards: the rule the game plays; "menCapture" is written alongside it.
inline constexpr const char CaptureBackward[] = "CaptureBackward";
inline constexpr const char Continued[] = "Continued";  // next game continues the saved one

// Screen keys: the store's own strings (absent: the empty string).
inline constexpr const char GameType[] = "GameType";  // GameModeType name of the next game
inline constexpr const char Mode[] = "Mode";          // last menu command handled; nothing reads it
// Where the statistics count the game record from since they were last reset:
// GameStatistics::Mark as text; absent, they count the whole record.
inline constexpr const char statisticsFrom[] = "statisticsFrom";
// The language the game speaks: a code of checkers::kLanguages ("ru", "pt_BR"); absent or
// empty: the system's language.
inline constexpr const char language[] = "language";

}  // namespace PrefsKeys
