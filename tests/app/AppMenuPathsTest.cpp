// The menu's ways into a game in the real program, pressed through its window from the
// splash on a fresh data folder: each run ends in the game it started, and what it left on
// disk says which game that was (the level's save written at the person's first turn, and
// the mode the next start and Continue come back to). The last frame of each run is kept in
// artifacts/.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppProcess.h"
#include "app/AppRunSupport.h"
#include "persistence/GameProgressUtils.h"
#include "persistence/GameTypes.h"
#include "screens/MenuManager.h"

namespace {

namespace menu_paths {

namespace Menu = AppRun::Menu;
namespace Game = AppRun::Game;
using AppRun::kMenuReady;
using AppRun::StoredPrefs;
using platform::Vec2;

// Frames of 1/60 s (--fixed-step): the pop-up springs open and its buttons grow; the quick
// play page fades in; the menu fades out (or the loading screen runs) and the game's first
// turn comes; Home goes through the loading screen back to the menu.
constexpr long long kPopupOpen = 50;
constexpr long long kPageShown = 25;
constexpr long long kToGame = AppRun::frames(MenuManager::kFadeOutSeconds) + 100;
constexpr long long kToMenu = 70;

// The modes in the order both the pop-up and the quick-play page list them.
enum Choice { kEasy, kMedium, kHard, kExpert, kMaster, kTwoPlayers };

// Presses at frames, as a person goes through the screens.
class Presses {
public:
    Presses() : frame_(kMenuReady) {}
    long long frame() const { return frame_; }
    const std::string& text() const { return text_; }

    Presses& click(Vec2 canvas, long long thenWait) {
        const AppRun::WindowPoint p = AppRun::fromCanvas(canvas);
        std::ostringstream line;
        line << "frame " << frame_ << " click " << p.x << ' ' << p.y << "\n";
        text_ += line.str();
        frame_ += thenWait;
        return *this;
    }
    Presses& quickPlay(Choice c) {
        click(Menu::kQuickPlay, kPageShown);
        return click(Menu::quickPlayButton(c), kToGame);
    }
    Presses& newGame(Choice c) {
        click(Menu::kNewGame, kPopupOpen);
        return click(Menu::modeButton(c), kToGame);
    }
    Presses& home() { return click(Game::kHome, kToMenu); }

private:
    long long frame_;
    std::string text_;
};

class AppMenuPathsTest : public ::testing::Test {
protected:
    AppMenuPathsTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              ("checkers-menu-paths-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(data());
    }
    ~AppMenuPathsTest() override { std::filesystem::remove_all(dir); }

    std::filesystem::path data() const { return dir / "data"; }
    // A level's save, in the data folder.
    std::string saveOf(GameModeType level) const {
        return (data() / ("snapshot" + std::to_string(ComputerLevelOf(level)) + ".dat")).string();
    }

    // Runs the program from the splash through `presses` and a little after, keeping the
    // last frame as artifacts/menu-paths-<shot>.png.
    void play(const Presses& presses, const std::string& shot) {
        const auto script = dir / "input.txt";
        std::ofstream(script) << presses.text();
        const auto picture = AppRun::artifacts() / ("menu-paths-" + shot + ".png");
        std::filesystem::remove(picture);
        const AppTest::AppRun run = AppTest::RunApp(
            {"--input", script.string(), "--frames", std::to_string(presses.frame() + 10),
             "--screenshot", picture.string(), "--data-dir", data().string(), "--assets",
             CHECKERS_ASSETS_DIR, "--fixed-step", "--unpaced", "--mute"});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(std::filesystem::exists(picture));
    }

    // The names of the levels whose game lies saved, each checked to be a game of its own
    // level that stands at the person's first turn.
    std::vector<std::string> savedLevels() const {
        std::vector<std::string> out;
        for (GameModeType level : kAllLevels) {
            if (!std::filesystem::exists(saveOf(level))) continue;
            out.push_back(GameModeTypeName(level));
            const auto saved = GameProgressUtils::ReadFile(saveOf(level));
            if (!saved) {
                ADD_FAILURE() << GameModeTypeName(level) << ": " << saved.error().describe();
                continue;
            }
            EXPECT_EQ(saved->gameMode, level);
            EXPECT_EQ(saved->moveRed + saved->moveBlack, 0) << GameModeTypeName(level);
        }
        return out;
    }
    // The stored "GameType", or "<absent>".
    std::string gameType() const {
        return StoredPrefs::read(data()).textOf("GameType").value_or("<absent>");
    }

    std::filesystem::path dir;
};

TEST_F(AppMenuPathsTest, QuickPlayExpertOnAFreshInstallationPlaysExpert) {
    play(Presses().quickPlay(kExpert), "quick-play-expert");
    EXPECT_EQ(savedLevels(), std::vector<std::string>{"EXPERT"});
    EXPECT_EQ(gameType(), "EXPERT");
    EXPECT_EQ(StoredPrefs::read(data()).integer("ContinuedBtn"), 1);
}

TEST_F(AppMenuPathsTest, QuickPlayTwoPlayersOnAFreshInstallationSavesNoGame) {
    play(Presses().quickPlay(kTwoPlayers), "quick-play-two-players");
    EXPECT_EQ(savedLevels(), std::vector<std::string>{});
    EXPECT_EQ(gameType(), "TWOPLAYER");
}

TEST_F(AppMenuPathsTest, QuickPlayMediumAfterAHardGamePlaysMedium) {
    play(Presses().newGame(kHard).home().quickPlay(kMedium), "quick-play-medium-after-hard");
    EXPECT_EQ(savedLevels(), (std::vector<std::string>{"MEDIUM", "HARD"}));
    EXPECT_EQ(gameType(), "MEDIUM");
}

TEST_F(AppMenuPathsTest, NewGameMasterAfterAnExpertGamePlaysMasterAndSavesItApart) {
    play(Presses().quickPlay(kExpert).home().newGame(kMaster), "new-game-master-after-expert");
    EXPECT_EQ(savedLevels(), (std::vector<std::string>{"EXPERT", "MASTER"}));
    EXPECT_TRUE(std::filesystem::exists(data() / "snapshot4.dat"));
    EXPECT_EQ(gameType(), "MASTER");
}

}  // namespace menu_paths

}  // namespace
