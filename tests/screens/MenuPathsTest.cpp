// Every way into a game, pressed through the real menu and game screens one after another as
// a player goes through them, each followed to what the game screen then shows and plays:
// the difficulty badge and the cards, the level the board is played by, which level's save
// is written at the person's first turn, and the king moves the board allows.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "board/AiHandOff.h"
#include "board/CheckerBoard.h"
#include "persistence/GameInfo.h"
#include "persistence/GameProgressUtils.h"
#include "persistence/GameTypes.h"
#include "platform/SceneObject.h"
#include "platform/services/DataFolder.h"
#include "platform/ui/UiLabel.h"
#include "rules/CheckersLogic.h"
#include "scenes/GameScene.h"
#include "scenes/MenuScene.h"
#include "screens/ScreensFixture.h"
#include "session/GameManager.h"
#include "session/GamePlayController.h"

using Assets::Script::CheckersLogic;
using Assets::Script::Role;
using platform::SceneObject;

namespace {

constexpr GameModeType kLevels[] = {GameModeType::EASY, GameModeType::MEDIUM, GameModeType::HARD,
                                    GameModeType::EXPERT};

std::string fileBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class MenuPathsTest : public ScreensFixture {
public:
    void SetUp() override {
        backend->setScreenSize(540, 960);
        // The real game screen in place of the fixture's stand-in, saving into its own folder.
        GameScene::registerScene(world().scenes());
        world().services().setDataFolder(platform::DataFolder(data.file("data")));
        prefs().setInt(PrefsKeys::FirstTime, 0);
        toMenu();
    }

    // ---- Where the player is ---------------------------------------------------------------

    GamePlayController* screen() { return GamePlayController::instance; }
    CheckerBoard* board() {
        GamePlayController* s = screen();
        GameManager* m = s != nullptr ? s->gameManager.get() : nullptr;
        return m != nullptr ? m->checkerBoard.get() : nullptr;
    }
    SceneObject* home() { return find(MenuScene::kHomePage); }
    bool menuReady() {
        SceneObject* page = home();
        return page != nullptr && page->activeSelf() && !open(kGameScene);
    }
    // The game shows with its board open to the side to move: the person against the
    // computer, player two (who opens) with two players.
    bool gameReady() {
        CheckerBoard* b = board();
        if (b == nullptr || open(MenuScene::kSceneName) || !b->InputOpen()) return false;
        for (const char* window :
             {"Win Window", "Lose Window", "Two Players Window", "New Game Window"}) {
            SceneObject* w = find(window);
            if (w != nullptr && w->activeSelf()) return false;
        }
        return b->Mode == CheckerBoard::GameType::PvP || b->CurrentTurn() == Role::Black;
    }
    std::string text(const platform::Handle<platform::UiLabel>& label) {
        return label ? label->text() : "<none>";
    }

    // ---- What the player presses -----------------------------------------------------------

    // Home from a game (its top bar's button), or the menu's first start.
    void toMenu() {
        if (open(kGameScene)) {
            clickOn(under(find("Top Bar"), "Home"));
        } else {
            enter(MenuScene::kSceneName);
        }
        ASSERT_TRUE(backend->runUntil([this] { return menuReady(); }, 3));
        run(1.1);  // the menu's cover has faded away
    }
    void untilInGame() {
        ASSERT_TRUE(backend->runUntil([this] { return gameReady(); }, 4));
    }
    void menuPopup(const char* caption) {
        clickOn(under(home(), "New Game"));
        run(1);
        clickOn(under(find(MenuScene::kNewGamePopup), caption));
        untilInGame();
    }
    void levelWindow(const char* caption) {
        clickOn(under(home(), "Choose Level"));
        run(0.6);
        clickOn(under(find(MenuScene::kLevelWindow), caption));
        untilInGame();
    }
    void quickPlay(const char* caption) {
        clickOn(under(home(), "Quick Play"));
        run(0.4);
        clickOn(under(find(MenuScene::kQuickPlayPage), caption));
        untilInGame();
    }
    void continueGame() {
        clickOn(under(home(), "Continue"));
        untilInGame();
    }
    // The game's own New Game button, then the window's button for `command`.
    void gameWindow(const char* command) {
        clickOn(under(find("Play Bar"), "New Game"));
        run(1);
        pressInWindow("New Game Window", command);
    }
    // The window `window`'s button `button`, once the window has come in; then the game
    // it leads to, unless another window comes first.
    void pressInWindow(const char* window, const char* button, bool thenTheGame = true) {
        ASSERT_TRUE(backend->runUntil(
            [this, window] {
                SceneObject* w = find(window);
                return w != nullptr && w->activeSelf();
            },
            2));
        run(1);
        clickOn(under(find(window), button));
        if (thenTheGame) untilInGame();
    }
    // The person plays their first legal turn and the computer answers (its worker is
    // waited for on the wall clock, so that a broken one cannot hang the run).
    void playATurn() {
        CheckerBoard* b = board();
        ASSERT_NE(b, nullptr);
        ASSERT_FALSE(b->legalsMoves().empty());
        const CheckerBoard::Turn turn = b->legalsMoves().front();
        b->GiveMeFakeRaycast(turn.front().from.x, turn.front().from.y);
        b->GiveMeFakeRaycast(turn.back().to.x, turn.back().to.y);
        backend->stepFrames(2);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!gameReady() && std::chrono::steady_clock::now() < deadline) {
            const auto& block = b->aiHandOff();
            if (block && !block->isDone())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            else
                backend->step();
        }
        ASSERT_TRUE(gameReady());
    }
    // The board reports the end of its game, won by `winner`.
    void gameEnds(Role winner) {
        ASSERT_NE(board(), nullptr);
        board()->EndGame(winner);
        backend->step();
    }

