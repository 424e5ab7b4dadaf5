#pragma once

#include <cstdint>

#include "persistence/GameTypes.h"
#include "persistence/RuleFamilies.h"

// The player's settings and best times. One exists, owned by the application controller,
// which loads it once; changing a property changes memory only, until SaveData.
class GameInfo {
public:
    // A best time of this value means no time is recorded yet; any real time is smaller.
    static constexpr std::int32_t NO_BEST_TIME = 2147483647;

    // A record holding the first-run values (CurrentMode EASY): the International family on
    // an 8 x 8 board.
    GameInfo() = default;

    // Mode of the game being set up or played; never stored.
    GameModeType CurrentMode() const { return currentMode; }
    void CurrentMode(GameModeType value) { currentMode = value; }
    // Rule family.
    GameRuleType CurrentRule() const { return currentRule; }
    void CurrentRule(GameRuleType value) { currentRule = value; }
    // Board size chosen on the settings screen.
    GameBoardSizeType CurrentBoardSize() const { return currentBoardSize; }
    void CurrentBoardSize(GameBoardSizeType value) { currentBoardSize = value; }
    // How kings move.
    GameKingType CurrentKingType() const { return currentKingType; }
    void CurrentKingType(GameKingType value) { currentKingType = value; }
    // Whether captures are obligatory.
    GameCaptureType CurrentCaptureType() const { return currentCaptureType; }
    void CurrentCaptureType(GameCaptureType value) { currentCaptureType = value; }
    // Side chosen on the settings screen.
    PlayAsType CurrentPlayAsType() const { return currentPlayAsType; }
    void CurrentPlayAsType(PlayAsType value) { currentPlayAsType = value; }
    // Background skin index.
    std::int32_t SkinId() const { return skinId; }
    void SkinId(std::int32_t value) { skinId = value; }
    // Board skin index.
    std::int32_t SkinBoard() const { return skinBoard; }
    void SkinBoard(std::int32_t value) { skinBoard = value; }
    // Piece skin index of the player.
    std::int32_t SkinPlayer() const { return skinPlayer; }
    void SkinPlayer(std::int32_t value) { skinPlayer = value; }
    // Piece skin index of the opponent.
    std::int32_t SkinOpponent() const { return skinOpponent; }
    void SkinOpponent(std::int32_t value) { skinOpponent = value; }
    // 1 = show move hints.
    std::int32_t ShowHint() const { return showHint; }
    void ShowHint(std::int32_t value) { showHint = value; }
    // 1 = kings capture first.
    std::int32_t KingPriority() const { return kingPriority; }
    void KingPriority(std::int32_t value) { kingPriority = value; }
    // Best winning times per computer level, in milliseconds; NO_BEST_TIME when none.
    std::int32_t BestTimeEasy() const { return bestTimeEasy; }
    void BestTimeEasy(std::int32_t value) { bestTimeEasy = value; }
    std::int32_t BestTimeMedium() const { return bestTimeMedium; }
    void BestTimeMedium(std::int32_t value) { bestTimeMedium = value; }
    std::int32_t BestTimeHard() const { return bestTimeHard; }
    void BestTimeHard(std::int32_t value) { bestTimeHard = value; }
    std::int32_t BestTimeExpert() const { return bestTimeExpert; }
    void BestTimeExpert(std::int32_t value) { bestTimeExpert = value; }
    std::int32_t BestTimeMaster() const { return bestTimeMaster; }
    void BestTimeMaster(std::int32_t value) { bestTimeMaster = value; }

    // Reads the sixteen stored properties from the preference store; an absent or
    // unreadable key gives the first-run value. Stored numbers are taken as they are, also
    // outside an enumeration's range. On a first start (none of the record's keys stored) it
    // stores the first-run family's backward captures by men, which live outside the record,
    // unless they are stored already.
    void LoadData();
    // Writes all sixteen stored properties, changed or not, and saves the store to disk.
    void SaveData() const;

private:
    // Calls visit(key, &GameInfo::property) for each stored property, in the order of
    // PrefsKeys::GameInfoKeys: the one list LoadData and SaveData both follow.
    template <typename Visit>
    static void EachStored(Visit&& visit);

    GameModeType currentMode = GameModeType::EASY;
    GameRuleType currentRule = GameRuleType::International;
    GameBoardSizeType currentBoardSize = GameBoardSizeType::Size8x8;
    GameKingType currentKingType = RuleFamilies::kInternational.king;
    GameCaptureType currentCaptureType = RuleFamilies::kInternational.capture;
    PlayAsType currentPlayAsType = PlayAsType::Red;
    std::int32_t skinId = 0;
    std::int32_t skinBoard = 0;
    std::int32_t skinPlayer = 0;
    std::int32_t skinOpponent = 1;
    std::int32_t showHint = 1;
    std::int32_t kingPriority = RuleFamilies::kInternational.kingPriority ? 1 : 0;
    std::int32_t bestTimeEasy = NO_BEST_TIME;
    std::int32_t bestTimeMedium = NO_BEST_TIME;
    std::int32_t bestTimeHard = NO_BEST_TIME;
    std::int32_t bestTimeExpert = NO_BEST_TIME;
    std::int32_t bestTimeMaster = NO_BEST_TIME;
};
