#include "persistence/GameInfo.h"

#include "persistence/PrefsKeys.h"
#include "persistence/TextPrefs.h"

namespace {

template <typename Enum>
Enum loadEnum(const char* key, Enum defaultValue) {
    return static_cast<Enum>(TextPrefs::GetInt(key, static_cast<std::int32_t>(defaultValue)));
}

template <typename Enum>
void saveEnum(const char* key, Enum value) {
    TextPrefs::SetInt(key, static_cast<std::int32_t>(value));
}

}  // namespace

void GameInfo::LoadData() {
    currentPlayAsType = loadEnum(PrefsKeys::kPlayAs, PlayAsType::Red);
    currentBoardSize = loadEnum(PrefsKeys::kBoardSize, GameBoardSizeType::Size8x8);
    currentRule = loadEnum(PrefsKeys::kRule, GameRuleType::International);
    currentCaptureType = loadEnum(PrefsKeys::kCaptureType, GameCaptureType::Mandatory);
    currentKingType = loadEnum(PrefsKeys::kKingType, GameKingType::FlyingKing);
    skinId = TextPrefs::GetInt(PrefsKeys::kSkinId, 0);
    showHint = TextPrefs::GetInt(PrefsKeys::kShowHint, 1);
    kingPriority = TextPrefs::GetInt(PrefsKeys::kKingPriority, 1);
    skinBoard = TextPrefs::GetInt(PrefsKeys::kSkinBoard, 0);
    skinPlayer = TextPrefs::GetInt(PrefsKeys::kSkinPlayer, 0);
    skinOpponent = TextPrefs::GetInt(PrefsKeys::kSkinOpponent, 1);
    bestTimeEasy = TextPrefs::GetInt(PrefsKeys::kBestTimeEasy, NO_BEST_TIME);
    bestTimeMedium = TextPrefs::GetInt(PrefsKeys::kBestTimeMedium, NO_BEST_TIME);
    bestTimeHard = TextPrefs::GetInt(PrefsKeys::kBestTimeHard, NO_BEST_TIME);
    bestTimeExpert = TextPrefs::GetInt(PrefsKeys::kBestTimeExpert, NO_BEST_TIME);
}

void GameInfo::SaveData() const {
    saveEnum(PrefsKeys::kPlayAs, currentPlayAsType);
    saveEnum(PrefsKeys::kBoardSize, currentBoardSize);
    saveEnum(PrefsKeys::kRule, currentRule);
    saveEnum(PrefsKeys::kCaptureType, currentCaptureType);
    saveEnum(PrefsKeys::kKingType, currentKingType);
    TextPrefs::SetInt(PrefsKeys::kSkinId, skinId);
    TextPrefs::SetInt(PrefsKeys::kShowHint, showHint);
    TextPrefs::SetInt(PrefsKeys::kKingPriority, kingPriority);
    TextPrefs::SetInt(PrefsKeys::kSkinBoard, skinBoard);
    TextPrefs::SetInt(PrefsKeys::kSkinPlayer, skinPlayer);
    TextPrefs::SetInt(PrefsKeys::kSkinOpponent, skinOpponent);
    TextPrefs::SetInt(PrefsKeys::kBestTimeEasy, bestTimeEasy);
    TextPrefs::SetInt(PrefsKeys::kBestTimeMedium, bestTimeMedium);
    TextPrefs::SetInt(PrefsKeys::kBestTimeHard, bestTimeHard);
    TextPrefs::SetInt(PrefsKeys::kBestTimeExpert, bestTimeExpert);
    TextPrefs::Save();
}
