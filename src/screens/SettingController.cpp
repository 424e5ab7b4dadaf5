#include "screens/SettingController.h"

#include <string>
#include <vector>

#include "base/Translation.h"
#include "persistence/DataConst.h"
#include "persistence/GameInfo.h"
#include "persistence/PrefsExtra.h"
#include "persistence/PrefsKeys.h"
#include "persistence/RuleFamilies.h"
#include "persistence/SettingsRules.h"
#include "persistence/StageManager.h"
#include "platform/objects/Scene.h"
#include "platform/objects/SceneDirector.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/services/Services.h"
#include "platform/services/WebPageOpener.h"
#include "platform/store/PreferenceStore.h"
#include "platform/time/Tween.h"
#include "platform/ui/UiDropDown.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiScrollView.h"
#include "platform/ui/UiToggle.h"
#include "screens/PrivacyPage.h"
#include "screens/StatisticsPage.h"
#include "session/GameManager.h"
#include "session/GamePlayController.h"
#include "shell/GameController.h"
#include "shell/IMessageEventPauseGamePlay.h"
#include "shell/MessageEventMgr.h"
#include "shell/ScenceName.h"
#include "shell/SoundController.h"
#include "ui_util/ExtensionMethods.h"
#include "ui_util/NoticeLine.h"

using platform::Handle;
using platform::SceneObject;
using platform::UiDropDown;
using platform::UiToggle;

// What the board and background picture windows share: the window, its panel, its items,
// the marker, the scroll view, which of the two choices it makes, and the running tweens of
// the panel and of the list's slide.
struct SettingController::PictureWindow {
    SceneObject* window = nullptr;
    SceneObject* popup = nullptr;
    const std::vector<Handle<SceneObject>>* items = nullptr;
    SceneObject* marker = nullptr;
    platform::UiScrollView* scroll = nullptr;
    bool isBoard = false;
    platform::TweenHandle* panelTween = nullptr;
    platform::TweenHandle* slideTween = nullptr;

    SceneObject* item(int index) const {
        if (items == nullptr || index < 0 || index >= static_cast<int>(items->size()))
            return nullptr;
        return (*items)[static_cast<std::size_t>(index)].get();
    }
};

namespace {

// The options of a list: the table's labels in index order, so position i is index i.
std::vector<std::string> labelsOf(const DataConst::Values& table) {
    std::vector<std::string> labels;
    labels.reserve(table.size());
    for (const auto& [index, label] : table) labels.push_back(label);
    return labels;
}

void fill(UiDropDown* list, const DataConst::Values& table, int index) {
    if (list == nullptr) return;
    list->setOptions(labelsOf(table));
    list->setValueQuietly(index);
}

std::string shown(const Handle<UiDropDown>& list) {
    return list ? list->shownOption() : std::string();
}

int valueOf(const Handle<UiDropDown>& list) {
    return list ? list->value() : 0;
}

bool isOn(const Handle<UiToggle>& toggle) {
    return toggle && toggle->isOn();
}

// Puts the selection marker on `item`: it becomes the item's child, at its place.
void placeMarker(SceneObject* marker, SceneObject* item) {
    if (marker == nullptr || item == nullptr) return;
    ExtensionMethods::AddChild(*item, *marker);
}

}  // namespace

SettingController::~SettingController() {
    if (registered_) EndListenMessage();
}

void SettingController::beforeFirstFrame() {
    StartListenMessage();
    registered_ = true;
    initValues();
    loadSettings();
}

void SettingController::whenDestroyed() {
    // The bus does not own its listeners: the screen leaves it as it goes.
    if (registered_) EndListenMessage();
    registered_ = false;
}

void SettingController::playClick() {
    if (SoundController* s = SoundController::Instance()) s->ClickPlaySound();
}

GameRuleType SettingController::RuleFamilyOf(GameCaptureType capture, GameKingType king,
                                             bool kingPriorityOn, bool menCaptureOn) {
    return RuleFamilies::FamilyOf({capture, king, kingPriorityOn, menCaptureOn});
}

