#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "persistence/GameTypes.h"
#include "persistence/StageManager.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/media/Resources.h"
#include "platform/objects/Scene.h"
#include "platform/objects/SceneDirector.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Services.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiPlacement.h"
#include "platform/ui/UiRect.h"
#include "scenes/LoadingScene.h"
#include "scenes/StageScreenLayout.h"
#include "screens/StageController.h"
#include "screens/StageObjectBoard.h"
#include "screens/StagePage.h"
#include "shell/GameController.h"
#include "shell/SoundController.h"
#include "support/TempAssets.h"

// The stage screen as the game builds it, on a headless 540 x 960 screen (one screen pixel
// is two canvas units), with the stage files in a throw-away data folder. The two card
// pictures are told apart by their widths, and so are the backgrounds.
class StageScreenFixture : public ::testing::Test {
public:
    static constexpr const char* kScene = "StageTest";
    static constexpr int kUnlockedBoxWidth = 281;
    static constexpr int kLockedBoxWidth = 282;
    // Backgrounds are 200 + their number wide.
    static constexpr int kBackgroundWidth = 200;
    // Where swipes run: across the header, over no control.
    static constexpr float kSwipeY = 880;
    // Seconds that see a page turn through.
    static constexpr double kTurnDone = 0.6;

    StageScreenFixture() {
        GameController::DestroyInstanceForTests();
        SoundController::resetApplicationQuitForTests();
        StageManager::ResetInstance();
        assets.writeWav("Sounds/click.wav", 800);
        assets.writePng("UI/StageBox_1.png", kUnlockedBoxWidth, 320);
        assets.writePng("UI/StageBox_2.png", kLockedBoxWidth, 320);
        for (int i = 0; i < 3; ++i) {
            assets.writePng("skin/Backgrounds/" + std::to_string(i) + ".png", kBackgroundWidth + i,
                            100);
            assets.writePng("skin/board/" + std::to_string(i) + ".png", 100 + i, 100);
            assets.writePng("skin/piece/" + std::to_string(i) + ".png", 50 + i, 50);
        }
        backend = std::make_unique<platform::HeadlessBackend>();
        backend->setScreenSize(540, 960);
        world().resources().setRoot(assets.root());
        world().services().setDataFolder(platform::DataFolder(data.root().string()));
        world().log().keepLines(true);
        world().scenes().registerScene(kScene, [](platform::Scene& s) {
            Scenes::StageScreenLayout::build(s, GameController::Instance());
        });
        world().scenes().registerScene("MenuScene", [](platform::Scene&) {});
        LoadingScene::registerScene(world().scenes());
        world().scenes().setBackgroundLoadFrames(1);
    }
    ~StageScreenFixture() override {
        backend.reset();
        StageManager::ResetInstance();
        GameController::DestroyInstanceForTests();
    }

    platform::World& world() { return backend->world(); }

    // Opens the stage screen for `mode` and steps until both filled panels show.
    void open(GameModeType mode = GameModeType::EASY) {
        GameController::Instance().setCurrentMode(mode);
        world().scenes().load(kScene);
        backend->stepFrames(3);
        platform::SceneObject* root =
            world().scenes().activeScene().findRoot(Scenes::StageScreenLayout::kRootName);
        ASSERT_NE(root, nullptr);
        stage = root->component<StageController>();
        canvas = root->component<platform::Canvas>();
        ASSERT_TRUE(stage);
        ASSERT_TRUE(canvas);
    }

    int clicks() { return backend->audio().playCount("click"); }

    // The screen pixel at the middle of a control as it shows.
    platform::Vec2 screenPointOf(const platform::SceneObject& o) {
        const auto* rect = o.component<platform::UiRect>();
        return canvas->canvasToScreen(platform::UiPlacement::shownRect(*rect).center());
    }
    // A finger put down and lifted on a control, then a frame to let the click land.
    void tapOn(const platform::SceneObject& o) {
        backend->tap(screenPointOf(o));
        backend->stepFrames(2);
    }

    // A swipe from screen x `from` to `to`, by finger or mouse, then one more frame.
    void swipe(float from, float to, bool byTouch) {
        if (byTouch) {
            backend->input().pressFinger(0, {from, kSwipeY});
            backend->input().releaseFinger(0, platform::Vec2{to, kSwipeY});
        } else {
            backend->input().pressMouse({from, kSwipeY});
            backend->input().releaseMouse(platform::Vec2{to, kSwipeY});
        }
        backend->stepFrames(3);
    }

    // Turns to `page` with the next button's handler, each turn seen through.
    void goToPage(int page) {
        while (stage->_currentPage < page) {
            stage->OnNextStage();
            backend->run(kTurnDone);
        }
    }

    // The card `i` of a panel and its view.
    static platform::SceneObject& card(const StagePage& page, int i) {
        return *page.stageList.at(static_cast<std::size_t>(i));
    }
    static StageObjectBoard& view(const StagePage& page, int i) {
        return *card(page, i).component<StageObjectBoard>();
    }
    // The numbers the shown cards of a panel carry, in card order.
    static std::vector<std::string> numbersOn(const StagePage& page) {
        std::vector<std::string> numbers;
        for (int i = 0; i < static_cast<int>(page.stageList.size()); ++i) {
            if (card(page, i).activeSelf()) numbers.push_back(view(page, i)._noId->text());
        }
        return numbers;
    }
    // "first" ... "first + count - 1" as texts.
    static std::vector<std::string> numbersFrom(int first, int count) {
        std::vector<std::string> numbers;
        for (int i = 0; i < count; ++i) numbers.push_back(std::to_string(first + i));
        return numbers;
    }

    TempAssets assets;
    TempAssets data;
    std::unique_ptr<platform::HeadlessBackend> backend;
    platform::Handle<StageController> stage;
    platform::Handle<platform::Canvas> canvas;
};
