/*
 * Plays the splash scene on a simulated clock and checks when the menu is let in. SplashManager
 * fades the cover away, fills a bar, covers the screen again and only then admits the menu, whose
 * background load it holds back until then. Cases advance in frames of 1/32 s; whether a menu is
 * registered and how many frames its load takes must be set before start().
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/objects/Scene.h"
#include "platform/objects/SceneDirector.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/ui/UiImage.h"
#include "scenes/SplashScene.h"
#include "shell/GameController.h"
#include "shell/SplashManager.h"

using namespace platform;

namespace {

// 1/32 s is exact in binary, so frame times add up without drift.
constexpr float kFrame = 1.0f / 32;

class SplashTest : public ::testing::Test {
protected:
    SplashTest() {
        world.log().setSink([](Log::Level, const std::string&) {});
        world.log().keepLines(true);
        // The splash alone: each case decides whether a menu exists (registerMenu).
        SplashScene::registerScene(world.scenes());
    }
    // The controller is held statically and would otherwise carry over into the next case.
    ~SplashTest() override { GameController::DestroyInstanceForTests(); }

    void registerMenu() {
        world.scenes().registerScene(
            "MenuScene", [](Scene& scene) { SceneObject::createIn(scene, "Menu root"); });
    }
    SplashManager* start() {
        // The splash is in place when load returns, so its manager can be looked up without a
        // step.
        world.scenes().load(SplashScene::kSceneName);
        return world.findComponent<SplashManager>();
    }
    // Steps until the clock reaches `seconds`.
    void runUntil(double seconds) {
        while (world.clock().time() < seconds - 1e-9) world.step(kFrame);
    }
    bool menuShown() const { return world.findScene("MenuScene") != nullptr; }
    bool splashShown() const { return world.findScene(SplashScene::kSceneName) != nullptr; }

    World world;
};

TEST_F(SplashTest, TheMenuComesAfterTheBarFillsAndTheScreenIsCovered) {
    registerMenu();
    // Switched on first, so that the check below shows the splash itself turning it off.
    world.clock().setVsync(true);
    SplashManager* splash = start();
    ASSERT_NE(splash, nullptr);
    EXPECT_FALSE(world.clock().vsync());
    EXPECT_EQ(world.clock().targetFrameRate(), 60);
    ASSERT_NE(splash->Fade, nullptr);
    ASSERT_NE(splash->Fill, nullptr);
    EXPECT_EQ(splash->Fade->alpha(), 1.0f);
    EXPECT_EQ(splash->Fill->fillMethod(), FillMethod::Horizontal);

    // runUntil stops at the first frame at or past the given time: 1.7 s means 55 frames, or
    // 1.71875 s.
    runUntil(1.7);
    EXPECT_EQ(splash->sceneName, "MenuScene");
    EXPECT_NEAR(splash->Fade->alpha(), 0.0f, 1e-4);
    EXPECT_GT(splash->Fill->fillAmount(), 0.2f);
    EXPECT_LT(splash->Fill->fillAmount(), 0.8f);
    // Loaded as far as it goes, but held back.
    ASSERT_NE(splash->asyncOperation, nullptr);
    EXPECT_EQ(splash->asyncOperation->progress(), SceneLoad::kActivationProgress);
    EXPECT_FALSE(splash->asyncOperation->allowActivation());

    runUntil(3.55);
    EXPECT_FALSE(menuShown());
    EXPECT_TRUE(splashShown());
    EXPECT_EQ(splash->Fill->fillAmount(), 1.0f);
    EXPECT_GT(splash->Fade->alpha(), 0.5f);

    // The menu must appear between frame 114 (3.5625 s) and frame 122 (3.8125 s).
    runUntil(3.8);
    EXPECT_TRUE(menuShown());
    EXPECT_FALSE(splashShown());
}

TEST_F(SplashTest, ASlowLoadIsLetInOnlyOnceItReachesActivationProgress) {
    registerMenu();
    // About 9 s of loading at 32 frames a second.
    world.scenes().setBackgroundLoadFrames(300);
    SplashManager* splash = start();
    runUntil(6.0);
    ASSERT_NE(splash->asyncOperation, nullptr);
    // Taken out of the manager because the loop below still reads it when the splash may already
    // be gone.
    const auto load = splash->asyncOperation;
    EXPECT_LT(load->progress(), SceneLoad::kActivationProgress);
    EXPECT_FALSE(load->allowActivation());
    EXPECT_FALSE(menuShown());

    int framesAllowedEarly = 0;
    // The limit of 20 s turns a menu that never comes into a failed check instead of an endless
    // loop.
    while (!menuShown() && world.clock().time() < 20) {
        world.step(kFrame);
        if (load->allowActivation() && !(load->progress() >= SceneLoad::kActivationProgress) &&
            !load->isDone())
            ++framesAllowedEarly;
    }
    EXPECT_EQ(framesAllowedEarly, 0);
    EXPECT_TRUE(menuShown());
    // 300 frames at 32 a second take 9.375 s, far beyond the 3.8 s of the normal run, so here the
    // load decides the moment and not the animation.
    EXPECT_GT(world.clock().time(), 9.0);
    EXPECT_LT(world.clock().time(), 10.0);
}

TEST_F(SplashTest, AnUnregisteredMenuKeepsTheSplashAndIsReportedOnce) {
    SplashManager* splash = start();
    ASSERT_NE(splash, nullptr);
    // Well past the time a registered menu would be in, so a report repeated per frame would show
    // up in the count.
    runUntil(8.0);
    EXPECT_TRUE(splashShown());
    int reports = 0;
    for (const Log::Line& line : world.log().lines())
        reports += line.text.find("MenuScene") != std::string::npos ? 1 : 0;
    EXPECT_EQ(reports, 1);
}

}  // namespace
