#include <functional>
#include <string>
#include <vector>

#include "SettingFixture.h"
#include "persistence/GameTypes.h"
#include "platform/services/RecordingWebPageOpener.h"
#include "platform/services/Services.h"
#include "platform/ui/UiPlacement.h"
#include "platform/ui/UiRect.h"
#include "scenes/StageScreenLayout.h"

namespace {

class SettingScreenTest : public SettingFixture {};

// Mend: on a first run the screen shows the rules the game is played by, the International
// family. It used to show the screen keys' absent value 0 (American Standard, No Flying,
// king priority and hints off), and closing it copied that into the record.
TEST_F(SettingScreenTest, AFirstVisitShowsAndKeepsTheFirstRunRules) {
    SettingController& s = open();
    EXPECT_EQ(shown(s),
              "First | International | Mandatory | Flying | priority off | men on | hints on | "
              "8x8");
    EXPECT_EQ(s.skinPlayerDrop->value(), 0);
    EXPECT_EQ(s.skinEnemyDrop->value(), 1);
    close(s);
    EXPECT_EQ(info().CurrentRule(), GameRuleType::International);
    EXPECT_EQ(info().CurrentKingType(), GameKingType::FlyingKing);
    EXPECT_EQ(info().CurrentCaptureType(), GameCaptureType::Mandatory);
    EXPECT_EQ(info().KingPriority(), 0);
    EXPECT_EQ(prefs().getInt(PrefsKeys::CaptureBackward), 1);
    EXPECT_EQ(info().ShowHint(), 1);
    EXPECT_EQ(info().SkinOpponent(), 1);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"resume(go on)", "skin(0)"}));
}

// The rule controls show the rules the game plays: the record's options, the backward
// capture switch the game reads, and the family those make, whatever the screen keys say.
// The other controls start from their keys, or from the record while a key was never
// written.
TEST_F(SettingScreenTest, TheRuleControlsShowTheRulesPlayedAndTheOthersTheirKeys) {
    // A player of the old American Standard, which took the longest capture: the same rules,
    // which are no family now.
    TextPrefs::SetInt(prefs(), PrefsKeys::kRule, 0);
    TextPrefs::SetInt(prefs(), PrefsKeys::kKingType, 0);
    TextPrefs::SetInt(prefs(), PrefsKeys::kCaptureType, 0);
    TextPrefs::SetInt(prefs(), PrefsKeys::kKingPriority, 1);
    TextPrefs::SetInt(prefs(), PrefsKeys::kShowHint, 0);
    TextPrefs::SetInt(prefs(), PrefsKeys::kBoardSize, 2);
    TextPrefs::SetInt(prefs(), PrefsKeys::kPlayAs, 1);
    SettingController& fromRecord = open();
    EXPECT_EQ(shown(fromRecord),
              "Second | Custom Rules | Mandatory | No Flying | priority on | men off | "
              "hints off | 10x10");
    close(fromRecord);

    // Screen keys a visit left through another screen wrote, and "menCapture" without the
    // switch the game reads: the rule controls keep to the record and the switch.
    prefs().setInt(PrefsKeys::captureDrop, 2);
    prefs().setInt(PrefsKeys::kingDrop, 2);
    prefs().setInt(PrefsKeys::kingPriority, 0);
    prefs().setInt(PrefsKeys::menCapture, 1);
    prefs().setInt(PrefsKeys::RuleDrop, 2);
    prefs().setInt(PrefsKeys::showHint, 1);
    prefs().setInt(PrefsKeys::playAsDrop, 0);
    SettingController& fromKeys = open();
    EXPECT_EQ(shown(fromKeys),
              "First | Custom Rules | Mandatory | No Flying | priority on | men off | hints on | "
              "10x10");
    EXPECT_EQ(listener.heard.size(), 2u);
    close(fromKeys);

    // The switch the game reads on, with the options of the American Standard family.
    info().CurrentCaptureType(GameCaptureType::MandatoryChooseAny);
    info().KingPriority(0);
    prefs().setInt(PrefsKeys::CaptureBackward, 1);
    SettingController& withSwitch = open();
    EXPECT_EQ(shown(withSwitch),
              "First | Custom Rules | Mandatory Choose Any | No Flying | priority off | men on | "
              "hints on | 10x10");
    withSwitch.menCapture->setIsOn(false);
    EXPECT_EQ(withSwitch.ruleDrop->shownOption(), "American Standard");
    close(withSwitch);
}

