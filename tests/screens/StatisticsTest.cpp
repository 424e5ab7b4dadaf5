// The statistics page and the resign button, as a player meets them: games played to their
// ends (won, lost, resigned, two players, drawn) show on the page reached from the menu and
// from the settings screen, they stay after a restart, and a reset asks first and counts on
// from then, leaving games.pdn as it was. Resign asks first and ends the game as a loss:
// in games.pdn with its result, the level's save gone, counted once.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "MenuAndGameFixture.h"
#include "board/Hint.h"
#include "persistence/GameStatistics.h"
#include "persistence/PdnFile.h"
#include "persistence/StageManager.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/UiImage.h"
#include "scenes/StatisticsPageLayout.h"
#include "screens/StatisticsPage.h"
#include "session/LastLook.h"
#include "session/LoseWindow.h"
#include "session/MsgBox.h"
#include "session/TowPlayersWindow.h"
#include "session/WinController.h"
#include "ui_util/NoticeLine.h"

namespace {

using Role = Assets::Script::Role;

// One row of the games table as the page shows it.
struct ShownRow {
    std::string played, won, lost, drawn, best, streak, longest;
    bool operator==(const ShownRow&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ShownRow& r) {
    return out << "{" << r.played << " " << r.won << " " << r.lost << " " << r.drawn << " "
               << r.best << " " << r.streak << " " << r.longest << "}";
}

class StatisticsTest : public MenuAndGameFixture {
public:
    void SetUp() override {
        // Preferences on disk, so that a restart reads back what the run stored.
        world().setPrefs(std::make_unique<platform::PreferenceStore>(data.file("data")));
        GameController::DestroyInstanceForTests();
        StageManager::ResetInstance();
        MsgBox::isShow = false;
        MenuAndGameFixture::SetUp();
    }
    void TearDown() override {
        StageManager::ResetInstance();
        MsgBox::isShow = false;
    }

    // A new run on the same data folder: the preferences, the settings record and the stage
    // store read again from disk, and the menu as the splash opens it.
    void restart() {
        if (open(kGameScene)) toMenu();
        world().setPrefs(std::make_unique<platform::PreferenceStore>(data.file("data")));
        GameController::DestroyInstanceForTests();
        StageManager::ResetInstance();
        enter(MenuScene::kSceneName);
        controller().CurrentSceneName(ScenceName::MenuScene);
        ASSERT_TRUE(backend->runUntil([this] { return menuReady(); }, 3));
        run(1.1);
    }

    std::string gameFile() { return world().services().dataFolder().file("games.pdn"); }
    std::vector<persistence::PdnGame> games() {
        if (!std::filesystem::exists(gameFile())) return {};
        auto read = persistence::PdnFile::Read(fileBytes(gameFile()));
        EXPECT_TRUE(read.has_value()) << read.error().message;
        return read ? *read : std::vector<persistence::PdnGame>{};
    }
    // The colour of the person's (or player one's) pieces in a recorded game, and of the
    // side the result says won ("" for a draw or none).
    static std::string colourOf(const persistence::PdnGame& g, const std::string& name) {
        if (*g.tag("White") == name) return "White";
        if (*g.tag("Black") == name) return "Black";
        return "?";
    }
    static std::string winnerOf(const persistence::PdnGame& g) {
        if (g.result == "1-0" || g.result == "2-0") return "White";
        if (g.result == "0-1" || g.result == "0-2") return "Black";
        return "";
    }

    StatisticsPage* page() {
        platform::SceneObject* o = find(StatisticsPageLayout::kStatisticsPage);
        return o != nullptr ? o->component<StatisticsPage>() : nullptr;
    }
    // The menu's statistics button, and the page it opens.
    StatisticsPage& openFromMenu() {
        clickOn(under(home(), "Statistics"));
        StatisticsPage* p = page();
        EXPECT_NE(p, nullptr);
        EXPECT_TRUE(p != nullptr && p->isShown());
        return *p;
    }
    void closePage() {
        clickOn(find(StatisticsPageLayout::kClose));
        ASSERT_FALSE(page()->isShown());
    }
    ShownRow row(GameModeType mode) {
        const StatisticsPage* p = page();
        for (std::size_t i = 0; i < std::size(kStatisticsLevels); ++i) {
            if (kStatisticsLevels[i].mode != mode) continue;
            const StatisticsPage::GamesRow& g = p->games[i];
            return {text(g.played), text(g.won),    text(g.lost),   text(g.drawn),
                    text(g.best),   text(g.streak), text(g.longest)};
        }
        return {};
    }

