// The H key on the main menu as the game opens it, after the splash: it opens the help page
// whenever the menu shows with nothing over it, and does nothing while a window, the
// settings or a change of scene is over the menu.
#include <gtest/gtest.h>

#include <string>

#include "platform/input/InputState.h"
#include "platform/objects/SceneObject.h"
#include "scenes/HelpPageLayout.h"
#include "scenes/MenuScene.h"
#include "scenes/SplashScene.h"
#include "screens/ScreensFixture.h"

using platform::SceneObject;

namespace {

class MenuHelpKeyTest : public ScreensFixture {
public:
    void SetUp() override {
        backend->setScreenSize(540, 960);
        prefs().setInt(PrefsKeys::FirstTime, 1);
        prefs().setInt(PrefsKeys::ContinuedBtn, 1);
        // The first visit of a run: the splash opens the menu.
        enter(SplashScene::kSceneName);
        ASSERT_TRUE(backend->runUntil([this] { return home() != nullptr; }, 6));
        run(1.1);  // the menu's cover has faded away
    }
    SceneObject* home() { return find(MenuScene::kHomePage); }
    SceneObject* page() { return find(HelpPageLayout::kHelpPage); }
    bool pageShown() {
        SceneObject* p = page();
        return p != nullptr && p->activeInHierarchy();
    }
    // H, and the frame after it.
    void pressH() {
        backend->pressKey(platform::Key::H);
        backend->stepFrames(2);
    }
};

TEST_F(MenuHelpKeyTest, HOpensHelpWheneverNothingIsOverTheMenu) {
    // Each situation of the menu: how it comes about, whether H opens the page there, and
    // how the menu is left as it was.
    struct Case {
        const char* name;
        void (*open)(MenuHelpKeyTest&);
        bool opens;
        void (*close)(MenuHelpKeyTest&);
    };
    const auto none = [](MenuHelpKeyTest&) {};
    const Case cases[] = {
        {"the home page of the first visit", none, true, none},
        {"the New Game pop-up",
         [](MenuHelpKeyTest& t) {
             t.clickOn(t.under(t.home(), "New Game"));
             t.run(1);
         },
         false,
         [](MenuHelpKeyTest& t) {
             t.clickOn(t.under(t.find(MenuScene::kNewGamePopup), "Close"));
             t.run(0.3);
         }},
        {"the level window",
         [](MenuHelpKeyTest& t) {
             t.clickOn(t.under(t.home(), "Choose Level"));
             t.run(0.6);
         },
         false,
         [](MenuHelpKeyTest& t) {
             t.clickOn(t.under(t.find(MenuScene::kLevelWindow), "Back"));
             t.run(0.6);
         }},
        {"the quick-play page",
         [](MenuHelpKeyTest& t) {
             t.clickOn(t.under(t.home(), "Quick Play"));
             t.run(0.4);
         },
         true,
         [](MenuHelpKeyTest& t) {
             t.clickOn(t.under(t.find(MenuScene::kQuickPlayPage), "Back"));
             t.run(0.4);
         }},
        {"the settings over the menu",
         [](MenuHelpKeyTest& t) {
             t.clickOn(t.under(t.home(), "Settings"));
             ASSERT_TRUE(t.backend->runUntil([&t] { return t.open(kSettingsScene); }, 2));
         },
         false,
         [](MenuHelpKeyTest& t) {
             t.controller().unLoadScence(ScenceName::Settings, true);
             ASSERT_TRUE(t.backend->runUntil([&t] { return !t.open(kSettingsScene); }, 2));
         }},
        {"the menu again after the settings", none, true, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open(*this);
        ASSERT_FALSE(pageShown());
        const int before = clicks();
        pressH();
        EXPECT_EQ(pageShown(), c.opens);
        EXPECT_EQ(clicks(), before + (c.opens ? 1 : 0));
        if (pageShown()) {
            // Again while the page is open: nothing more; the back key closes it.
            pressH();
            EXPECT_TRUE(pageShown());
            EXPECT_EQ(clicks(), before + 1);
            backend->pressBack();
            backend->stepFrames(2);
            ASSERT_FALSE(pageShown());
        }
        c.close(*this);
    }
}

TEST_F(MenuHelpKeyTest, HDoesNothingOnceTheMenuIsLeavingForAGame) {
    // Continue fades the menu out; the game scene comes after the fade.
    clickOn(under(home(), "Continue"));
    pressH();
    EXPECT_FALSE(pageShown());
    EXPECT_TRUE(backend->runUntil([this] { return gameOpen(); }, 1));
    // Quick Play goes through the loading screen.
    enter(MenuScene::kSceneName);
    run(1.1);
    clickOn(under(home(), "Quick Play"));
    run(0.4);
    clickOn(under(find(MenuScene::kQuickPlayPage), "Medium"));
    pressH();
    EXPECT_FALSE(pageShown());
    EXPECT_TRUE(backend->runUntil([this] { return gameOpen(); }, 2));
}

}  // namespace