void SettingController::initValues() {
    platform::PreferenceStore& prefs = world().prefs();
    GameInfo& info = app->MyGameInfo();
    const DataConst& tables = DataConst::Instance();
    // A screen key that was never written stands for the record's value.
    auto stored = [&prefs](const char* key, int fallback) {
        return prefs.hasInt(key) ? prefs.getInt(key) : fallback;
    };
    const int playAs = stored(PrefsKeys::playAsDrop, static_cast<int>(info.CurrentPlayAsType()));
    // The rule controls show the rules the game is played by, whatever their screen keys
    // say (a visit left through another screen keeps the keys but not the record): the
    // record's options, the backward-capture switch the game reads, and the family they
    // make.
    const RuleFamilies::Options played = RuleFamilies::OptionsOf(info, prefs);
    const int capture = static_cast<int>(played.capture);
    const int king = static_cast<int>(played.king);
    const bool priorityOn = played.kingPriority;
    const bool menOn = played.menCaptureBackward;
    const int rule = static_cast<int>(RuleFamilies::FamilyOf(played));
    const bool hintOn = stored(PrefsKeys::showHint, info.ShowHint()) == 1;
    const bool mutedNow = SoundController::IsMute();
    const bool soundOn = stored(PrefsKeys::sound, mutedNow ? 1 : 0) == 1;
    // The switches of our own have no field in the record: absent, each is at its default.
    const bool whyNotOn = prefs.getInt(PrefsKeys::showWhyNot, 1) == 1;
    const bool lastMoveOn = prefs.getInt(PrefsKeys::showLastMove, 1) == 1;
    const bool contrastOn = prefs.getInt(PrefsKeys::highContrastBoard, 0) == 1;

    // Each list is filled and set before its handler is attached, so opening runs none.
    const Handle<SettingController> self(this);
    fill(playAsDrop.get(), tables.PlayasValues(), playAs);
    if (playAsDrop)
        playAsDrop->onValueChanged().addListener([self](int) {
            if (self) self->OnPlayAsValueChange();
        });
    fill(ruleDrop.get(), tables.RuleValues(), rule);
    attachRuleHandler();
    fill(captureDrop.get(), tables.CaptureValues(), capture);
    if (captureDrop)
        captureDrop->onValueChanged().addListener([self](int) {
            if (self) self->OnCaptureValueChange();
        });
    fill(kingDrop.get(), tables.KingValues(), king);
    if (kingDrop)
        kingDrop->onValueChanged().addListener([self](int) {
            if (self) self->OnKingValueChange();
        });
    if (kingPriority) {
        kingPriority->setIsOnQuietly(priorityOn);
        kingPriority->onValueChanged().addListener([self](bool) {
            if (self) self->onKingCapturePriorityToggle();
        });
    }
    if (menCapture) menCapture->setIsOnQuietly(menOn);
    if (showHint) showHint->setIsOnQuietly(hintOn);
    if (sound) sound->setIsOnQuietly(soundOn);
    if (SoundController* s = SoundController::Instance()) s->_isMute = soundOn;
    if (showWhyNot) showWhyNot->setIsOnQuietly(whyNotOn);
    if (showLastMove) showLastMove->setIsOnQuietly(lastMoveOn);
    if (highContrastBoard) highContrastBoard->setIsOnQuietly(contrastOn);

    // The board size and the skin lists open on the record's values, so that opening and
    // closing the screen changes nothing; the board skin list on the board the game shows.
    if (boardSizeDrop) boardSizeDrop->setValueQuietly(static_cast<int>(info.CurrentBoardSize()));
    if (skinBoardDrop) skinBoardDrop->setValueQuietly(app->CurrentBoardIndex());
    if (skinPlayerDrop) skinPlayerDrop->setValueQuietly(info.SkinPlayer());
    if (skinEnemyDrop) skinEnemyDrop->setValueQuietly(info.SkinOpponent());
    if (languageDrop) {
        const std::string chosen = world().prefs().getString(PrefsKeys::language);
        int index = 0;
        for (std::size_t i = 0; i < checkers::kLanguages.size(); ++i)
            if (chosen == checkers::kLanguages[i].code) index = static_cast<int>(i) + 1;
        languageDrop->setValueQuietly(index);
    }

    // The background handed on when the screen closes is the one in use until another is
    // picked.
    skinIndex = app->CurrentBackgroundIndex();
    // Only a board size changed on this visit restarts the game below.
    shouldRestartGame = false;
}