    // The game's resign button, and the question's answer `answer` ("Yes" or "No").
    void resign(const char* answer) {
        clickOn(under(find("Top Bar"), "Resign"));
        ASSERT_TRUE(MsgBox::isShow) << "the question comes first";
        EXPECT_FALSE(GameManager::instnace->isPlaying) << "paused while it asks";
        run(0.6);
        clickOn(find(answer));
        backend->step();
    }
    // The window `window` has come in.
    void untilWindow(const char* window) {
        ASSERT_TRUE(backend->runUntil(
            [this, window] {
                platform::SceneObject* w = find(window);
                return w != nullptr && w->activeSelf();
            },
            2));
        run(1);
    }
};

}  // namespace

TEST_F(StatisticsTest, WonLostResignedAndTwoPlayerGamesShowOnThePageAndAfterARestart) {
    // A win in 1:15, a loss, a resigned game: all Easy.
    quickPlay("Easy");
    playATurn();
    GameManager::instnace->gameTime = 75.4f;
    gameEnds(Role::Black);
    pressInWindow("Win Window", "New Game");
    playATurn();
    gameEnds(Role::White);
    pressInWindow("Lose Window", "New Game", false);
    pressInWindow("New Game Window", "EASY");
    playATurn();
    resign("Yes");
    // Then a two-player game that player one wins.
    pressInWindow("Lose Window", "New Game", false);
    pressInWindow("New Game Window", "TWOPLAYER");
    playATurn();
    gameEnds(Role::Black);
    pressInWindow("Two Players Window", "Play Again");
    toMenu();

    ASSERT_EQ(games().size(), 4u) << "each ended game once, none left unfinished";
    openFromMenu();
    const ShownRow easy{"3", "1", "2", "0", "01:15", "0", "1"};
    const ShownRow none{"0", "0", "0", "0", "-", "0", "0"};
    const ShownRow twoPlayers{"1", "1", "0", "0", "-", "1", "1"};
    EXPECT_EQ(row(GameModeType::EASY), easy);
    EXPECT_EQ(row(GameModeType::MEDIUM), none);
    EXPECT_EQ(row(GameModeType::TWOPLAYER), twoPlayers);
    closePage();

    // The next run counts the same from what lies on disk.
    restart();
    openFromMenu();
    EXPECT_EQ(row(GameModeType::EASY), easy);
    EXPECT_EQ(row(GameModeType::TWOPLAYER), twoPlayers);
    // The stages table shows every level's 300 stages, none done yet.
    const StatisticsPage::StagesRow& stages = page()->stages.front();
    EXPECT_EQ(text(stages.done), "0 / 300");
    EXPECT_EQ(text(stages.stars), "0 / 900");
}

TEST_F(StatisticsTest, ResetAsksFirstKeepsTheRecordAndCountsOnFromThereAfterARestart) {
    quickPlay("Medium");
    playATurn();
    GameManager::instnace->gameTime = 30;
    gameEnds(Role::Black);
    pressInWindow("Win Window", "New Game");
    playATurn();
    GameManager::instnace->gameTime = 40;
    gameEnds(Role::Black);
    pressInWindow("Win Window", "New Game");
    toMenu();
    const std::string record = fileBytes(gameFile());

    StatisticsPage& p = openFromMenu();
    EXPECT_EQ(row(GameModeType::MEDIUM), (ShownRow{"2", "2", "0", "0", "00:30", "2", "2"}));
    // The question first; Cancel changes nothing.
    clickOn(find(StatisticsPageLayout::kReset));
    ASSERT_TRUE(p.questionShown());
    clickOn(find(StatisticsPageLayout::kCancel));
    EXPECT_FALSE(p.questionShown());
    EXPECT_EQ(row(GameModeType::MEDIUM).played, "2");
    // Reset: nothing counted, no best time; the record's bytes as they were.
    clickOn(find(StatisticsPageLayout::kReset));
    clickOn(find(StatisticsPageLayout::kConfirm));
    EXPECT_FALSE(p.questionShown());
    EXPECT_TRUE(p.isShown());
    EXPECT_EQ(row(GameModeType::MEDIUM), (ShownRow{"0", "0", "0", "0", "-", "0", "0"}));
    EXPECT_EQ(fileBytes(gameFile()), record);
    closePage();

    // A game after the reset counts, the earlier ones do not, in this run and the next.
    quickPlay("Medium");
    playATurn();
    gameEnds(Role::White);
    pressInWindow("Lose Window", "New Game", false);
    pressInWindow("New Game Window", "MEDIUM");
    toMenu();
    const ShownRow afterReset{"1", "0", "1", "0", "-", "0", "0"};
    openFromMenu();
    EXPECT_EQ(row(GameModeType::MEDIUM), afterReset);
    closePage();
    restart();
    openFromMenu();
    EXPECT_EQ(row(GameModeType::MEDIUM), afterReset);
    EXPECT_EQ(games().size(), 3u);
}

TEST_F(StatisticsTest, TheSettingsScreenOpensThePageAndTheBackKeyClosesIt) {
    quickPlay("Hard");
    playATurn();
    gameEnds(Role::White);
    pressInWindow("Lose Window", "New Game", false);
    pressInWindow("New Game Window", "HARD");
    clickOn(under(find("Play Bar"), "Settings"));
    ASSERT_TRUE(backend->runUntil([this] { return page() != nullptr && !open("Loading"); }, 3));
    run(0.5);
    clickOn(find("Stats Button"));
    ASSERT_TRUE(page()->isShown());
    EXPECT_EQ(row(GameModeType::HARD), (ShownRow{"1", "0", "1", "0", "-", "0", "0"}));
    backend->pressBack();
    backend->stepFrames(2);
    EXPECT_FALSE(page()->isShown()) << "the back key closes the page, not the screen";
    EXPECT_NE(page(), nullptr);
}

TEST_F(StatisticsTest, ResignAsksFirstAndEndsTheGameAsALossNotOfferedAgain) {
    quickPlay("Easy");
    // Before any turn there is nothing to give up, and the screen says so.
    clickOn(under(find("Top Bar"), "Resign"));
    EXPECT_FALSE(MsgBox::isShow);
    EXPECT_EQ(text(GamePlayController::instance->notice->text),
              GamePlayController::kNothingToResign);
    playATurn();
    ASSERT_TRUE(std::filesystem::exists(saveOf(GameModeType::EASY)));

    // "No": the game goes on where it was.
    const int turns = static_cast<int>(board()->logic->histories.size());
    resign("No");
    EXPECT_TRUE(GameManager::instnace->isPlaying);
    EXPECT_FALSE(find("Lose Window")->activeSelf());
    playATurn();
    EXPECT_GT(static_cast<int>(board()->logic->histories.size()), turns);

    // "Yes": a loss, recorded with the person's side losing, the save gone; the board looked
    // at from the window marks no turn to play.
    ASSERT_FALSE(world().findComponents<Hint>().empty()) << "the person's turn is marked";
    resign("Yes");
    untilWindow("Lose Window");
    clickOn(under(find("Lose Window"), "Board"));
    run(0.5);
    EXPECT_TRUE(GameManager::instnace->myBoard->activeSelf());
    EXPECT_TRUE(world().findComponents<Hint>().empty()) << "no marker shows";
    clickOn(find("Lose Window"));
    run(0.5);
    std::vector<persistence::PdnGame> played = games();
    ASSERT_EQ(played.size(), 1u);
    const persistence::PdnGame& game = played.front();
    EXPECT_EQ(colourOf(game, "Computer (EASY)"), winnerOf(game));
    EXPECT_NE(colourOf(game, "Player"), winnerOf(game));
    EXPECT_EQ(*game.tag("Result"), game.result);
    EXPECT_EQ(game.moves.size(), board()->logic->histories.size());
    EXPECT_FALSE(std::filesystem::exists(saveOf(GameModeType::EASY)));

    // Leaving now records nothing more, and Continue does not bring the game back.
    backend->pressBack();
    ASSERT_TRUE(backend->runUntil([this] { return menuReady(); }, 3));
    run(1.1);
    EXPECT_EQ(games().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(saveOf(GameModeType::EASY)));
    prefs().setString(PrefsKeys::GameType, "EASY");
    continueGame();
    EXPECT_EQ(board()->moveRed(), 0) << "a new game, not the resigned one";

    // No resign button with two players.
    toMenu();
    quickPlay("Two Players");
    EXPECT_FALSE(under(find("Top Bar"), "Resign")->activeSelf());
}

TEST_F(StatisticsTest, ADrawTakenIsRecordedAndCountedAsADraw) {
    quickPlay("Expert");
    playATurn();
    GameManager::instnace->SuggestDrawGame();
    run(0.6);
    clickOn(find("Yes"));
    untilInGame();
    std::vector<persistence::PdnGame> played = games();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played.front().result, "1/2-1/2");
    EXPECT_EQ(board()->moveRed(), 0) << "a new game";
    run(1);  // the question has gone
    toMenu();
    EXPECT_EQ(games().size(), 1u) << "the drawn game is not recorded again as unfinished";
    openFromMenu();
    EXPECT_EQ(row(GameModeType::EXPERT), (ShownRow{"1", "0", "0", "1", "-", "0", "0"}));
}

