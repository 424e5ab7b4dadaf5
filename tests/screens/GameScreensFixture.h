#pragma once

#include <string>

#include "persistence/PrefsKeys.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/UiDropDown.h"
#include "scenes/GameScene.h"
#include "scenes/MenuLayerScene.h"
#include "scenes/MenuScene.h"
#include "scenes/SettingsLayout.h"
#include "screens/ScreensFixture.h"
#include "screens/SettingController.h"
#include "session/GameManager.h"
#include "session/GamePlayController.h"

// The screens fixture with the game's own game scene and settings layer in place of the
// stand-ins, on a 540 x 960 window: a test goes from the menu or the game to the settings
// and back by the buttons a player presses, and looks at what each screen then shows.
class GameScreensFixture : public ScreensFixture {
public:
    GameScreensFixture() {
        backend->setScreenSize(540, 960);
        GameScene::registerScene(world().scenes());
        MenuLayerScene::registerScene(world().scenes());
    }

    // A game of `mode` opened as the menu opens one, run until its first turn is shown.
    void startGame(const char* mode = "EASY") {
        prefs().setString(PrefsKeys::GameType, mode);
        enter(kGameScene);
        controller().CurrentSceneName(ScenceName::MainPlayGame);
        run(0.5);
        ASSERT_NE(GamePlayController::instance, nullptr);
        ASSERT_NE(GameManager::instnace, nullptr);
    }
    // The main menu, as the splash opens it.
    void openMenu() {
        enter(MenuScene::kSceneName);
        controller().CurrentSceneName(ScenceName::MenuScene);
    }

    GamePlayController& game() { return *GamePlayController::instance; }
    GameManager& session() { return *GameManager::instnace; }
    SettingController* settingsOrNull() { return world().findComponent<SettingController>(); }
    SettingController& settings() { return *settingsOrNull(); }
    // The settings screen's own objects (its leave buttons share names with the windows').
    platform::SceneObject* inSettings(const std::string& name) {
        return under(find(Scenes::SettingsLayout::kRootName), name);
    }

    // Presses the button `name` of the open screens and runs until the settings screen has
    // opened over them.
    void openSettingsWith(const std::string& name) {
        clickOn(find(name));
        ASSERT_TRUE(backend->runUntil(
            [this] { return settingsOrNull() != nullptr && !open("Loading"); }, 3))
            << "the settings screen did not open";
        backend->step();
    }
    // Presses the settings screen's closing button ("Resume" over a game, "Done" over the
    // menu) and runs until the layer has gone.
    void closeSettings() {
        platform::SceneObject* page = inSettings("Page");
        platform::SceneObject* button = under(page, "Resume Button");
        if (button == nullptr) button = under(page, "Done Button");
        clickOn(button);
        ASSERT_TRUE(backend->runUntil([this] { return settingsOrNull() == nullptr; }, 3));
    }
    // Opens the drop-down list `list` with a press and presses its option `index`.
    void pick(platform::UiDropDown& list, int index) {
        clickOn(&list.object());
        ASSERT_TRUE(list.isOpen());
        const float factor = static_cast<float>(world().screen().height) / 1920.0f;
        backend->click(list.rowRect(index).center() * factor);
        backend->stepFrames(2);
        ASSERT_FALSE(list.isOpen());
    }

    static int widthOf(const platform::PictureRef& p) { return p ? p->width : -1; }
};