void SettingController::loadSettings() {
    // Over the main menu there is no game for the switch to act on.
    const bool overGame = world().scenes().activeScene().name() == kGameSceneName;
    SceneObject* row = BackwardRow.get();
    if (row == nullptr && BackwardSwitcher) row = &BackwardSwitcher->object();
    if (row != nullptr) row->setActive(overGame);
    if (!overGame || !BackwardSwitcher) return;
    BackwardSwitcher->setPicture(OnOff[RuleFamilies::BackwardCapture(world().prefs()) ? 0 : 1]);
}

void SettingController::attachRuleHandler() {
    if (!ruleDrop) return;
    const Handle<SettingController> self(this);
    ruleDrop->onValueChanged().addListener([self](int) {
        if (self) self->OnRuleValueChange();
    });
}

void SettingController::OnPlayAsValueChange() {
    playClick();
    world().prefs().setInt(PrefsKeys::playAsDrop, valueOf(playAsDrop));
}

void SettingController::OnBoardSizeValueChange() {
    playClick();
}

void SettingController::OnRuleValueChange() {
    playClick();
    // The options' own handlers click as they change; their validation waits until the
    // preset is set, which names its own family. Custom Rules changes nothing.
    isRuleSelect = true;
    const int family = valueOf(ruleDrop);
    if (const auto preset = RuleFamilies::PresetOf(static_cast<GameRuleType>(family))) {
        platform::PreferenceStore& prefs = world().prefs();
        prefs.setInt(PrefsKeys::RuleDrop, family);
        if (captureDrop) captureDrop->setValue(static_cast<int>(preset->capture));
        if (kingDrop) kingDrop->setValue(static_cast<int>(preset->king));
        if (kingPriority) kingPriority->setIsOn(preset->kingPriority);
        if (menCapture)
            menCapture->setIsOn(preset->menCaptureBackward);
        else
            applyBackwardCapture(preset->menCaptureBackward);
        // The options the preset set are kept too, or the next visit would show the
        // earlier ones under this family's name.
        prefs.setInt(PrefsKeys::captureDrop, valueOf(captureDrop));
        prefs.setInt(PrefsKeys::kingDrop, valueOf(kingDrop));
        prefs.setInt(PrefsKeys::kingPriority, isOn(kingPriority) ? 1 : 0);
    }
    isRuleSelect = false;
}

void SettingController::OnCaptureValueChange() {
    playClick();
    OnValidateRule();
}

void SettingController::OnKingValueChange() {
    playClick();
    OnValidateRule();
}

void SettingController::onSelectToogleMen() {
    playClick();
    applyBackwardCapture(isOn(menCapture));
    OnValidateRule();
}

void SettingController::applyBackwardCapture(bool on) {
    // One switch, stored where the game reads it and under the toggle's own key.
    RuleFamilies::SetBackwardCapture(world().prefs(), on);
    if (BackwardSwitcher) BackwardSwitcher->setPicture(OnOff[on ? 0 : 1]);
    // A game below plays by it at once, as by the switch of its own row: the settings as
    // they stand, turned into rules the one way they are (RuleFamilies).
    if (GameManager* running = session.get()) running->ApplyNewRules(app->MyGameInfo());
}

void SettingController::onKingCapturePriorityToggle() {
    playClick();
    OnValidateRule();
}

