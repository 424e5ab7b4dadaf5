// Whole games of the real program in a real X window, pressed from outside: each computer
// level from the menu to a finished game (a win against Easy, losses against the others;
// the three board sizes), and a two-player game to its end. The person's turns are chosen
// from the position the game saved in its data folder at the start of each turn, never
// from what the computer is expected to play. At the end the back key takes the game home
// from the window of a won, a lost and a two-player game and from the New Game window a lost
// game's window opens; the finished game is checked in the game file, the preferences and
// the saved game.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppRunSupport.h"
#include "persistence/GameInfo.h"
#include "persistence/GameProgressUtils.h"
#include "persistence/GameTypes.h"
#include "persistence/PdnFile.h"
#include "rules/CheckersLogic.h"
#include "support/Patience.h"
#include "xwindow/AppXWindow.h"

using AppRun::StoredPrefs;
using Assets::Script::CheckersLogic;
using Assets::Script::Role;
using Assets::Script::Turn;
using XWindow::Aim;
using XWindow::choose;
using XWindow::Clock;
using XWindow::GameWindow;
using XWindow::RgbaImage;
using XWindow::snapshotPath;
namespace Screens = XWindow::Screens;
namespace Menu = AppRun::Menu;
namespace Settings = AppRun::Settings;
using namespace std::chrono_literals;

