#include "persistence/GameInfo.h"

#include <type_traits>

#include "persistence/PrefsKeys.h"
#include "persistence/TextPrefs.h"

template <typename Visit>
void GameInfo::EachStored(Visit&& visit) {
    visit(PrefsKeys::kPlayAs, &GameInfo::currentPlayAsType);
    visit(PrefsKeys::kBoardSize, &GameInfo::currentBoardSize);
    visit(PrefsKeys::kRule, &GameInfo::currentRule);
    visit(PrefsKeys::kCaptureType, &GameInfo::currentCaptureType);
    visit(PrefsKeys::kKingType, &GameInfo::currentKingType);
    visit(PrefsKeys::kSkinId, &GameInfo::skinId);
    visit(PrefsKeys::kShowHint, &GameInfo::showHint);
    visit(PrefsKeys::kKingPriority, &GameInfo::kingPriority);
    visit(PrefsKeys::kSkinBoard, &GameInfo::skinBoard);
    visit(PrefsKeys::kSkinPlayer, &GameInfo::skinPlayer);
    visit(PrefsKeys::kSkinOpponent, &GameInfo::skinOpponent);
    visit(PrefsKeys::kBestTimeEasy, &GameInfo::bestTimeEasy);
    visit(PrefsKeys::kBestTimeMedium, &GameInfo::bestTimeMedium);
    visit(PrefsKeys::kBestTimeHard, &GameInfo::bestTimeHard);
    visit(PrefsKeys::kBestTimeExpert, &GameInfo::bestTimeExpert);
}

void GameInfo::LoadData() {
    // An absent or unreadable key gives the value a new record starts with.
    const GameInfo firstRun;
    EachStored([this, &firstRun](const char* key, auto property) {
        using Value = std::remove_reference_t<decltype(this->*property)>;
        this->*property = static_cast<Value>(
            TextPrefs::GetInt(key, static_cast<std::int32_t>(firstRun.*property)));
    });
}

void GameInfo::SaveData() const {
    EachStored([this](const char* key, auto property) {
        TextPrefs::SetInt(key, static_cast<std::int32_t>(this->*property));
    });
    TextPrefs::Save();
}