void SettingController::OnValidateRule() {
    // A preset is setting the options; it names its own family.
    if (isRuleSelect) return;
    // The options are kept as they stand.
    platform::PreferenceStore& prefs = world().prefs();
    prefs.setInt(PrefsKeys::captureDrop, valueOf(captureDrop));
    prefs.setInt(PrefsKeys::kingDrop, valueOf(kingDrop));
    prefs.setInt(PrefsKeys::menCapture, isOn(menCapture) ? 1 : 0);
    prefs.setInt(PrefsKeys::kingPriority, isOn(kingPriority) ? 1 : 0);
    // The list shows the family the options make, with its handler detached so that the
    // family's preset does not run; the family is kept for the next visit too.
    const GameRuleType family = RuleFamilyOf(static_cast<GameCaptureType>(valueOf(captureDrop)),
                                             static_cast<GameKingType>(valueOf(kingDrop)),
                                             isOn(kingPriority), isOn(menCapture));
    if (ruleDrop) ruleDrop->onValueChanged().removeAllListeners();
    if (ruleDrop) ruleDrop->setValue(static_cast<int>(family));
    prefs.setInt(PrefsKeys::RuleDrop, static_cast<int>(family));
    attachRuleHandler();
}

void SettingController::onSelectToogleShowHint() {
    playClick();
    world().prefs().setInt(PrefsKeys::showHint, isOn(showHint) ? 1 : 0);
}

void SettingController::onSelectToogleSound() {
    const bool muted = isOn(sound);
    SoundController* s = SoundController::Instance();
    // The sound is muted or back on (and stored) before the click, so the click is heard
    // only when the sound has just come back on.
    if (s != nullptr) s->SetMuteSound(muted);
    playClick();
    // The screen's own key of the switch, so it opens as it was left.
    world().prefs().setInt(PrefsKeys::sound, muted ? 1 : 0);
    if (s != nullptr) s->_isMute = muted;
}

void SettingController::onWhyNotToggle() {
    playClick();
    world().prefs().setInt(PrefsKeys::showWhyNot, isOn(showWhyNot) ? 1 : 0);
}

void SettingController::onLastMoveToggle() {
    playClick();
    world().prefs().setInt(PrefsKeys::showLastMove, isOn(showLastMove) ? 1 : 0);
}

void SettingController::onHighContrastToggle() {
    playClick();
    platform::PreferenceStore& prefs = world().prefs();
    prefs.setInt(PrefsKeys::highContrastBoard, isOn(highContrastBoard) ? 1 : 0);
    // A game below shows the squares at once, as it does a board picture chosen here.
    if (GamePlayController* below = game.get()) below->setBoard(app->CurrentBoardIndex());
}

void SettingController::onLanguageChange() {
    playClick();
    const int index = languageDrop ? languageDrop->value() : 0;
    const std::string code = index > 0 && index <= static_cast<int>(checkers::kLanguages.size())
                                 ? checkers::kLanguages[static_cast<std::size_t>(index - 1)].code
                                 : "";
    world().prefs().setString(PrefsKeys::language, code);
    checkers::useLanguage(code);
}

void SettingController::onDropdownClick() {
    playClick();
}

void SettingController::setCaptureBackward() {
    // The switch acts on the running game; over the main menu it is hidden.
    if (!session) return;
    // It is the men-capture toggle's switch too: flipping the toggle stores it, shows it in
    // both places, names the family again and hands it to the game below.
    const bool on =
        menCapture ? !menCapture->isOn() : !RuleFamilies::BackwardCapture(world().prefs());
    if (menCapture)
        menCapture->setIsOn(on);
    else
        applyBackwardCapture(on);
}

void SettingController::onResumGame() {
    // The resume button and the back key in one frame close the screen once.
    if (closed_) return;
    closed_ = true;
    // The choices are stored before the screen goes, so the game below reads them when it
    // hears that it resumes.
    playClick();
    finalizeSetting();
    app->unLoadScence(ScenceName::Settings, true);
    const bool restart = shouldRestartGame;
    const std::int32_t skin = skinIndex;
    MessageEvent::MessageEventMgr::Default()
        .BroadcastEvent<MessageEvent::IMessageEventPauseGamePlay>(
            [restart, skin](MessageEvent::IMessageEventPauseGamePlay& listener) {
                listener.onResumeGamePlay(restart);
                listener.onSkinChange(skin);
            });
}

void SettingController::OnDisableTopLayoutPressed() {
    // The back key closes the privacy page first, as its close button does.
    if (PrivacyPage* page = privacyPage.get(); page != nullptr && page->isShown()) {
        page->close();
        return;
    }
    if (StatisticsPage* page = statisticsPage.get(); page != nullptr && page->isShown()) {
        page->close();
        return;
    }
    onResumGame();
}

