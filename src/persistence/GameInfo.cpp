#include "persistence/GameInfo.h"

#include <algorithm>
#include <type_traits>

#include "persistence/PrefsKeys.h"
#include "persistence/RuleFamilies.h"
#include "persistence/TextPrefs.h"
#include "platform/objects/World.h"
#include "platform/store/PreferenceStore.h"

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
    visit(PrefsKeys::kBestTimeMaster, &GameInfo::bestTimeMaster);
}

void GameInfo::LoadData() {
    platform::PreferenceStore& store = platform::World::current().prefs();
    const bool firstStart =
        std::none_of(PrefsKeys::GameInfoKeys.begin(), PrefsKeys::GameInfoKeys.end(),
                     [&store](const char* key) { return store.hasKey(key); });
    // An absent or unreadable key gives the value a new record starts with.
    const GameInfo firstRun;
    EachStored([this, &store, &firstRun](const char* key, auto property) {
        using Value = std::remove_reference_t<decltype(this->*property)>;
        this->*property = static_cast<Value>(
            TextPrefs::GetInt(store, key, static_cast<std::int32_t>(firstRun.*property)));
    });
    // The first-run record is the International family, whose men capture backward. That
    // switch is kept outside the record and reads as off while absent, as it must for a
    // player with a stored record who never set it (they have played without); so a first
    // start stores it now, before anything saves the record.
    if (firstStart && !store.hasKey(PrefsKeys::CaptureBackward))
        RuleFamilies::SetBackwardCapture(store, RuleFamilies::kInternational.menCaptureBackward);
}

void GameInfo::SaveData() const {
    EachStored([this](const char* key, auto property) {
        TextPrefs::SetInt(key, static_cast<std::int32_t>(this->*property));
    });
    TextPrefs::Save();
}