    // ---- What lies on disk -----------------------------------------------------------------

    // A level's save: "snapshot" + level + ".dat" right after the data folder's own path.
    std::string saveOf(GameModeType level) {
        return world().services().dataFolder().path() + "snapshot" +
               std::to_string(static_cast<int>(level)) + ".dat";
    }
    // The bytes of every level's save, "" where there is none.
    std::map<GameModeType, std::string> saves() {
        std::map<GameModeType, std::string> out;
        for (GameModeType level : kLevels)
            out[level] = std::filesystem::exists(saveOf(level)) ? fileBytes(saveOf(level)) : "";
        return out;
    }
    // Writes a saved game of `level` some turns into the game.
    static void writeSave(GameModeType level, int moveRed, int moveBlack) {
        CheckersLogic logic(8, Assets::Script::RuleSet{});
        logic.MakeMoveSeq(logic.GetLegalMoves(Role::Black).front());
        logic.MakeMoveSeq(logic.GetLegalMoves(Role::White).front());
        const GameProgressUtils::GameSnapshot s{.gameMode = level,
                                                .level = 0,
                                                .gameTime = 42,
                                                .logic = logic.Clone(),
                                                .moveRed = moveRed,
                                                .moveBlack = moveBlack};
        ASSERT_TRUE(GameProgressUtils::SaveSnapshot(&s, static_cast<int>(level)));
    }

    // The turns a lone king of the person's on a corner square may make under the board's
    // own rules: one step without flying kings, the whole diagonal with them.
    int kingTurnsFromTheCorner() {
        CheckersLogic position = board()->logic->Clone();
        const int n = position.BoardSize();
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) position.SetPieceAt(x, y, Role::NONE);
        position.SetPieceAt(0, 0, Role::KING_RED);
        position.SetPieceAt(n - 1, 1, Role::White);  // off the king's diagonal
        return static_cast<int>(position.GetLegalMoves(Role::Black).size());
    }

    TempAssets data;
};

// One way into a game: how the player stands before it (which may be another game), the
// presses that lead into the game, and the game that must then show and play.
struct Path {
    const char* name;
    void (*before)(MenuPathsTest&);
    void (*go)(MenuPathsTest&);
    GameModeType mode;
    // The counters the game goes on from: a continued game's saved ones, else 0.
    int moveRed = 0;
    int moveBlack = 0;
};

void none(MenuPathsTest&) {}