void SettingController::onStageClick() {
    if (closed_) return;
    closed_ = true;
    // Only the four levels Easy to Expert have stages; two players and Master go to the menu.
    const bool hasStages = StageManager::FileNameOf(app->getCurrentMode()) != nullptr;
    app->loadScence(hasStages ? ScenceName::StageGame : ScenceName::MenuScene, false);
    playClick();
}

void SettingController::onTitleClick() {
    if (closed_) return;
    closed_ = true;
    app->loadScence(ScenceName::MenuScene, false);
    playClick();
}

void SettingController::showPrivacy() {
    PrivacyPage* page = privacyPage.get();
    if (page == nullptr) {
        openPrivacyOnline();
        return;
    }
    playClick();
    page->show();
}

void SettingController::showStatistics() {
    StatisticsPage* page = statisticsPage.get();
    if (page == nullptr) return;
    playClick();
    page->show();
}

void SettingController::openPrivacyOnline() {
    playClick();
    const Handle<SettingController> self(this);
    world().services().webPages().open(privacyAddress, [self] {
        if (SettingController* screen = self.get()) {
            if (NoticeLine* line = screen->notice.get()) line->Show(checkers::tr(kWebPageFailed));
        }
    });
}

void SettingController::finalizeSetting() {
    GameInfo& info = app->MyGameInfo();
    const DataConst& tables = DataConst::Instance();
    // A control the layout left out keeps the record's value.
    if (playAsDrop)
        info.CurrentPlayAsType(static_cast<PlayAsType>(tables.getPlayasIndex(shown(playAsDrop))));
    // A new board size needs a new game; any other change applies to the game running.
    if (boardSizeDrop) {
        const auto size =
            static_cast<GameBoardSizeType>(tables.getBoardSizeIndex(shown(boardSizeDrop)));
        if (!shouldRestartGame) shouldRestartGame = size != info.CurrentBoardSize();
        info.CurrentBoardSize(size);
    }
    // The rules as the drop-down lists show them.
    if (ruleDrop) info.CurrentRule(static_cast<GameRuleType>(tables.getRuleIndex(shown(ruleDrop))));
    if (captureDrop)
        info.CurrentCaptureType(
            static_cast<GameCaptureType>(tables.getCaptureIndex(shown(captureDrop))));
    if (kingDrop)
        info.CurrentKingType(static_cast<GameKingType>(tables.getKingIndex(shown(kingDrop))));
    // The hints, the background handed on at closing, and king priority.
    if (showHint) info.ShowHint(isOn(showHint) ? 1 : 0);
    info.SkinId(skinIndex);
    if (kingPriority) info.KingPriority(isOn(kingPriority) ? 1 : 0);
    // The board and piece skins of the lists.
    if (skinBoardDrop) info.SkinBoard(skinBoardDrop->value());
    if (skinPlayerDrop) info.SkinPlayer(skinPlayerDrop->value());
    if (skinEnemyDrop) info.SkinOpponent(skinEnemyDrop->value());
    // Stored at once, so a game killed after the screen closed still has them.
    info.SaveData();
}

// ---- Picture windows and skin lists ---------------------------------------------------

SettingController::PictureWindow SettingController::boardWindow() {
    return {boardsWindow.get(),
            boardsWindowPopup.get(),
            &boards,
            selectedBoard.get(),
            boardscroll.get(),
            true,
            &boardTween_,
            &boardSlide_};
}

SettingController::PictureWindow SettingController::bgWindow() {
    return {BgWindow.get(), BgWindowPopup.get(), &Bgs,     selectedBg.get(), Bgscroll.get(),
            false,          &bgTween_,           &bgSlide_};
}