TEST_F(SettingScreenTest, OpeningTwiceWithoutChangesWritesTheSameRecord) {
    // A player who has moved off every first-run value.
    TextPrefs::SetInt(prefs(), PrefsKeys::kBoardSize, 0);
    TextPrefs::SetInt(prefs(), PrefsKeys::kSkinBoard, 2);
    TextPrefs::SetInt(prefs(), PrefsKeys::kSkinPlayer, 3);
    TextPrefs::SetInt(prefs(), PrefsKeys::kSkinOpponent, 5);
    TextPrefs::SetInt(prefs(), PrefsKeys::kBestTimeEasy, 61000);
    TextPrefs::SetInt(prefs(), PrefsKeys::kCaptureType, 1);
    TextPrefs::SetInt(prefs(), PrefsKeys::kKingPriority, 1);
    prefs().setInt(PrefsKeys::playAsDrop, 1);
    close(open());
    const std::vector<std::string> first = storedRecord();
    EXPECT_EQ(first, (std::vector<std::string>{"1", "0", "2", "1", "1", "0", "1", "1", "2", "3",
                                               "5", "61000", "2147483647", "2147483647",
                                               "2147483647", "2147483647"}));
    close(open());
    EXPECT_EQ(storedRecord(), first);
    EXPECT_EQ(listener.heard,
              (std::vector<std::string>{"resume(go on)", "skin(0)", "resume(go on)", "skin(0)"}));
}

// What the screens below hear when the screen closes, after which change.
TEST_F(SettingScreenTest, ClosingTellsTheScreensBelowWhetherTheGameRestarts) {
    struct Row {
        const char* change;
        std::function<void(SettingController&)> make;
        const char* heard;
    };
    // Screen keys are not cleared between rows, so option changes pile up. By the family row,
    // capture is 2 and king priority is off, which shows Custom Rules, so choosing family 0 is a
    // real change.
    const Row rows[] = {
        {"nothing", [](SettingController&) {}, "resume(go on)"},
        {"capture", [](SettingController& s) { s.captureDrop->setValue(2); }, "resume(go on)"},
        {"king and toggles",
         [](SettingController& s) {
             s.kingDrop->setValue(0);
             s.kingPriority->setIsOn(false);
             s.showHint->setIsOn(false);
         },
         "resume(go on)"},
        {"family", [](SettingController& s) { s.ruleDrop->setValue(0); }, "resume(go on)"},
        {"board size", [](SettingController& s) { s.boardSizeDrop->setValue(2); },
         "resume(restart)"},
        {"board size and back",
         [](SettingController& s) {
             // Size 1 is the 8x8 the visit began with. Going 1, 2, 1 must not restart the game, so
             // the size at closing counts against the size at opening, not the fact that the list
             // was touched.
             s.boardSizeDrop->setValue(2);
             s.boardSizeDrop->setValue(1);
         },
         "resume(go on)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.change);
        listener.heard.clear();
        // The board size row leaves 10x10 behind; without this reset the next row would begin at
        // 10x10 and its changes would mean something else.
        info().CurrentBoardSize(GameBoardSizeType::Size8x8);
        SettingController& s = open(true);
        ASSERT_EQ(s.boardSizeDrop->shownOption(), "8x8");
        // A value other than the default 0, so that skin(3) below proves the broadcast carries
        // this field.
        s.skinIndex = 3;
        row.make(s);
        EXPECT_TRUE(listener.heard.empty()) << "nothing is sent before the screen closes";
        close(s);
        EXPECT_EQ(listener.heard, (std::vector<std::string>{row.heard, "skin(3)"}));
        // close() has already stepped the frames the unload needs. The screen goes with its scene,
        // so `s` must not be used from here on.
        EXPECT_EQ(world().findScene("Menu"), nullptr) << "the layer unloads";
        EXPECT_EQ(GameController::Instance().CurrentSceneName(), ScenceName::MainPlayGame);
        EXPECT_EQ(screenOrNull(), nullptr);
    }
}

TEST_F(SettingScreenTest, ClosingCopiesEveryControlIntoTheRecord) {
    SettingController& s = open(true);
    s.playAsDrop->setValue(1);
    s.boardSizeDrop->setValue(0);
    s.ruleDrop->setValue(0);
    s.captureDrop->setValue(2);
    s.showHint->setIsOn(false);
    s.skinBoardDrop->setValue(3);
    s.skinPlayerDrop->setValue(4);
    s.skinEnemyDrop->setValue(2);
    s.skinIndex = 2;
    // Twice in one frame (resume button and back key): one close, one broadcast.
    s.onResumGame();
    s.onResumGame();
    backend->stepFrames(3);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"resume(restart)", "skin(2)"}));
    EXPECT_EQ(storedRecord(), (std::vector<std::string>{"1", "0", "2", "2", "0", "2", "0", "0", "3",
                                                        "4", "2", "2147483647", "2147483647",
                                                        "2147483647", "2147483647", "2147483647"}));
}

