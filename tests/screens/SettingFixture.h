#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "persistence/GameInfo.h"
#include "persistence/PrefsKeys.h"
#include "persistence/TextPrefs.h"
#include "platform/core/Log.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/media/Resources.h"
#include "platform/objects/Scene.h"
#include "platform/objects/SceneDirector.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/UiDropDown.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiToggle.h"
#include "scenes/SceneRegistry.h"
#include "screens/DialogShowListChangeBackground.h"
#include "screens/DialogShowListChangeBoard.h"
#include "screens/SettingController.h"
#include "session/GameManager.h"
#include "shell/GameController.h"
#include "shell/IMessageEventPauseGamePlay.h"
#include "shell/MessageEventMgr.h"
#include "shell/SoundController.h"
#include "support/TempAssets.h"

// Writes down, in order, what the screens below the settings screen are told.
class PauseListener : public MessageEvent::IMessageEventPauseGamePlay {
public:
    void onResumeGamePlay(bool shouldRestart) override {
        heard.push_back(shouldRestart ? "resume(restart)" : "resume(go on)");
    }
    void onSkinChange(std::int32_t skinIndex) override {
        heard.push_back("skin(" + std::to_string(skinIndex) + ")");
    }
    void onPlayAgainPlay() override { heard.emplace_back("play again"); }
    void onPlayNextStagePlay() override { heard.emplace_back("next stage"); }
    void onGoToHome() override { heard.emplace_back("home"); }

    std::vector<std::string> heard;
};

// A headless world with every scene and template of the game registered, the settings
// screen opened through the application controller as the menus and the game open it, and a
// small asset folder: the click sound, four boards and backgrounds with their icons, six
// piece pictures and the switch pictures (told apart by width: on 60, off 61). "MenuScene"
// is an empty stand-in; "GameScene" holds only a session manager, enough for the
// backward-capture switch. A listener on the bus hears what the screen broadcasts.
class SettingFixture : public ::testing::Test {
public:
    static constexpr int kSwitchOnWidth = 60;
    static constexpr int kSwitchOffWidth = 61;

    SettingFixture() {
        GameController::DestroyInstanceForTests();
        SoundController::resetApplicationQuitForTests();
        DialogShowListChangeBackground::isShow = false;
        DialogShowListChangeBoard::isShow = false;
        assets.writeWav("Sounds/click.wav", 800);
        for (int i = 0; i < 4; ++i) {
            const std::string n = std::to_string(i);
            assets.writePng("skin/board/" + n + ".png", 100 + i, 100);
            assets.writePng("skin/Backgrounds/" + n + ".png", 300 + i, 100);
            assets.writePng("skin/board/icon/board_" + n + ".png", 20 + i, 20);
            assets.writePng("skin/background/icon/bg_" + n + ".png", 40 + i, 20);
        }
        for (int i = 0; i < 6; ++i)
            assets.writePng("skin/piece/" + std::to_string(i) + ".png", 50 + i, 50);
        assets.writePng("UI/Switch_On.png", kSwitchOnWidth, 30);
        assets.writePng("UI/Switch_Off.png", kSwitchOffWidth, 30);
        startWorld();
        MessageEvent::MessageEventMgr::Default().Register(&listener, false);
    }
    ~SettingFixture() override {
        MessageEvent::MessageEventMgr::Default().UnRegister(&listener);
        backend.reset();
        MessageEvent::MessageEventMgr::Default().DestroyInstance();
        GameController::DestroyInstanceForTests();
        DialogShowListChangeBackground::isShow = false;
        DialogShowListChangeBoard::isShow = false;
    }

    // Ends this world, as quitting the game does (its preferences are saved as it goes),
    // and starts another with nothing in memory: with `dataFolder`, its preferences are
    // those stored in that folder.
    void restart(const std::string& dataFolder = {}) {
        backend.reset();
        GameController::DestroyInstanceForTests();
        SoundController::resetApplicationQuitForTests();
        startWorld(dataFolder);
    }

    // A world on the asset folder with the scenes registered; its preferences live in
    // `dataFolder` when one is given, else in memory.
    void startWorld(const std::string& dataFolder = {}) {
        backend = std::make_unique<platform::HeadlessBackend>();
        if (!dataFolder.empty())
            world().setPrefs(std::make_unique<platform::PreferenceStore>(dataFolder));
        backend->setScreenSize(540, 960);
        world().log().setSink([](platform::Log::Level, const std::string&) {});
        world().log().keepLines(true);
        world().resources().setRoot(assets.root());
        Scenes::registerAll(world());
        world().scenes().registerScene("MenuScene", [](platform::Scene& s) {
            platform::SceneObject::createIn(s, "MenuScene root");
        });
        world().scenes().registerScene("GameScene", [](platform::Scene& s) {
            platform::SceneObject* game = platform::SceneObject::createIn(s, "Game");
            game->addComponent<GameManager>()->Rules.captureBackward = false;
        });
        world().scenes().setBackgroundLoadFrames(1);
    }

    platform::World& world() { return backend->world(); }
    platform::PreferenceStore& prefs() { return world().prefs(); }
    GameInfo& info() { return GameController::Instance().MyGameInfo(); }
    int clicks() { return backend->audio().playCount("click"); }

    // Opens the settings screen as the main menu does (or, with `overGame`, as the paused
    // game does: the game scene is open below) and runs until it has opened.
    SettingController& open(bool overGame = false) {
        if (overGame) {
            world().scenes().load("GameScene");
            backend->step();
            GameController::Instance().CurrentSceneName(ScenceName::MainPlayGame);
        } else {
            world().scenes().load("MenuScene");
            backend->step();
            GameController::Instance().CurrentSceneName(ScenceName::MenuScene);
        }
        GameController::Instance().loadScence(ScenceName::Settings, true);
        const bool opened = backend->runUntil(
            [this] { return screenOrNull() != nullptr && world().findScene("Loading") == nullptr; },
            2);
        EXPECT_TRUE(opened) << "the settings screen did not open";
        backend->step();
        return *screenOrNull();
    }

    SettingController* screenOrNull() { return world().findComponent<SettingController>(); }

    // Closes the screen with its resume button and lets the layer go.
    void close(SettingController& screen) {
        screen.onResumGame();
        backend->stepFrames(3);
    }

    // Every settings-record key as stored text ("-" when absent).
    std::vector<std::string> storedRecord() {
        std::vector<std::string> out;
        for (const char* key : PrefsKeys::GameInfoKeys)
            out.push_back(prefs().hasString(key) ? prefs().getString(key) : "-");
        return out;
    }

    // The screen's controls as one line: play-as, rule, capture, king, king priority, men
    // capture, hints, board size.
    static std::string shown(const SettingController& s) {
        return s.playAsDrop->shownOption() + " | " + s.ruleDrop->shownOption() + " | " +
               s.captureDrop->shownOption() + " | " + s.kingDrop->shownOption() + " | priority " +
               (s.kingPriority->isOn() ? "on" : "off") + " | men " +
               (s.menCapture->isOn() ? "on" : "off") + " | hints " +
               (s.showHint->isOn() ? "on" : "off") + " | " + s.boardSizeDrop->shownOption();
    }

    static int widthOf(const platform::UiImage* image) {
        return image != nullptr && image->picture() ? image->picture()->width : -1;
    }

    TempAssets assets;
    std::unique_ptr<platform::HeadlessBackend> backend;
    PauseListener listener;
};