void SettingController::toggleWindow(const PictureWindow& w) {
    if (w.window == nullptr) return;
    platform::TweenManager& tweens = world().tweens();
    if (w.panelTween != nullptr) w.panelTween->stop();
    const Handle<SceneObject> window(w.window);
    // An open window shrinks away and hides.
    if (w.window->activeSelf()) {
        if (w.popup == nullptr) {
            w.window->setActive(false);
            return;
        }
        *w.panelTween = tweens.scale(*w.popup, 0.0f, kWindowCloseSeconds).whenCompleted([window] {
            if (window) window->setActive(false);
        });
        return;
    }
    // A closed one opens on the picture in use, whichever list chose it: a slide towards an
    // earlier pick that is still under way stops.
    w.window->setActive(true);
    if (w.slideTween != nullptr) w.slideTween->stop();
    SceneObject* current =
        w.item(w.isBoard ? app->CurrentBoardIndex() : app->CurrentBackgroundIndex());
    // That picture stands at the scroll origin at once.
    if (current != nullptr && w.scroll != nullptr) {
        w.scroll->setContentPosition(
            {-current->transform().localPosition().x, w.scroll->contentPosition().y});
    }
    // The panel grows in, then the marker goes onto the picture.
    const Handle<SceneObject> marker(w.marker);
    const Handle<SceneObject> item(current);
    if (w.popup == nullptr) {
        placeMarker(marker.get(), item.get());
        return;
    }
    w.popup->transform().setLocalScale({0, 0, 0});
    *w.panelTween = tweens.scale(*w.popup, 1.0f, kWindowOpenSeconds)
                        .ease(platform::Ease::OutBack)
                        .whenCompleted([marker, item] { placeMarker(marker.get(), item.get()); });
}

void SettingController::choosePicture(const PictureWindow& w, int index) {
    // The windows offer only their own pictures.
    SceneObject* item = w.item(index);
    if (item == nullptr) return;
    // The choice is kept for every screen; the board skin list shows it at once.
    if (w.isBoard) {
        app->ChooseBoard(index);
        if (skinBoardDrop) skinBoardDrop->setValueQuietly(index);
    } else {
        app->ChooseBackground(index);
        skinIndex = index;
    }
    // Shown at once on a game below; over the main menu the menu takes it up when the
    // screen closes, and the game when it next starts.
    if (GamePlayController* below = game.get()) {
        if (w.isBoard)
            below->setBoard(index);
        else
            below->setBg(index);
    }
    // The marker goes onto the picture at once, and the list slides it to the origin.
    placeMarker(w.marker, item);
    if (w.scroll != nullptr) {
        if (platform::UiRect* content = w.scroll->content()) {
            if (w.slideTween != nullptr) w.slideTween->stop();
            platform::TweenHandle slide =
                world().tweens().moveLocalAxis(content->object(), platform::TweenManager::Axis::X,
                                               -item->transform().localPosition().x, kSlideSeconds);
            if (w.slideTween != nullptr) *w.slideTween = slide;
        }
    }
}

void SettingController::showBoardsWindow() {
    toggleWindow(boardWindow());
}

void SettingController::selectBoard(int board) {
    choosePicture(boardWindow(), board);
}

void SettingController::showBgWindow() {
    toggleWindow(bgWindow());
}

void SettingController::selectBg(int bg) {
    choosePicture(bgWindow(), bg);
}

void SettingController::onSkinBoardChange() {
    playClick();
    // The list and the board picture window make the same choice: the window's marker
    // goes with it, and a game below shows it at once.
    const int board = valueOf(skinBoardDrop);
    app->ChooseBoard(board);
    placeMarker(selectedBoard.get(), boardWindow().item(board));
    if (GamePlayController* below = game.get()) below->setBoard(board);
}

void SettingController::keepPiecesApart(UiDropDown* changed, UiDropDown* other) {
    if (changed == nullptr || other == nullptr) return;
    if (changed->value() != other->value()) return;
    other->setValue(changed->value() == 0 ? 1 : 0);
}

void SettingController::onSkinPlayerChange() {
    playClick();
    keepPiecesApart(skinPlayerDrop.get(), skinEnemyDrop.get());
}

void SettingController::onSkinEnemyChange() {
    playClick();
    keepPiecesApart(skinEnemyDrop.get(), skinPlayerDrop.get());
}

void SettingController::selectSkinBg() {
    playClick();
}

void SettingController::selectSkinBoard() {
    playClick();
}