TEST_F(SettingScreenTest, TheBackKeyClosesTheScreenLikeItsResumeButton) {
    SettingController& s = open();
    s.kingDrop->setValue(2);
    // Goes in as a key press instead of a call to the handler, so frames must run before the
    // screen reacts and unloads.
    backend->pressBack();
    backend->stepFrames(3);
    EXPECT_EQ(screenOrNull(), nullptr);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"resume(go on)", "skin(0)"}));
    EXPECT_EQ(info().CurrentKingType(), GameKingType::FlyingKingButStop);
    EXPECT_EQ(GameController::Instance().CurrentSceneName(), ScenceName::MenuScene);
    EXPECT_TRUE(world().findScene("MenuScene") != nullptr) << "the menu below stays";
}

// Muting: the toggle's on state mutes at once and is stored twice; the click of the change
// is heard only when the sound comes back on.
TEST_F(SettingScreenTest, TheSoundToggleClicksOnlyWhenTheSoundComesBack) {
    SettingController& s = open();
    ASSERT_FALSE(s.sound->isOn());
    // Drops the plays counted so far, so the counts below belong to the toggle alone.
    backend->audio().clear();
    s.sound->setIsOn(true);
    EXPECT_TRUE(SoundController::IsMute());
    EXPECT_EQ(prefs().getInt(PrefsKeys::Mute), 1);
    EXPECT_EQ(prefs().getInt(PrefsKeys::sound), 1);
    EXPECT_EQ(clicks(), 0);
    s.sound->setIsOn(false);
    EXPECT_FALSE(SoundController::IsMute());
    EXPECT_EQ(prefs().getInt(PrefsKeys::Mute), 0);
    EXPECT_EQ(prefs().getInt(PrefsKeys::sound), 0);
    EXPECT_EQ(clicks(), 1);

    // The next visit restores the toggle, and the mute flag with it.
    s.sound->setIsOn(true);
    close(s);
    // Clears the flag in memory while the stored value stays 1, so the mute seen after reopening
    // can come only from the screen restoring it.
    SoundController::Instance()->_isMute = false;
    SettingController& again = open();
    EXPECT_TRUE(again.sound->isOn());
    EXPECT_TRUE(SoundController::IsMute());
}

