// H during a game: the help page opens over the game scene as the game screen builds it,
// the game waits like under the settings, and closing the page lets it go on unchanged.
#include <gtest/gtest.h>

#include <string>

#include "board/CheckerBoard.h"
#include "persistence/PrefsKeys.h"
#include "platform/input/InputState.h"
#include "platform/ui/UiLabel.h"
#include "rules/BoardText.h"
#include "scenes/GameScene.h"
#include "scenes/HelpPageLayout.h"
#include "screens/ScreensFixture.h"
#include "session/GameManager.h"
#include "session/GamePlayController.h"

using Assets::Script::Role;
using platform::SceneObject;

namespace {

class GameHelpPageTest : public ScreensFixture {
protected:
    void SetUp() override {
        backend->setScreenSize(540, 960);
        // The game scene as the game builds it, in place of the fixture's stand-in.
        GameScene::registerScene(world().scenes());
        prefs().setString(PrefsKeys::GameType, "EASY");
        enter(kGameScene);
        controller().CurrentSceneName(ScenceName::MainPlayGame);
        run(0.5);
        ASSERT_NE(GamePlayController::instance, nullptr);
        ASSERT_NE(board(), nullptr);
    }

    GamePlayController& screen() { return *GamePlayController::instance; }
    GameManager& manager() { return *GameManager::instnace; }
    CheckerBoard* board() { return manager().checkerBoard.get(); }
    SceneObject* page() { return find(HelpPageLayout::kHelpPage); }
    bool pageShown() {
        SceneObject* p = page();
        return p != nullptr && p->activeInHierarchy();
    }
    void key(platform::Key k) {
        backend->pressKey(k);
        backend->stepFrames(2);
    }
    // The person's first legal turn, pressed on its squares; the computer is to move once it
    // has slid.
    void personPlays() {
        CheckerBoard& b = *board();
        ASSERT_FALSE(b.legalsMoves().empty());
        const CheckerBoard::Turn t = b.legalsMoves().front();
        b.GiveMeFakeRaycast(t.front().from.x, t.front().from.y);
        b.GiveMeFakeRaycast(t.back().to.x, t.back().to.y);
        ASSERT_TRUE(backend->runUntil([&b] { return !b.IsAnimating(); }, 5));
        ASSERT_EQ(b.CurrentTurn(), Role::White);
    }
    // What must not change while the page is open.
    struct State {
        const CheckerBoard* board;
        std::string position;
        int red, black;
        float clock;
        friend bool operator==(const State&, const State&) = default;
    };
    State state() {
        const CheckerBoard& b = *board();
        return {&b, Assets::Script::BoardText::FormatBoard(*b.logic), b.moveRed(), b.moveBlack(),
                manager().GameTime()};
    }
};

TEST_F(GameHelpPageTest, HOpensTheHelpPageOverTheGameWhichWaitsUntilTheBackKeyClosesIt) {
    ASSERT_FALSE(pageShown());
    personPlays();
    // H while the computer waits to answer: it does not answer until the page is closed.
    const int before = clicks();
    key(platform::Key::H);
    ASSERT_TRUE(pageShown());
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_TRUE(screen().HelpShown());
    EXPECT_FALSE(manager().isPlaying);
    EXPECT_FALSE(board()->isPlaying());
    // The page explains the rules of the game being played.
    SceneObject* text = under(page(), "Help Row 0 Text");
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->component<platform::UiLabel>()->text().find("8 \u00d7 8"), std::string::npos);
    const State paused = state();
    run(3.0);
    EXPECT_EQ(state(), paused) << "nothing moves and the clock stands while the page is open";
    EXPECT_EQ(board()->CurrentTurn(), Role::White) << "the computer has not played";

    // The back key closes the page only: the game is still open and goes on as it was.
    backend->pressBack();
    backend->stepFrames(2);
    EXPECT_FALSE(pageShown());
    EXPECT_TRUE(gameOpen());
    EXPECT_TRUE(manager().isPlaying);
    EXPECT_TRUE(board()->isPlaying());
    EXPECT_EQ(state().board, paused.board) << "the same game";
    ASSERT_TRUE(backend->runUntil([this] { return board()->CurrentTurn() == Role::Black; }, 30.0))
        << "the computer answers once the game goes on";
    EXPECT_EQ(board()->moveBlack(), paused.black + 1);
    EXPECT_GT(manager().GameTime(), paused.clock);
}

TEST_F(GameHelpPageTest, ThePageOverAGameTellsThatGameNotTheSettingsOfTheNext) {
    // The settings now ask for a 10 x 10 board with the computer opening; the game on the
    // screen is still the 8 x 8 one the person opened.
    controller().MyGameInfo().CurrentBoardSize(GameBoardSizeType::Size10x10);
    prefs().setInt(PrefsKeys::playAsDrop, 1);
    key(platform::Key::H);
    ASSERT_TRUE(pageShown());
    const auto line = [this](const char* name) {
        SceneObject* text = under(page(), name);
        return text != nullptr ? text->component<platform::UiLabel>()->text() : std::string();
    };
    EXPECT_NE(line("Help Row 0 Text").find("8 \u00d7 8"), std::string::npos)
        << line("Help Row 0 Text");
    EXPECT_NE(line("Help Row 1 Text").find("you move first"), std::string::npos)
        << line("Help Row 1 Text");
}

TEST_F(GameHelpPageTest, TheCloseButtonLeavesThePageAndTheGameGoesOn) {
    key(platform::Key::H);
    ASSERT_TRUE(pageShown());
    const State paused = state();
    // Again while open: nothing more.
    const int before = clicks();
    key(platform::Key::H);
    EXPECT_EQ(clicks(), before);
    clickOn(under(page(), HelpPageLayout::kClose));
    EXPECT_FALSE(pageShown());
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_TRUE(board()->isPlaying());
    EXPECT_EQ(state().position, paused.position);
    // The person plays on.
    personPlays();
}

TEST_F(GameHelpPageTest, AGameThatHadStoppedStaysStoppedAndTheSettingsKeepTheirKeys) {
    // Under the settings layer H is not the game's.
    controller().CurrentSceneName(ScenceName::Settings);
    key(platform::Key::H);
    EXPECT_FALSE(pageShown());
    controller().CurrentSceneName(ScenceName::MainPlayGame);

    // A game that is over: the page opens and closes, and the game stays over.
    manager().EndGame(Role::White);
    ASSERT_FALSE(manager().isPlaying);
    key(platform::Key::H);
    ASSERT_TRUE(pageShown());
    backend->pressBack();
    backend->stepFrames(2);
    EXPECT_FALSE(pageShown());
    EXPECT_FALSE(manager().isPlaying);
    EXPECT_FALSE(board()->isPlaying());
    EXPECT_TRUE(gameOpen());
}

}  // namespace
