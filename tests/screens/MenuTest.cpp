/*
 * Calls the menu's objects directly, without its buttons, and steps time to catch the states
 * between a call and its result. A game starts along three paths: a MenuManager command writes
 * prefs and fades out, SelectLevelWindow slides out before it writes the mode, and the
 * MainController handlers go through the loading screen. The tests also cover the Continue flag
 * across visits, advert requests, the back key and messages on the bus. Prefs that affect the
 * menu's start must be set before openMenu(), which also refreshes the two pointers the tests use.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "persistence/GameTypes.h"
#include "persistence/PrefsKeys.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/Transform.h"
#include "platform/time/Tween.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/UiImage.h"
#include "scenes/MenuScene.h"
#include "screens/MainController.h"
#include "screens/MenuManager.h"
#include "screens/ScreensFixture.h"
#include "screens/SelectLevelWindow.h"
#include "shell/IMessageEventPauseGamePlay.h"
#include "shell/Loading.h"

using platform::SceneObject;

namespace {

// The main menu scene as the splash opens it.
class MenuTest : public ScreensFixture {
protected:
    // Call it again for a new visit: the pointers kept from the last one belong to the scene that
    // was left. A failed ASSERT in here returns from this helper only, not from the test that
    // called it.
    void openMenu() {
        enter(MenuScene::kSceneName);
        menu = MenuManager::instance;
        main = world().findComponent<MainController>();
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(main, nullptr);
    }
    SceneObject* popup() { return menu->NewGameWindow.get(); }
    SceneObject* continueButton() { return menu->ContinuedBtn.get(); }
    // The argument true is needed because the window is hidden until show().
    SelectLevelWindow* levels() { return world().findComponent<SelectLevelWindow>(true); }
    // The menu's "GameType" string, or "<absent>".
    std::string gameType() { return prefs().getString(PrefsKeys::GameType, "<absent>"); }

    // Both are null until openMenu() has run.
    MenuManager* menu = nullptr;
    MainController* main = nullptr;
};

TEST_F(MenuTest, FirstRunHidesContinueUntilAnyCommand) {
    // Visits with the stored flags before the menu starts: whether Continue shows, and
    // whether the first-run steps set the mode to Easy.
    struct Case {
        int firstTime;
        int continuedBtn;
        bool shown;
        GameModeType mode;
    };
    // With FirstTime 0 the menu runs its first-run steps, which clear ContinuedBtn even though it
    // was 1, so Continue is hidden and the mode becomes Easy. With FirstTime 1 the stored
    // ContinuedBtn alone decides and the mode is left as it was.
    for (const Case c :
         {Case{0, 1, false, GameModeType::EASY}, Case{1, 0, false, GameModeType::HARD},
          Case{1, 1, true, GameModeType::HARD}}) {
        SCOPED_TRACE(testing::Message()
                     << "FirstTime " << c.firstTime << " ContinuedBtn " << c.continuedBtn);
        prefs().setInt(PrefsKeys::FirstTime, c.firstTime);
        prefs().setInt(PrefsKeys::ContinuedBtn, c.continuedBtn);
        // Set to Hard first, so that Easy afterwards can only come from the first-run steps.
        controller().setCurrentMode(GameModeType::HARD);
        openMenu();
        EXPECT_EQ(prefs().getInt(PrefsKeys::FirstTime, 0), 1);
        EXPECT_EQ(continueButton()->activeSelf(), c.shown);
        EXPECT_EQ(controller().getCurrentMode(), c.mode);
        // The default -1 tells a missing key from a stored 0.
        EXPECT_EQ(prefs().getInt(PrefsKeys::ContinuedBtn, -1),
                  c.firstTime == 0 ? 0 : c.continuedBtn);
    }
}

TEST_F(MenuTest, EveryCommandEndsTheSameWayAndContinueShowsOnTheNextVisit) {
    // Recognised or not, every command writes itself as "Mode" and turns Continue on.
    for (const std::string command : {"NewGame", "Continued", "EASY", "TWOPLAYER", "Unknown", ""}) {
        SCOPED_TRACE("command \"" + command + "\"");
        // Forces the first-run steps on each pass, which clear the flag that the pass before
        // turned on.
        prefs().setInt(PrefsKeys::FirstTime, 0);
        openMenu();
        ASSERT_FALSE(continueButton()->activeSelf());
        menu->MenuBtns(command);
        // The list includes an empty command, so the default must be something else for "written
        // as empty" to differ from "not written".
        EXPECT_EQ(prefs().getString(PrefsKeys::Mode, "<absent>"), command);
        EXPECT_EQ(prefs().getInt(PrefsKeys::ContinuedBtn, 0), 1);
        // The button is read when the menu starts, so a second visit is needed to see the new
        // flag.
        openMenu();
        EXPECT_TRUE(continueButton()->activeSelf());
    }
}

TEST_F(MenuTest, AnUnknownCommandOnlyEndsCommonly) {
    openMenu();
    // A value set beforehand shows that an unknown command leaves the mode alone.
    prefs().setString(PrefsKeys::GameType, "HARD");
    const int before = ads().interstitials();
    menu->MenuBtns("Unknown");
    // Well past the roughly half a second a level command needs to open the game, so a wrongly
    // started one would show.
    run(2);
    EXPECT_EQ(ads().interstitials(), before + 1);
    EXPECT_EQ(gameType(), "HARD");
    EXPECT_EQ(prefs().getInt(PrefsKeys::Continued, 0), 0);
    EXPECT_FALSE(popup()->activeSelf());
    EXPECT_FALSE(gameOpen());
}

TEST_F(MenuTest, LevelFromTheOpenPopupClosesItFadesOutAndStartsTheGame) {
    openMenu();
    menu->MenuBtns("NewGame");
    run(1);
    ASSERT_TRUE(popup()->activeSelf());
    // Forgets the advert that NewGame may have shown, so the count below belongs to the level
    // command.
    ads().clear();
    // Seed the advert pacing, so the cool-down drawn shows how many requests came.
    AdManager::instance->seedRandom(7);
    // A twin generator with the same seed repeats the draws made inside the manager, so the test
    // can work out the expected cool-down.
    std::mt19937 random(7);

    menu->MenuBtns("MEDIUM");
    EXPECT_EQ(gameType(), "MEDIUM");
    EXPECT_EQ(prefs().getString(PrefsKeys::Mode, ""), "MEDIUM");
    EXPECT_EQ(prefs().getInt(PrefsKeys::ContinuedBtn, 0), 1);
    // Two requests (the pop-up's own command, then the level's), one advert at most.
    AdManager::drawCoolDown(100, 1000, random);
    // The first draw is thrown away above and the second is compared. They match when exactly two
    // requests drew a number: after one request the manager would still hold the first draw, after
    // three the third.
    EXPECT_EQ(AdManager::instance->runDumbTime, AdManager::drawCoolDown(100, 1000, random));
    EXPECT_LE(ads().interstitials(), 1);

    // The pop-up closes while the fade is still running, so it is gone well before the game
    // appears.
    run(0.15);
    EXPECT_FALSE(popup()->activeSelf());
    EXPECT_FALSE(gameOpen());
    run(0.25);  // 0.4 s: still fading
    EXPECT_FALSE(gameOpen());
    EXPECT_GT(menu->Fade->alpha(), 0.5f);
    // The total is now 0.15 + 0.25 + 0.15 = 0.55 s, so the change of scene falls between 0.4 and
    // 0.55 s. The menu is closed by it, unlike when the settings open.
    run(0.15);
    EXPECT_TRUE(gameOpen());
    EXPECT_FALSE(open(MenuScene::kSceneName));
}

TEST_F(MenuTest, ContinuedFadesOutThenOpensTheGameToContinue) {
    openMenu();
    // Lets the opening cover clear, so the fade out that follows starts from 0.
    run(1.1);
    EXPECT_FLOAT_EQ(menu->Fade->alpha(), 0.0f);
    const int before = ads().interstitials();
    menu->MenuBtns("Continued");
    EXPECT_EQ(prefs().getInt(PrefsKeys::Continued, 0), 1);
    EXPECT_EQ(prefs().getString(PrefsKeys::Mode, ""), "Continued");
    EXPECT_LE(ads().interstitials(), before + 1);
    // The pop-up is not touched.
    EXPECT_FALSE(popup()->activeSelf());
    // Brackets the end of the fade: no game at 0.45 s, the game at 0.55 s.
    run(0.45);
    EXPECT_FALSE(gameOpen());
    run(0.1);
    EXPECT_TRUE(gameOpen());
}

// The same command toggles the pop-up: the first opens it in stages, panel before buttons, and the
// second closes it and returns the scales to 0.
TEST_F(MenuTest, NewGameTwiceOpensThenClosesThePopup) {
    openMenu();
    SceneObject& panel = menu->NewGameWindowPopup->object();
    ASSERT_EQ(menu->Buttons.size(), 6u);
    SceneObject& firstButton = menu->Buttons.front()->object();

    menu->MenuBtns("NewGame");
    EXPECT_TRUE(popup()->activeSelf());
    run(0.5);
    // The panel has sprung up; the buttons only now begin to grow.
    EXPECT_NEAR(panel.transform().localScale().x, 1.0f, 1e-4);
    EXPECT_LT(menu->NewGameWindowPopup->alpha(), 1.0f);
    EXPECT_LT(firstButton.transform().localScale().x, 0.2f);
    // 0.8 s after the command the fade and the first button's growth have both ended.
    run(0.3);
    EXPECT_FLOAT_EQ(menu->NewGameWindowPopup->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(firstButton.transform().localScale().x, 1.0f);

    menu->MenuBtns("NewGame");
    // Closing is animated too, so the pop-up is still active right after the second command and
    // hidden within 0.12 s.
    EXPECT_TRUE(popup()->activeSelf());
    run(0.12);
    EXPECT_FALSE(popup()->activeSelf());
    // Left at 0, the panel and the button can grow from nothing at the next opening.
    EXPECT_FLOAT_EQ(panel.transform().localScale().x, 0.0f);
    EXPECT_FLOAT_EQ(firstButton.transform().localScale().x, 0.0f);
    EXPECT_FALSE(gameOpen());
}

// The old page is hidden at once with its alpha at 0, while the new one is active at once and
// fades in.
TEST_F(MenuTest, ShowPageShowsOneAndHidesTheOthersAtOnce) {
    openMenu();
    ASSERT_EQ(menu->Page.size(), 2u);
    platform::FadeGroup& home = *menu->Page[MenuScene::kHome];
    platform::FadeGroup& quick = *menu->Page[MenuScene::kQuickPlay];
    EXPECT_TRUE(home.object().activeSelf());
    EXPECT_FALSE(quick.object().activeSelf());

    menu->showPage(MenuScene::kQuickPlay);
    EXPECT_FALSE(home.object().activeSelf());
    EXPECT_FLOAT_EQ(home.alpha(), 0.0f);
    EXPECT_TRUE(quick.object().activeSelf());
    // Caught halfway: partly visible at 0.15 s, full at 0.35 s.
    run(0.15);
    EXPECT_GT(quick.alpha(), 0.0f);
    EXPECT_LT(quick.alpha(), 1.0f);
    run(0.2);
    EXPECT_FLOAT_EQ(quick.alpha(), 1.0f);

    menu->showPage(MenuScene::kHome);
    EXPECT_FALSE(quick.object().activeSelf());
    // The hidden page goes back to 0, so its next showing fades in from the start.
    EXPECT_FLOAT_EQ(quick.alpha(), 0.0f);
    EXPECT_TRUE(home.object().activeSelf());
    // An index beyond the pages hides every page.
    menu->showPage(5);
    EXPECT_FALSE(home.object().activeSelf());
    EXPECT_FALSE(quick.object().activeSelf());
}

TEST_F(MenuTest, LevelWindowSlidesInAndCloseHidesItWithoutAGame) {
    openMenu();
    SelectLevelWindow* window = levels();
    ASSERT_NE(window, nullptr);
    SceneObject& panel = window->popup->object();
    // Read before show() moves the panel. This is the place to the right where it waits, and where
    // hide() has to put it back.
    const float outside = panel.transform().localPosition().x;
    ASSERT_GT(outside, 0.0f);

    window->show();
    EXPECT_TRUE(window->object().activeSelf());
    // The window remembers the starting x when shown, and the slide out ends there again.
    EXPECT_FLOAT_EQ(window->startedPos, outside);
    // The slide ends before the fade: at 0.32 s the panel is in place but not yet opaque, and at
    // 0.52 s it is.
    run(0.32);
    EXPECT_FLOAT_EQ(panel.transform().localPosition().x, 0.0f);
    EXPECT_LT(window->popup->alpha(), 1.0f);
    run(0.2);
    EXPECT_FLOAT_EQ(window->popup->alpha(), 1.0f);

    prefs().setString(PrefsKeys::GameType, "HARD");
    // "Close" goes through the same call as a level name, but must neither replace the stored HARD
    // nor start a game.
    window->hide("Close");
    run(0.45);
    // Still active at 0.45 s, because the window is hidden only when the slide out ends.
    EXPECT_TRUE(window->object().activeSelf());
    run(0.1);
    EXPECT_FALSE(window->object().activeSelf());
    EXPECT_FLOAT_EQ(panel.transform().localPosition().x, outside);
    EXPECT_FLOAT_EQ(window->popup->alpha(), 0.0f);
    EXPECT_EQ(gameType(), "HARD");
    run(1);
    EXPECT_FALSE(gameOpen());
}

TEST_F(MenuTest, ALevelChosenInTheWindowStartsThatGame) {
    for (const std::string level : {"EASY", "EXPERT", "TWOPLAYER"}) {
        SCOPED_TRACE(level);
        openMenu();
        SelectLevelWindow* window = levels();
        window->show();
        run(0.6);
        // A tween of the whole run (on the kept advertising object) that is still going.
        world().tweens().scale(AdManager::instance->object(), 2.0f, 10.0f);
        // The level travels with the slide: at 0.3 s nothing is written, and by 0.55 s the mode is
        // stored and the game is open.
        window->hide(level);
        run(0.3);
        EXPECT_EQ(gameType(), "<absent>") << "written only when the slide ends";
        run(0.25);
        EXPECT_EQ(gameType(), level);
        EXPECT_TRUE(gameOpen());
        // The 10 s tween started above had most of its time left and sat on an object that
        // outlives the scene, so a count of 0 means that starting the game stops all tweens and
        // not only the menu's.
        EXPECT_EQ(world().tweens().count(), 0u);
        // Without this the next pass would find the old mode where it expects "<absent>".
        prefs().deleteKey(PrefsKeys::GameType);
    }
}

TEST_F(MenuTest, ModeHandlersGoThroughTheLoadingScreen) {
    struct Case {
        const char* name;
        // A plain function rather than a pointer to member: GCC 12's vptr check misreads a
        // call through a member pointer held in a local table.
        void (*handler)(MainController&);
        GameModeType mode;
        // Clicks the handler adds; the two-player one adds none.
        int clicks;
    };
    const Case cases[] = {
        {"easy", [](MainController& m) { m.onModeEasy(); }, GameModeType::EASY, 1},
        {"medium", [](MainController& m) { m.onModeMedium(); }, GameModeType::MEDIUM, 1},
        {"hard", [](MainController& m) { m.onModeHard(); }, GameModeType::HARD, 1},
        {"expert", [](MainController& m) { m.onModeExpert(); }, GameModeType::EXPERT, 1},
        {"two players", [](MainController& m) { m.onMode2Player(); }, GameModeType::TWOPLAYER, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first-run steps clear ContinuedBtn, so the 1 checked below was written by the
        // handler.
        prefs().setInt(PrefsKeys::FirstTime, 0);
        openMenu();
        controller().CurrentSceneName(ScenceName::MenuScene);
        // What an earlier game of another level left.
        prefs().setString(PrefsKeys::GameType, c.mode == GameModeType::EASY ? "EXPERT" : "EASY");
        const int before = clicks();
        c.handler(*main);
        EXPECT_EQ(controller().getCurrentMode(), c.mode);
        // The game screen starts in the mode written here, and Continue shows from now on.
        EXPECT_EQ(prefs().getString(PrefsKeys::GameType, ""), GameModeTypeName(c.mode));
        EXPECT_EQ(prefs().getInt(PrefsKeys::ContinuedBtn, 0), 1);
        EXPECT_EQ(controller().CurrentSceneName(), ScenceName::MainPlayGame);
        EXPECT_EQ(controller().LastSceneName(), ScenceName::MenuScene);
        // The handler only fills in the request for the loading screen, so the target scene and
        // load mode can be read before time moves on.
        EXPECT_EQ(Loading::sceneNameToLoad, kGameScene);
        EXPECT_EQ(Loading::loadSceneMode, platform::SceneLoadMode::Single);
        // One step runs before the clicks are counted; the fields above needed none.
        backend->step();
        EXPECT_EQ(clicks(), before + c.clicks);
        EXPECT_TRUE(backend->runUntil([this] { return gameOpen(); }, 2));
        EXPECT_FALSE(open(MenuScene::kSceneName));
    }
}

TEST_F(MenuTest, SettingsOpenOverTheMenuHelpClicksExitQuits) {
    openMenu();
    controller().CurrentSceneName(ScenceName::MenuScene);
    int before = clicks();
    main->onHelp();
    backend->step();
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_EQ(controller().CurrentSceneName(), ScenceName::MenuScene);

    // The count is taken again before each handler, so a difference belongs to that handler alone.
    before = clicks();
    main->onSetting();
    EXPECT_EQ(controller().CurrentSceneName(), ScenceName::Settings);
    EXPECT_EQ(Loading::sceneNameToLoad, kSettingsScene);
    // Additive keeps the menu open beneath the settings, where a game start uses Single and
    // replaces it.
    EXPECT_EQ(Loading::loadSceneMode, platform::SceneLoadMode::Additive);
    backend->step();
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_TRUE(backend->runUntil([this] { return open(kSettingsScene); }, 2));
    EXPECT_TRUE(open(MenuScene::kSceneName));
    EXPECT_EQ(quit().requests(), 0);

    before = clicks();
    main->onExit();
    backend->step();
    EXPECT_EQ(quit().requests(), 1);
    // Called directly, onExit() adds no click, though the back key adds one even when it quits.
    EXPECT_EQ(clicks(), before);
}

TEST_F(MenuTest, BackKeyQuitsFromTheMenuAndOnlyClicksUnderTheSettings) {
    struct Case {
        ScenceName current;
        int quits;
    };
    // The controller's scene name decides: MenuScene and StageGame ask to quit once, Settings does
    // not, and the click comes in all three.
    for (const Case c : {Case{ScenceName::MenuScene, 1}, Case{ScenceName::StageGame, 1},
                         Case{ScenceName::Settings, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.current));
        openMenu();
        controller().CurrentSceneName(c.current);
        // The request count keeps growing over the passes, so the difference is what gets
        // compared.
        const int quitsBefore = quit().requests();
        const int before = clicks();
        backend->pressBack();
        backend->step();
        EXPECT_EQ(quit().requests() - quitsBefore, c.quits);
        EXPECT_EQ(clicks(), before + 1);
        // Quitting is only a request, so the scene is still there afterwards.
        EXPECT_TRUE(open(MenuScene::kSceneName));
    }
}

TEST_F(MenuTest, BackgroundIsTheChosenOneAgainAfterASkinChangeOnTheBus) {
    // The two choices differ on purpose, so taking the board's choice for the background would
    // show up. Both are made before the menu starts, because it picks its picture then.
    controller().ChooseBackground(1);
    controller().ChooseBoard(2);
    openMenu();
    auto* bg = main->bg->component<platform::UiImage>();
    ASSERT_NE(bg, nullptr);
    ASSERT_NE(bg->picture(), nullptr);
    EXPECT_EQ(bg->picture()->width, 301) << "the background, not the board skin";

    // The index the settings screen sends is not used: the choice decides.
    controller().ChooseBackground(2);
    MessageEvent::MessageEventMgr::Default()
        .BroadcastEvent<MessageEvent::IMessageEventPauseGamePlay>(
            [](MessageEvent::IMessageEventPauseGamePlay& l) { l.onSkinChange(0); });
    // The message carries 0 while the stored choice is 2. The width goes from 301 to 302, so the
    // listener looked the choice up again.
    EXPECT_EQ(bg->picture()->width, 302);

    // Leaving the menu takes the controller off the bus.
    enter(kGameScene);
    // Addressed to MainController itself, the broadcast counts the controllers still registered; a
    // leftover one would be called after its scene was gone.
    int listeners = 0;
    MessageEvent::MessageEventMgr::Default().BroadcastEvent<MainController>(
        [&listeners](MainController&) { ++listeners; });
    EXPECT_EQ(listeners, 0);
}

TEST_F(MenuTest, SkinChangeOnTheBusReachesOnlyTheBackground) {
    openMenu();
    controller().CurrentSceneName(ScenceName::MenuScene);
    // The other notifications do nothing on the menu.
    auto& bus = MessageEvent::MessageEventMgr::Default();
    bus.BroadcastEvent<MessageEvent::IMessageEventPauseGamePlay>(
        [](MessageEvent::IMessageEventPauseGamePlay& l) {
            l.onResumeGamePlay(true);
            l.onPlayAgainPlay();
            l.onPlayNextStagePlay();
            l.onGoToHome();
        });
    // Gives a scene change time to show if one of the four notifications had started it.
    run(1);
    EXPECT_TRUE(open(MenuScene::kSceneName));
    EXPECT_FALSE(gameOpen());
    EXPECT_EQ(controller().CurrentSceneName(), ScenceName::MenuScene);
}

}  // namespace