TEST_F(SettingScreenTest, TheBackwardCaptureSwitchActsOnTheGameBelowAndHidesOverTheMenu) {
    SettingController& overMenu = open();
    EXPECT_FALSE(overMenu.BackwardRow->activeSelf());
    close(overMenu);

    SettingController& s = open(true);
    ASSERT_NE(GameManager::instnace, nullptr);
    EXPECT_TRUE(s.BackwardRow->activeSelf());
    // On the page, between the kings' toggle and the board section.
    const auto rowAt = [](const platform::SceneObject* o) {
        return platform::UiPlacement::shownRect(*o->component<platform::UiRect>()).center().y;
    };
    const float rowY = rowAt(s.BackwardRow.get());
    EXPECT_LT(rowY, rowAt(&s.kingPriority->object()));
    EXPECT_GT(rowY, rowAt(&s.boardSizeDrop->object()));
    // A first start plays the International family: men capture backward.
    EXPECT_EQ(widthOf(s.BackwardSwitcher.get()), kSwitchOnWidth);
    ASSERT_TRUE(s.menCapture->isOn());
    ASSERT_EQ(s.ruleDrop->shownOption(), "International");
    // The switch and the men-capture toggle are one: each press flips both, both keys, the
    // game below and the family shown.
    struct Press {
        bool on;
        const char* family;
    };
    for (const Press press : {Press{false, "Custom Rules"}, Press{true, "International"}}) {
        SCOPED_TRACE(press.on ? "on" : "off");
        const int before = clicks();
        s.setCaptureBackward();
        EXPECT_EQ(GameManager::instnace->Rules.captureBackward, press.on);
        EXPECT_EQ(prefs().getInt(PrefsKeys::CaptureBackward), press.on ? 1 : 0);
        EXPECT_EQ(prefs().getInt(PrefsKeys::menCapture), press.on ? 1 : 0);
        EXPECT_EQ(widthOf(s.BackwardSwitcher.get()), press.on ? kSwitchOnWidth : kSwitchOffWidth);
        EXPECT_EQ(s.menCapture->isOn(), press.on);
        EXPECT_EQ(s.ruleDrop->shownOption(), press.family);
        EXPECT_EQ(clicks(), before + 1);
    }
    // The toggle moves the switch in the same way.
    s.menCapture->setIsOn(false);
    EXPECT_EQ(widthOf(s.BackwardSwitcher.get()), kSwitchOffWidth);
    EXPECT_FALSE(GameManager::instnace->Rules.captureBackward);
    close(s);

    // The next visit over a game shows the stored state, in both places.
    SettingController& again = open(true);
    EXPECT_EQ(widthOf(again.BackwardSwitcher.get()), kSwitchOffWidth);
    EXPECT_FALSE(again.menCapture->isOn());
}

// Leaving for another screen keeps the screen keys but not the controls, and tells no one.
TEST_F(SettingScreenTest, NavigationLeavesWithoutKeepingTheControls) {
    struct Row {
        const char* button;
        GameModeType mode;
        void (SettingController::*press)();
        ScenceName goesTo;
        const char* sceneOpen;
    };
    const Row rows[] = {
        {"stages", GameModeType::MEDIUM, &SettingController::onStageClick, ScenceName::StageGame,
         "Menu"},
        {"stages, two players", GameModeType::TWOPLAYER, &SettingController::onStageClick,
         ScenceName::MenuScene, "MenuScene"},
        // Master has no stages either.
        {"stages, Master", GameModeType::MASTER, &SettingController::onStageClick,
         ScenceName::MenuScene, "MenuScene"},
        {"title", GameModeType::EASY, &SettingController::onTitleClick, ScenceName::MenuScene,
         "MenuScene"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.button);
        prefs().deleteAll();
        listener.heard.clear();
        SettingController& s = open(true);
        GameController::Instance().setCurrentMode(row.mode);
        s.boardSizeDrop->setValue(0);
        s.kingDrop->setValue(2);
        backend->audio().clear();
        (s.*row.press)();
        EXPECT_EQ(clicks(), 1);
        EXPECT_EQ(GameController::Instance().CurrentSceneName(), row.goesTo);
        backend->runUntil([this] { return world().findScene("Loading") == nullptr; }, 2);
        backend->stepFrames(2);
        ASSERT_NE(world().findScene(row.sceneOpen), nullptr);
        if (row.goesTo == ScenceName::StageGame) {
            // "Menu" now shows the stage screen, not the settings screen.
            EXPECT_NE(world().findScene("Menu")->findRoot(Scenes::StageScreenLayout::kRootName),
                      nullptr);
            EXPECT_EQ(screenOrNull(), nullptr);
        }
        EXPECT_EQ(world().findScene("GameScene"), nullptr) << "in place of everything";
        EXPECT_TRUE(listener.heard.empty());
        EXPECT_EQ(prefs().getInt(PrefsKeys::kingDrop), 2) << "the screen key stays";
        EXPECT_FALSE(prefs().hasString(PrefsKeys::kBoardSize)) << "the record is not saved";
        EXPECT_EQ(info().CurrentBoardSize(), GameBoardSizeType::Size8x8);
    }
}

TEST_F(SettingScreenTest, ReadOnlineOpensThePolicyPageInTheBrowser) {
    SettingController& s = open();
    auto& pages = dynamic_cast<platform::RecordingWebPageOpener&>(world().services().webPages());
    s.openPrivacyOnline();
    s.privacyAddress = "https://example.org/privacy";
    s.openPrivacyOnline();
    EXPECT_EQ(pages.opened(), (std::vector<std::string>{SettingController::kDefaultPrivacyAddress,
                                                        "https://example.org/privacy"}));
}

}  // namespace
