/*
 * Drives the menu scene with clicks, taps and the key-focus call, then checks what follows: pages
 * and windows shown, prefs written, scenes opened. SetUp prepares prefs before entering the scene,
 * because the menu reads them as it starts, and then waits out the opening cover. Tests that start
 * a game repeatedly enter the menu again on each pass, since the pass before ended in the game
 * scene. Two tests look at the screens themselves, checking that buttons lie inside the canvas
 * without overlapping and that captions have their tint parts. The last follows a caption's colour
 * while its page goes away and returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "persistence/GameTypes.h"
#include "persistence/PrefsKeys.h"
#include "platform/objects/SceneObject.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiKeyFocus.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiPlacement.h"
#include "platform/ui/UiRect.h"
#include "scenes/HelpPageLayout.h"
#include "scenes/MenuScene.h"
#include "screens/MenuButton.h"
#include "screens/MenuManager.h"
#include "screens/ScreensFixture.h"
#include "screens/SelectLevelWindow.h"
#include "shell/Loading.h"

using platform::SceneObject;

namespace {

// The menu scene at the phone's size, pressed through its real buttons.
class MenuSceneTest : public ScreensFixture {
protected:
    // Both flags have to be 1 before enter(): the menu hides Continue on a first run or while
    // ContinuedBtn is 0, and the Continue test needs that button.
    void SetUp() override {
        backend->setScreenSize(540, 960);
        prefs().setInt(PrefsKeys::FirstTime, 1);
        prefs().setInt(PrefsKeys::ContinuedBtn, 1);
        enter(MenuScene::kSceneName);
        // The controller keeps its own record of the current scene, which the settings and quick
        // play tests compare after a press.
        controller().CurrentSceneName(ScenceName::MenuScene);
        run(1.1);  // the cover has faded away
    }
    // These look the object up at each call, so a test that enters the scene again does not hold a
    // pointer from the visit before.
    SceneObject* home() { return find(MenuScene::kHomePage); }
    SceneObject* quickPlay() { return find(MenuScene::kQuickPlayPage); }
    SceneObject* popup() { return find(MenuScene::kNewGamePopup); }
    SceneObject* levels() { return find(MenuScene::kLevelWindow); }

    // Every button that can be pressed now, with where it shows.
    std::vector<std::pair<std::string, platform::CanvasRect>> shownButtons() {
        std::vector<std::pair<std::string, platform::CanvasRect>> out;
        // Without the argument true the search leaves out hidden objects, so the result depends on
        // which page or window is up.
        for (platform::UiButton* b : world().findComponents<platform::UiButton>()) {
            // The rectangle is in canvas units, not screen pixels.
            out.emplace_back(b->object().name(), platform::UiPlacement::shownRect(
                                                     *b->object().component<platform::UiRect>()));
        }
        return out;
    }
};

// The steps form one walk that keeps coming back to the home page, because the next button pressed
// is found there. The waits let an animation end before the next press.
TEST_F(MenuSceneTest, HomePageButtonsDoWhatTheySay) {
    // Pages and windows.
    clickOn(under(home(), "New Game"));
    EXPECT_TRUE(popup()->activeSelf());
    // The pop-up's buttons grow only after its panel has sprung up, so Close is pressed once both
    // are done.
    run(1);
    clickOn(under(popup(), "Close"));
    run(0.2);
    EXPECT_FALSE(popup()->activeSelf());

    clickOn(under(home(), "Choose Level"));
    EXPECT_TRUE(levels()->activeSelf());
    run(0.6);
    clickOn(under(levels(), "Back"));
    // The window stays active while it slides out and is hidden only at the end, a little over
    // 0.45 s after the press.
    run(0.6);
    EXPECT_FALSE(levels()->activeSelf());

    clickOn(under(home(), "Quick Play"));
    // Pages swap at once, so this is checked with no wait; only the new page's fade-in takes time,
    // which the run below covers.
    EXPECT_TRUE(quickPlay()->activeSelf());
    EXPECT_FALSE(home()->activeSelf());
    run(0.4);
    clickOn(under(quickPlay(), "Back"));
    EXPECT_TRUE(home()->activeSelf());
    EXPECT_FALSE(quickPlay()->activeSelf());
    run(0.4);

    // Help clicks, Exit quits.
    const int before = clicks();
    clickOn(under(home(), "Help"));
    // Compared with the count taken just before, since the earlier presses may have clicked too.
    EXPECT_EQ(clicks(), before + 1);
    // The help page it opens covers the menu until it is closed.
    clickOn(find(HelpPageLayout::kClose));
    clickOn(under(home(), "Exit"));
    // An absolute count: it also shows that none of the buttons pressed earlier asked to quit.
    EXPECT_EQ(quit().requests(), 1);
}

TEST_F(MenuSceneTest, SettingsButtonOpensTheSettingsOverTheMenu) {
    clickOn(under(home(), "Settings"));
    EXPECT_EQ(controller().CurrentSceneName(), ScenceName::Settings);
    EXPECT_TRUE(backend->runUntil([this] { return open(kSettingsScene); }, 2));
    // Settings is loaded on top of the menu, so both scenes are open at the end.
    EXPECT_TRUE(open(MenuScene::kSceneName));
}

TEST_F(MenuSceneTest, ContinueButtonContinuesTheSavedGame) {
    clickOn(under(home(), "Continue"));
    // The default 0 stands for "not written", so 1 can only come from a stored flag.
    EXPECT_EQ(prefs().getInt(PrefsKeys::Continued, 0), 1);
    EXPECT_TRUE(backend->runUntil([this] { return gameOpen(); }, 1));
}

TEST_F(MenuSceneTest, PopupButtonsStartTheirMode) {
    for (const auto& [caption, command] :
         std::vector<std::pair<std::string, std::string>>{{"Easy", "EASY"},
                                                          {"Medium", "MEDIUM"},
                                                          {"Hard", "HARD"},
                                                          {"Expert", "EXPERT"},
                                                          {"Two Players", "TWOPLAYER"}}) {
        SCOPED_TRACE(caption);
        enter(MenuScene::kSceneName);
        run(1.1);
        clickOn(under(home(), "New Game"));
        run(1);
        clickOn(under(popup(), caption));
        // The pop-up writes the mode at the press itself, so it can be read before the game opens.
        EXPECT_EQ(prefs().getString(PrefsKeys::GameType, ""), command);
        EXPECT_TRUE(backend->runUntil([this] { return gameOpen(); }, 1));
    }
}

TEST_F(MenuSceneTest, LevelWindowButtonsStartTheirMode) {
    for (const auto& [caption, command] : std::vector<std::pair<std::string, std::string>>{
             {"Easy", "EASY"}, {"Hard", "HARD"}, {"Two Players", "TWOPLAYER"}}) {
        SCOPED_TRACE(caption);
        enter(MenuScene::kSceneName);
        run(1.1);
        clickOn(under(home(), "Choose Level"));
        run(0.6);
        clickOn(under(levels(), caption));
        // Here the game is awaited first: the level window writes GameType only when its slide out
        // has ended, so reading it right after the click would be too early.
        EXPECT_TRUE(backend->runUntil([this] { return gameOpen(); }, 1));
        EXPECT_EQ(prefs().getString(PrefsKeys::GameType, ""), command);
    }
}

TEST_F(MenuSceneTest, QuickPlayButtonsSetTheModeAndLoadTheGame) {
    for (const auto& [caption, mode] : std::vector<std::pair<std::string, GameModeType>>{
             {"Easy", GameModeType::EASY},
             {"Medium", GameModeType::MEDIUM},
             {"Expert", GameModeType::EXPERT},
             {"Two Players", GameModeType::TWOPLAYER}}) {
        SCOPED_TRACE(caption);
        enter(MenuScene::kSceneName);
        // The pass before left MainPlayGame here. Without this reset the scene name check below
        // would hold even if the press did nothing.
        controller().CurrentSceneName(ScenceName::MenuScene);
        run(1.1);
        clickOn(under(home(), "Quick Play"));
        run(0.4);
        clickOn(under(quickPlay(), caption));
        EXPECT_EQ(controller().getCurrentMode(), mode);
        EXPECT_EQ(controller().CurrentSceneName(), ScenceName::MainPlayGame);
        EXPECT_TRUE(backend->runUntil([this] { return gameOpen(); }, 2));
    }
}

TEST_F(MenuSceneTest, EveryScreenKeepsItsButtonsOnTheCanvasAndApart) {
    // Each screen the menu shows, and what opens it.
    struct Screen {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; the test comes
        // in as the argument.
        void (*open)(MenuSceneTest&);
    };
    const Screen screens[] = {
        {"home", [](MenuSceneTest&) {}},
        {"quick play",
         [](MenuSceneTest&) { MenuManager::instance->showPage(MenuScene::kQuickPlay); }},
        {"new game", [](MenuSceneTest&) { MenuManager::instance->MenuBtns("NewGame"); }},
        {"level window",
         [](MenuSceneTest& t) { t.world().findComponent<SelectLevelWindow>(true)->show(); }},
    };
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        enter(MenuScene::kSceneName);
        s.open(*this);
        // One wait covers both the opening cover and the animation just started, so the rectangles
        // are measured at rest.
        run(1.2);
        auto buttons = shownButtons();
        // A window hides the page under it from the pointer; only its own buttons count.
        if (popup()->activeSelf() || levels()->activeSelf()) {
            SceneObject* window = popup()->activeSelf() ? popup() : levels();
            // A null from under() means that no such name was found beneath the window, and the
            // entry is dropped.
            std::erase_if(buttons,
                          [&](const auto& b) { return under(window, b.first) == nullptr; });
        }
        // With an empty list the loops below would check nothing and still pass.
        ASSERT_GE(buttons.size(), 3u);
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            const platform::CanvasRect& r = buttons[i].second;
            EXPECT_GE(r.x, 0.0f) << buttons[i].first;
            EXPECT_GE(r.y, 0.0f) << buttons[i].first;
            // The bounds are the canvas of 1080 by 1920, although the screen is set to 540 by 960.
            EXPECT_LE(r.x + r.width, 1080.0f) << buttons[i].first;
            EXPECT_LE(r.y + r.height, 1920.0f) << buttons[i].first;
            // Starting at i + 1 compares a pair once and never a button with itself.
            for (std::size_t j = i + 1; j < buttons.size(); ++j) {
                const platform::CanvasRect& q = buttons[j].second;
                // Two rectangles are apart if one ends before the other begins on either axis.
                // Touching edges count as apart: a button from x 0 with width 100 and another from
                // x 100 pass, while one from x 99 must be clear of it vertically.
                const bool apart = r.x + r.width <= q.x || q.x + q.width <= r.x ||
                                   r.y + r.height <= q.y || q.y + q.height <= r.y;
                EXPECT_TRUE(apart) << buttons[i].first << " overlaps " << buttons[j].first;
            }
        }
    }
}

TEST_F(MenuSceneTest, EveryCaptionedButtonTintsItsCaption) {
    // Each wide button of the menu carries the caption tint, and its label was found.
    int tinted = 0;
    for (MenuButton* b : world().findComponents<MenuButton>(true)) {
        // Counted before the skip, so buttons on hidden pages and windows belong to the expected
        // 22; the pointers are checked only on those in view.
        ++tinted;
        if (!b->object().activeInHierarchy()) continue;
        EXPECT_NE(b->txt, nullptr) << b->object().name();
        EXPECT_NE(b->btn, nullptr) << b->object().name();
    }
    EXPECT_EQ(tinted, 4 + 6 + 6 + 6);
}

// The pointer tint goes when the pointer leaves a button, also when it "leaves" because the
// button's page went away under it: back on the page, no caption still looks pointed at.
TEST_F(MenuSceneTest, ACaptionTintedByThePointerIsPlainAgainWhenItsPageComesBack) {
    enum class How { MouseClick, EnterUnderTheMouse, Tap };
    struct Case {
        const char* name;
        How how;
    };
    const Case cases[] = {
        {"clicked", How::MouseClick},
        {"Enter with the mouse resting on it", How::EnterUnderTheMouse},
        {"tapped", How::Tap},
    };
    // One pointer serves all three cases, as the page is only hidden and shown again and the scene
    // is not entered anew.
    SceneObject* button = under(home(), "Quick Play");
    auto* tint = button->component<MenuButton>();
    ASSERT_NE(tint, nullptr);
    // Read before the pointer has touched the button, so it is the untinted colour.
    const platform::Colour plain = tint->txt->colour();
    // Turns canvas units into pixels: 960 / 1920 = 0.5, so a canvas point (540, 960) becomes the
    // pixel (270, 480).
    const float factor = static_cast<float>(world().screen().height) / 1920.0f;
    const auto at = [factor](SceneObject* o) {
        return platform::UiPlacement::shownRect(*o->component<platform::UiRect>()).center() *
               factor;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Pressing the button opens the Quick Play page.
        switch (c.how) {
            case How::MouseClick:
                backend->click(at(button));
                break;
            case How::EnterUnderTheMouse:
                backend->input().moveMouse(at(button));
                backend->stepFrames(2);
                // Proves that the tint was on; otherwise the comparison at the end would show
                // nothing.
                ASSERT_FLOAT_EQ(tint->txt->colour().g, MenuButton::kPointerColour.g);
                // Activates the button without moving the mouse, so the page disappears under a
                // resting pointer.
                platform::UiKeyFocus::activate(*button->component<platform::UiButton>());
                break;
            case How::Tap:
                backend->tap(at(button));
                break;
        }
        backend->stepFrames(2);
        // The colour check means something only if the page really went away in between.
        ASSERT_TRUE(quickPlay()->activeSelf());
        ASSERT_FALSE(home()->activeSelf());
        // Back to the home page, pressed elsewhere.
        clickOn(under(quickPlay(), "Back"));
        ASSERT_TRUE(home()->activeSelf());
        const platform::Colour now = tint->txt->colour();
        EXPECT_FLOAT_EQ(now.r, plain.r);
        EXPECT_FLOAT_EQ(now.g, plain.g);
        EXPECT_FLOAT_EQ(now.b, plain.b);
        EXPECT_FLOAT_EQ(now.a, plain.a);
    }
}

}  // namespace