TEST_F(StatisticsTest, TheBoardButtonShowsTheFinalBoardUntilTheNextPress) {
    quickPlay("Easy");
    playATurn();
    GameManager::instnace->gameTime = 83;
    gameEnds(Role::Black);
    untilWindow("Win Window");
    platform::SceneObject* window = find("Win Window");
    EXPECT_EQ(text(WinController::instance->currentTimeTxt), "83000");
    EXPECT_EQ(text(WinController::instance->currentClockTxt), "01:23");
    EXPECT_FALSE(GameManager::instnace->myBoard->activeSelf()) << "the window hides the board";

    clickOn(under(window, "Board"));
    run(0.5);
    LastLook* look = window->component<LastLook>();
    ASSERT_NE(look, nullptr);
    EXPECT_TRUE(look->looking());
    EXPECT_TRUE(GameManager::instnace->myBoard->activeSelf()) << "the board shows as it ended";
    EXPECT_FLOAT_EQ(look->popup->alpha(), 0.0f);
    EXPECT_FLOAT_EQ(look->backdrop->alpha(), 0.0f);
    EXPECT_FALSE(GameManager::instnace->isPlaying) << "the ended game does not go on";

    // A press anywhere, even where the window's New Game button was, brings it back.
    clickOn(under(window, "New Game"));
    run(0.5);
    EXPECT_FALSE(look->looking());
    EXPECT_FLOAT_EQ(look->popup->alpha(), 1.0f);
    EXPECT_GT(look->backdrop->alpha(), 0.5f);
    EXPECT_FALSE(GameManager::instnace->myBoard->activeSelf());
    EXPECT_TRUE(window->activeSelf()) << "the press did not start a new game";

    // The lose window: the time as the clock shows it, and the same look.
    pressInWindow("Win Window", "New Game");
    playATurn();
    GameManager::instnace->gameTime = 42;
    gameEnds(Role::White);
    untilWindow("Lose Window");
    EXPECT_EQ(text(LoseWindow::instance->timeTxt), "Time : 00:42");
    clickOn(under(find("Lose Window"), "Board"));
    run(0.5);
    EXPECT_TRUE(GameManager::instnace->myBoard->activeSelf());
    clickOn(find("Lose Window"));
    run(0.5);
    EXPECT_FALSE(GameManager::instnace->myBoard->activeSelf());

    // The two players' window likewise.
    pressInWindow("Lose Window", "New Game", false);
    pressInWindow("New Game Window", "TWOPLAYER");
    playATurn();
    GameManager::instnace->gameTime = 61;
    gameEnds(Role::Black);
    untilWindow("Two Players Window");
    EXPECT_EQ(text(TowPlayersWindow::instance->Top), TowPlayersWindow::kPlayerOneWins);
    EXPECT_EQ(text(TowPlayersWindow::instance->timeTxt), "Time : 01:01");
    clickOn(under(find("Two Players Window"), "Board"));
    run(0.5);
    EXPECT_TRUE(GameManager::instnace->myBoard->activeSelf());
    clickOn(find("Two Players Window"));
    run(0.5);
    EXPECT_FALSE(GameManager::instnace->myBoard->activeSelf());
    EXPECT_TRUE(find("Two Players Window")->activeSelf());
}
