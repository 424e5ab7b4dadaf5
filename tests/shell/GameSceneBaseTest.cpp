/*
 * Steps a World with real screen components and checks which back operation a press of the back
 * key calls on the live screens, and how often a screen counts as a listener on the message bus.
 * The screens record their calls by name, so a case clears the records, steps one frame and
 * compares the whole sequence. GameController's current scene name picks the operation. That
 * controller and the bus are reached through static accessors and could outlast a case, so the
 * fixture tears them down.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/InputState.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "shell/GameController.h"
#include "shell/GameSceneBase.h"
#include "shell/MessageEventMgr.h"
#include "shell/SoundController.h"

using platform::World;

namespace {

// A screen that counts what reaches it, in order.
class CountingScreen : public GameSceneBase {
public:
    void OnBackButtonPressed() override {
        calls.push_back("back");
        GameSceneBase::OnBackButtonPressed();
    }
    void UpdateState() override { calls.push_back("state"); }
    std::vector<const char*> calls;
};

// A screen with its own top-layer handling, like the settings screen.
class ClosingScreen : public CountingScreen {
public:
    void OnDisableTopLayoutPressed() override { calls.push_back("close"); }
};

class GameSceneBaseTest : public ::testing::Test {
protected:
    GameSceneBaseTest() {
        SoundController::resetApplicationQuitForTests();
        GameController::DestroyInstanceForTests();
    }
    ~GameSceneBaseTest() override {
        // This body runs before the member `world` is destroyed, so the bus and the controller go
        // while the screens still exist.
        MessageEvent::MessageEventMgr::Default().DestroyInstance();
        GameController::DestroyInstanceForTests();
    }
    void pressBack() {
        // The screens react during the step, so one call stands for one press and one frame.
        world.input().pressBack();
        world.step(0.016f);
    }
    // Counts the bus's listeners that are screens.
    static int screensOnBus() {
        int n = 0;
        // The callback runs once per registration it reaches, so a screen entered twice would
        // raise the count.
        MessageEvent::MessageEventMgr::Default().BroadcastEvent<GameSceneBase>(
            [&n](GameSceneBase&) { ++n; });
        return n;
    }

    World world;
};

TEST_F(GameSceneBaseTest, TheBackKeyReachesEveryLiveScreenAsTheCurrentScreenDecides) {
    auto* game = platform::SceneObject::create("game")->addComponent<CountingScreen>();
    auto* settings = platform::SceneObject::create("settings")->addComponent<ClosingScreen>();
    // Lets the new screens get through their first frame; the clears below then drop whatever it
    // recorded.
    world.step(0.016f);
    game->calls.clear();
    settings->calls.clear();

    // Settings open over the game: both get the top-layer operation.
    GameController::Instance().CurrentSceneName(ScenceName::Settings);
    pressBack();
    EXPECT_EQ(game->calls, (std::vector<const char*>{"state"}));
    EXPECT_EQ(settings->calls, (std::vector<const char*>{"close", "state"}));

    // Any other screen: both get their back operation, before their frame's own work.
    for (ScenceName current :
         {ScenceName::MenuScene, ScenceName::MainPlayGame, ScenceName::StageGame}) {
        game->calls.clear();
        settings->calls.clear();
        GameController::Instance().CurrentSceneName(current);
        pressBack();
        EXPECT_EQ(game->calls, (std::vector<const char*>{"back", "state"}));
        EXPECT_EQ(settings->calls, (std::vector<const char*>{"back", "state"}));
    }

    // No key, no back operation; and a disabled screen hears nothing.
    game->calls.clear();
    settings->calls.clear();
    settings->setEnabled(false);
    world.step(0.016f);
    EXPECT_EQ(game->calls, (std::vector<const char*>{"state"}));
    EXPECT_TRUE(settings->calls.empty());
}

TEST_F(GameSceneBaseTest, StartAndEndListenMessageRegisterOnTheBusOnce) {
    auto* a = platform::SceneObject::create("a")->addComponent<CountingScreen>();
    auto* b = platform::SceneObject::create("b")->addComponent<ClosingScreen>();
    EXPECT_EQ(screensOnBus(), 0);
    a->StartListenMessage();
    // A repeated start must not add an entry: a twice and b once gives 2, not 3.
    a->StartListenMessage();
    b->StartListenMessage();
    EXPECT_EQ(screensOnBus(), 2);
    a->EndListenMessage();
    EXPECT_EQ(screensOnBus(), 1);
    b->EndListenMessage();
    // A repeated end is harmless, and the count stays at 0.
    b->EndListenMessage();
    EXPECT_EQ(screensOnBus(), 0);
}

}  // namespace
