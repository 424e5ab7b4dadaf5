// Every way into a game, pressed through the real menu and game screens one after another as
// a player goes through them, each followed to what the game screen then shows and plays:
// the difficulty badge and the cards, the level the board is played by, which level's save
// is written at the person's first turn, and the king moves the board allows.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "board/CheckerBoard.h"
#include "persistence/GameInfo.h"
#include "persistence/GameProgressUtils.h"
#include "persistence/GameTypes.h"
#include "platform/ui/UiImage.h"
#include "screens/MenuAndGameFixture.h"
#include "session/GamePlayController.h"

using Assets::Script::Role;

namespace {

class MenuPathsTest : public MenuAndGameFixture {};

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
    {"Quick Play, Master", [](MenuPathsTest& t) { t.toMenu(); },
     [](MenuPathsTest& t) { t.quickPlay("Master"); }, GameModeType::MASTER},
    {"New Game pop-up, Master, after a Master game", [](MenuPathsTest& t) { t.toMenu(); },
     [](MenuPathsTest& t) { t.menuPopup("Master"); }, GameModeType::MASTER},
    {"Choose Level, Master, after a Medium game",
     [](MenuPathsTest& t) {
         t.toMenu();
         t.quickPlay("Medium");
         t.toMenu();
     },
     [](MenuPathsTest& t) { t.levelWindow("Master"); }, GameModeType::MASTER},
    {"Continue, with a saved Master game",
     [](MenuPathsTest& t) {
         t.toMenu();
         MenuPathsTest::writeSave(GameModeType::MASTER, 7, 6);
     },
     [](MenuPathsTest& t) { t.continueGame(); }, GameModeType::MASTER, 7, 6},
    {"the game's New Game window, Master, from Expert, then Home and Continue",
     [](MenuPathsTest& t) { t.gameWindow("EXPERT"); },
     [](MenuPathsTest& t) {
         t.gameWindow("MASTER");
         t.playATurn();
         t.toMenu();
         t.continueGame();
     },
     GameModeType::MASTER, 1, 1},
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
            // Master's badge is a picture of its own.
            ASSERT_TRUE(s.AiModeImg && s.AiModeImg->picture());
            EXPECT_EQ(s.AiModeImg->picture()->path,
                      path.mode == GameModeType::MASTER ? "UI/Hud_Badge_Master" : "UI/Hud_Badge");
        }
        EXPECT_EQ(text(s.PlayerHeader), twoPlayers ? "Player : 1" : "You");
        EXPECT_EQ(text(s.AIHeader), twoPlayers ? "Player : 2" : "Computer");
        EXPECT_EQ(text(s.MoveCountPlayer), "Move: " + std::to_string(path.moveRed));
        EXPECT_EQ(text(s.MoveCountAI), "Move: " + std::to_string(path.moveBlack));
        // Who plays, and by which rules.
        EXPECT_EQ(b.Mode,
                  twoPlayers ? CheckerBoard::GameType::PvP : CheckerBoard::GameType::VsRobot);
        if (!twoPlayers) {
            EXPECT_EQ(b.AILevel, ComputerLevelOf(path.mode));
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
                GameProgressUtils::LoadSnapShot(ComputerLevelOf(level));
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