namespace {

// The games written to games.pdn in the data folder.
std::vector<persistence::PdnGame> gameFile(const std::filesystem::path& data) {
    std::ifstream in(data / "games.pdn", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    auto games = persistence::PdnFile::Read(text.str());
    if (!games) return {};
    return *games;
}

// What the person does once the window at the end of a game shows: close the game's
// window; press the back key; or the window's button, then the back key on the New Game
// window it opens.
enum class AtTheEnd { Close, Back, NewGameThenBack };

class AppXWindowGameTest : public XWindow::FlowTest {
protected:
    // The back key on the game screen goes home, whatever window is over the game: the
    // menu, with the game (saved and recorded when it ended) left as it was.
    static void backToTheMenu(GameWindow& game, const std::string& from) {
        game.key("Escape");
        ASSERT_TRUE(game.waitFor("the menu after " + from,
                                 [&](const RgbaImage& s) { return Screens::menu(game, s); }));
    }

    // Plays the person's side of a game against the computer to its end. At each of the
    // person's turns the game saves the position; the test waits for that save, reads the
    // position from it, checks that the screen shows it, and presses the chosen turn.
    // Returns the count of the person's turns.
    struct Played {
        int personTurns = 0;
    };
    Played playToTheEnd(GameWindow& game, GameModeType mode, int size, Aim aim,
                        const std::string& midShot) {
        Played played;
        const std::string saved = snapshotPath(data(), mode);
        const auto until = Clock::now() + TestSupport::patience(150s);
        while (Clock::now() < until) {
            // The game's end is written to the game file; until then a turn of the person's
            // shows as a save with the count of their turns so far.
            if (!gameFile(data()).empty()) return played;
            auto loaded = GameProgressUtils::ReadFile(saved);
            if (!loaded || loaded->moveRed != played.personTurns) {
                if (!game.process().running()) break;
                std::this_thread::sleep_for(30ms);
                continue;
            }
            EXPECT_EQ(loaded->gameMode, mode);
            EXPECT_EQ(loaded->moveBlack, played.personTurns) << "the computer's turns";
            EXPECT_EQ(loaded->logic.BoardSize(), size);
            const auto shown = game.waitForBoard(loaded->logic, "the saved position");
            if (!shown) return played;
            if (played.personTurns == 2 && !midShot.empty()) GameWindow::keep(midShot, *shown);
            const Turn turn = choose(loaded->logic, Role::Black, aim);
            game.clickSquare(size, turn.front().from.x, turn.front().from.y);
            game.clickSquare(size, turn.back().to.x, turn.back().to.y);
            ++played.personTurns;
        }
        ADD_FAILURE() << "the game did not end in time (" << played.personTurns
                      << " turns of the person's played)";
        return played;
    }

    // What a finished game against the computer leaves: the game file's one game with the
    // result, the best time of a win, and no saved game of the level.
    void expectFinished(GameModeType mode, int size, Role winner, const Played& played,
                        const char* bestTimeKey) {
        const auto games = gameFile(data());
        ASSERT_EQ(games.size(), 1u) << "games.pdn";
        const persistence::PdnGame& recorded = games.front();
        // The person opens: Black moves first.
        EXPECT_EQ(recorded.result,
                  persistence::PdnFile::ResultText(size, winner == Role::Black ? 1 : -1));
        const int turns = static_cast<int>(recorded.moves.size());
        // A win ends on the person's turn; a loss on the computer's.
        EXPECT_EQ(turns,
                  winner == Role::Black ? 2 * played.personTurns - 1 : 2 * played.personTurns);
        const std::string* white = recorded.tag("White");
        const std::string* black = recorded.tag("Black");
        ASSERT_TRUE(white != nullptr && black != nullptr);
        EXPECT_NE((*white + *black).find("Computer (" + GameModeTypeName(mode) + ")"),
                  std::string::npos);

        const StoredPrefs prefs = StoredPrefs::read(data());
        EXPECT_EQ(prefs.textOf("GameType"), GameModeTypeName(mode));
        if (winner == Role::Black) {
            const auto best = prefs.textOf(bestTimeKey);
            ASSERT_TRUE(best) << bestTimeKey;
            EXPECT_GT(std::stol(*best), 0);
            EXPECT_EQ(std::stol(*best) % 1000, 0) << "whole seconds";
        } else {
            // The settings record writes every key, a level without a win as "none yet".
            const auto best = prefs.textOf(bestTimeKey);
            EXPECT_EQ(best.value_or(std::to_string(GameInfo::NO_BEST_TIME)),
                      std::to_string(GameInfo::NO_BEST_TIME))
                << bestTimeKey;
        }

        // The game is over: Continue on the menu must not bring it back.
        EXPECT_FALSE(std::filesystem::exists(snapshotPath(data(), mode)))
            << "the finished game is still saved";
    }

    // A game against the computer from the menu to its end.
    void playLevel(GameModeType mode, int modeIndex, int size, int sizeIndex, Aim aim,
                   const char* bestTimeKey, bool keepPopup, AtTheEnd atTheEnd) {
        auto game = start();
        ASSERT_TRUE(game);
        ASSERT_TRUE(
            game->waitFor("the menu", [&](const RgbaImage& s) { return Screens::menu(*game, s); }));
        if (sizeIndex != Settings::kBoard8x8) chooseBoardSize(*game, sizeIndex);
        if (HasFatalFailure()) return;
        const std::string name = GameModeTypeName(mode);
        std::string lower = name;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        startMode(*game, modeIndex, keepPopup ? "new-game-popup" : "");
        if (HasFatalFailure()) return;
        const Played played = playToTheEnd(*game, mode, size, aim, "game-" + lower);
        // Nothing after a turn that went wrong says more.
        ASSERT_FALSE(HasFailure());
        const auto end = game->waitFor("the end of the game", [&](const RgbaImage& s) {
            return Screens::endWindow(*game, s);
        });
        ASSERT_TRUE(end);
        const std::string ended = lower + (aim == Aim::Win ? "-won" : "-lost");
        GameWindow::keep(ended, game->settled());
        if (atTheEnd == AtTheEnd::Back) backToTheMenu(*game, "the window of the " + ended);
        if (atTheEnd == AtTheEnd::NewGameThenBack) {
            game->click(Screens::kLoseWindowNewGame);
            const auto window = game->waitFor("the New Game window", [&](const RgbaImage& s) {
                return Screens::gameNewGameWindow(*game, s);
            });
            ASSERT_TRUE(window);
            GameWindow::keep("new-game-window", game->settled());
            backToTheMenu(*game, "the New Game window");
        }
        if (HasFatalFailure()) return;
        closeAndExpectCleanEnd(*game);
        expectFinished(mode, size, aim == Aim::Win ? Role::Black : Role::White, played,
                       bestTimeKey);
    }
};

TEST_F(AppXWindowGameTest, AGameOnSixBySixIsWonAgainstEasy) {
    playLevel(GameModeType::EASY, 0, 6, Settings::kBoard6x6, Aim::Win, "kBestTimeEasy", true,
              AtTheEnd::Back);
}

TEST_F(AppXWindowGameTest, AGameOnEightByEightIsLostAgainstMedium) {
    playLevel(GameModeType::MEDIUM, 1, 8, Settings::kBoard8x8, Aim::Lose, "kBestTimeMedium", false,
              AtTheEnd::Back);
}

TEST_F(AppXWindowGameTest, AGameOnTenByTenIsLostAgainstHard) {
    playLevel(GameModeType::HARD, 2, 10, Settings::kBoard10x10, Aim::Lose, "kBestTimeHard", false,
              AtTheEnd::NewGameThenBack);
}

TEST_F(AppXWindowGameTest, AGameOnSixBySixIsLostAgainstExpert) {
    playLevel(GameModeType::EXPERT, 3, 6, Settings::kBoard6x6, Aim::Lose, "kBestTimeExpert", false,
              AtTheEnd::Close);
}

// Two players on one screen, 6 x 6: player two (the black pieces) opens and gives pieces
// away, player one takes them, both pressed on the same window. Nothing is saved between
// turns, so each turn waits until the screen shows the position it leaves.
TEST_F(AppXWindowGameTest, ATwoPlayerGameIsPlayedToItsEnd) {
    auto game = start();
    ASSERT_TRUE(game);
    ASSERT_TRUE(
        game->waitFor("the menu", [&](const RgbaImage& s) { return Screens::menu(*game, s); }));
    chooseBoardSize(*game, Settings::kBoard6x6);
    if (HasFatalFailure()) return;
    startMode(*game, 5, "");
    if (HasFatalFailure()) return;

    constexpr int kSize = 6;
    CheckersLogic logic(kSize, AppRun::firstRunRules());
    Role side = Role::White;
    Role winner = Role::NONE;
    int turns = 0;
    while (turns < 80) {
        winner = logic.CheckEndGameGetWinner(side);
        if (winner != Role::NONE) break;
        // The side's turn has begun once its pieces that can move are marked.
        const auto shown = game->waitForTurn(logic, side, "turn " + std::to_string(turns + 1));
        ASSERT_TRUE(shown);
        if (turns == 3) GameWindow::keep("two-players", *shown);
        const Turn turn = choose(logic, side, side == Role::White ? Aim::Lose : Aim::Win);
        game->clickSquare(kSize, turn.front().from.x, turn.front().from.y);
        game->clickSquare(kSize, turn.back().to.x, turn.back().to.y);
        logic.MakeMoveSeq(turn);
        ++turns;
        side = Assets::Script::Opponent(side);
    }
    ASSERT_EQ(winner, Role::Black) << "player one takes everything";
    ASSERT_TRUE(game->waitForBoard(logic, "the last position"));
    const auto end = game->waitFor("the two players' window", [&](const RgbaImage& s) {
        return Screens::endWindow(*game, s);
    });
    ASSERT_TRUE(end);
    GameWindow::keep("two-players-end", game->settled());
    backToTheMenu(*game, "the two players' window");
    if (HasFatalFailure()) return;
    closeAndExpectCleanEnd(*game);

    // The game file holds the game, player two having opened; nothing was saved as a game
    // to continue.
    const auto games = gameFile(data());
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games.front().result, persistence::PdnFile::ResultText(kSize, -1));
    EXPECT_EQ(static_cast<int>(games.front().moves.size()), turns);
    const std::string* white = games.front().tag("White");
    const std::string* black = games.front().tag("Black");
    ASSERT_TRUE(white != nullptr && black != nullptr);
    EXPECT_NE((*white + *black).find("Player 1"), std::string::npos);
    EXPECT_NE((*white + *black).find("Player 2"), std::string::npos);
    for (const GameModeType mode :
         {GameModeType::EASY, GameModeType::MEDIUM, GameModeType::HARD, GameModeType::EXPERT})
        EXPECT_FALSE(std::filesystem::exists(snapshotPath(data(), mode)));
    EXPECT_EQ(StoredPrefs::read(data()).textOf("GameType"),
              GameModeTypeName(GameModeType::TWOPLAYER));
}

}  // namespace