// In the order a player might go through them on a new installation: each path starts where
// the one before ended, and its level differs from the one the last path left behind.
const Path kPaths[] = {
    {"Quick Play, Expert, on a fresh installation", none,
     [](MenuPathsTest& t) { t.quickPlay("Expert"); }, GameModeType::EXPERT},
    {"Quick Play, Two Players", [](MenuPathsTest& t) { t.toMenu(); },
     [](MenuPathsTest& t) { t.quickPlay("Two Players"); }, GameModeType::TWOPLAYER},
    {"New Game pop-up, Hard", [](MenuPathsTest& t) { t.toMenu(); },
     [](MenuPathsTest& t) { t.menuPopup("Hard"); }, GameModeType::HARD},
    {"Quick Play, Medium, after a Hard game", [](MenuPathsTest& t) { t.toMenu(); },
     [](MenuPathsTest& t) { t.quickPlay("Medium"); }, GameModeType::MEDIUM},
    {"Quick Play, Easy", [](MenuPathsTest& t) { t.toMenu(); },
     [](MenuPathsTest& t) { t.quickPlay("Easy"); }, GameModeType::EASY},
    {"Continue, with a saved game of the level Quick Play chose",
     [](MenuPathsTest& t) {
         t.toMenu();
         MenuPathsTest::writeSave(GameModeType::EASY, 5, 4);
     },
     [](MenuPathsTest& t) { t.continueGame(); }, GameModeType::EASY, 5, 4},
    {"New Game pop-up, Easy", [](MenuPathsTest& t) { t.toMenu(); },
     [](MenuPathsTest& t) { t.menuPopup("Easy"); }, GameModeType::EASY},
    {"Quick Play, Hard, after an Easy game", [](MenuPathsTest& t) { t.toMenu(); },
     [](MenuPathsTest& t) { t.quickPlay("Hard"); }, GameModeType::HARD},
    {"New Game pop-up, Medium", [](MenuPathsTest& t) { t.toMenu(); },
     [](MenuPathsTest& t) { t.menuPopup("Medium"); }, GameModeType::MEDIUM},
    {"New Game pop-up, Expert", [](MenuPathsTest& t) { t.toMenu(); },
     [](MenuPathsTest& t) { t.menuPopup("Expert"); }, GameModeType::EXPERT},
    {"New Game pop-up, Two Players", [](MenuPathsTest& t) { t.toMenu(); },
     [](MenuPathsTest& t) { t.menuPopup("Two Players"); }, GameModeType::TWOPLAYER},
    {"Choose Level, Easy", [](MenuPathsTest& t) { t.toMenu(); },
     [](MenuPathsTest& t) { t.levelWindow("Easy"); }, GameModeType::EASY},
    {"Choose Level, Medium", [](MenuPathsTest& t) { t.toMenu(); },
     [](MenuPathsTest& t) { t.levelWindow("Medium"); }, GameModeType::MEDIUM},
    {"Choose Level, Hard", [](MenuPathsTest& t) { t.toMenu(); },
     [](MenuPathsTest& t) { t.levelWindow("Hard"); }, GameModeType::HARD},
    {"Choose Level, Expert", [](MenuPathsTest& t) { t.toMenu(); },
     [](MenuPathsTest& t) { t.levelWindow("Expert"); }, GameModeType::EXPERT},
    {"Continue, with no saved game of the level",
     [](MenuPathsTest& t) {
         t.toMenu();
         std::filesystem::remove(t.saveOf(GameModeType::EXPERT));
     },
     [](MenuPathsTest& t) { t.continueGame(); }, GameModeType::EXPERT},
    {"Choose Level, Two Players", [](MenuPathsTest& t) { t.toMenu(); },
     [](MenuPathsTest& t) { t.levelWindow("Two Players"); }, GameModeType::TWOPLAYER},
    {"the game's New Game window, Easy, from two players", none,
     [](MenuPathsTest& t) { t.gameWindow("EASY"); }, GameModeType::EASY},
    {"the game's New Game window, Medium, then Home and Continue", none,
     [](MenuPathsTest& t) {
         t.gameWindow("MEDIUM");
         t.playATurn();
         t.toMenu();
         t.continueGame();
     },
     GameModeType::MEDIUM, 1, 1},
    {"the game's New Game window, Two Players", none,
     [](MenuPathsTest& t) { t.gameWindow("TWOPLAYER"); }, GameModeType::TWOPLAYER},
    {"the two-player window's Play Again", [](MenuPathsTest& t) { t.gameEnds(Role::Black); },
     [](MenuPathsTest& t) { t.pressInWindow("Two Players Window", "Play Again"); },
     GameModeType::TWOPLAYER},
    {"the win window's New Game, after a Hard game",
     [](MenuPathsTest& t) {
         t.toMenu();
         t.levelWindow("Hard");
         t.gameEnds(Role::Black);
     },
     [](MenuPathsTest& t) { t.pressInWindow("Win Window", "New Game"); }, GameModeType::HARD},
    {"the lose window's New Game, then Expert", [](MenuPathsTest& t) { t.gameEnds(Role::White); },
     [](MenuPathsTest& t) {
         t.pressInWindow("Lose Window", "New Game", false);
         t.pressInWindow("New Game Window", "EXPERT");
     },
     GameModeType::EXPERT},
};

TEST_F(MenuPathsTest, EveryWayIntoAGameShowsAndPlaysTheGameItNames) {
    bool flyingKings = false;
    for (const Path& path : kPaths) {
        SCOPED_TRACE(path.name);
        path.before(*this);
        if (HasFatalFailure()) return;
        // The rules switch the other way for each game, as the settings record holds them.
        flyingKings = !flyingKings;
        controller().MyGameInfo().CurrentKingType(flyingKings ? GameKingType::FlyingKing
                                                              : GameKingType::NoFlying);
        const std::map<GameModeType, std::string> before = saves();
        path.go(*this);
        if (HasFatalFailure()) return;

        GamePlayController& s = *screen();
        CheckerBoard& b = *board();
        const bool twoPlayers = path.mode == GameModeType::TWOPLAYER;
        // What the screen shows.
        EXPECT_EQ(s.AiMode->activeSelf(), !twoPlayers);
        if (!twoPlayers) {
            EXPECT_EQ(text(s.AiModeTxt), GameModeTypeName(path.mode));
        }
        EXPECT_EQ(text(s.PlayerHeader), twoPlayers ? "Player : 1" : "You");
        EXPECT_EQ(text(s.AIHeader), twoPlayers ? "Player : 2" : "Computer");
        EXPECT_EQ(text(s.MoveCountPlayer), "Move: " + std::to_string(path.moveRed));
        EXPECT_EQ(text(s.MoveCountAI), "Move: " + std::to_string(path.moveBlack));
        // Who plays, and by which rules.
        EXPECT_EQ(b.Mode,
                  twoPlayers ? CheckerBoard::GameType::PvP : CheckerBoard::GameType::VsRobot);
        if (!twoPlayers) {
            EXPECT_EQ(b.AILevel, static_cast<int>(path.mode));
        }
        EXPECT_EQ(kingTurnsFromTheCorner(), flyingKings ? 7 : 1);
        // The person's first turn saved this level's game, and no other level's.
        const std::map<GameModeType, std::string> after = saves();
        for (GameModeType level : kLevels) {
            SCOPED_TRACE("the save of " + GameModeTypeName(level));
            if (level != path.mode) {
                EXPECT_TRUE(after.at(level) == before.at(level)) << "left as it was";
                continue;
            }
            const GameProgressUtils::LoadResult saved =
                GameProgressUtils::LoadSnapShot(static_cast<int>(level));
            if (!saved) {
                ADD_FAILURE() << "no save: " << saved.error().describe();
                continue;
            }
            EXPECT_EQ(saved->gameMode, path.mode);
            EXPECT_EQ(saved->moveRed, path.moveRed);
            EXPECT_EQ(saved->moveBlack, path.moveBlack);
            EXPECT_EQ(saved->logic.Rules().flyingKing, flyingKings);
        }
        // The next start of the game screen, and Continue, come back to this mode.
        EXPECT_EQ(prefs().getString(PrefsKeys::GameType), GameModeTypeName(path.mode));
    }
}

}  // namespace
