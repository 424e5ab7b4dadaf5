// The data folder as the game keeps it: a relative folder named for it becomes the absolute
// one it names from where the game started, everything the game writes lies inside it, and
// it is the player's alone: an earlier version's folder, with files readable by all and a
// saved game beside the folder, is taken over on the first start.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppProcess.h"
#include "persistence/GameProgressUtils.h"
#include "platform/store/PreferenceStore.h"
#include "rules/CheckersLogic.h"

using AppTest::RunApp;

namespace {

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

mode_t modeOf(const std::filesystem::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return 0;
    return info.st_mode & 07777;
}

// Each test gets a scratch folder, and the usual mask of a desktop session (022), so that
// a mode the game did not choose shows as readable by all.
class AppDataFolderTest : public ::testing::Test {
protected:
    AppDataFolderTest() : mask_(::umask(022)) {
        dir = std::filesystem::temp_directory_path() /
              ("checkers-data-folder-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~AppDataFolderTest() override {
        std::filesystem::remove_all(dir);
        ::umask(mask_);
    }

    // A short run of the game screen, the folder chosen by `env` and `args`.
    static AppTest::AppRun play(std::vector<std::string> args,
                                std::map<std::string, std::string> env) {
        args.insert(args.end(), {"--scene", "GameScene", "--frames", "60", "--fixed-step",
                                 "--unpaced", "--mute", "--assets", CHECKERS_ASSETS_DIR});
        return RunApp(args, std::move(env));
    }

    std::filesystem::path dir;

private:
    mode_t mask_;
};

TEST_F(AppDataFolderTest, ARelativeFolderIsTakenFromWhereTheGameStarted) {
    struct Case {
        const char* what;
        bool onTheCommandLine;
    };
    for (const Case c : {Case{"CHECKERS_DATA_DIR", false}, Case{"--data-dir", true}}) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path data = dir / (c.onTheCommandLine ? "cli" : "env");
        // The same folder as the test sees it from where it runs, which the game inherits.
        const std::string relative =
            "./" + std::filesystem::relative(data, std::filesystem::current_path()).string();
        ASSERT_TRUE(std::filesystem::path(relative).is_relative());
        const auto run = c.onTheCommandLine
                             ? play({"--data-dir", relative}, {{"CHECKERS_DATA_DIR", ""}})
                             : play({}, {{"CHECKERS_DATA_DIR", relative}});
        ASSERT_EQ(run.status, 0) << run.err;
        // The log names the folder in full, as the game took it at its start.
        const std::string log = readFile(data / "checkers.log");
        const std::string said = "data folder: ";
        const std::size_t at = log.find(said);
        ASSERT_NE(at, std::string::npos) << log;
        const std::filesystem::path named =
            log.substr(at + said.size(), log.find('\n', at) - at - said.size());
        EXPECT_TRUE(named.is_absolute()) << named;
        EXPECT_EQ(named.string().find("/./"), std::string::npos) << named;
        EXPECT_TRUE(std::filesystem::equivalent(named, data)) << named;
        // Everything lies inside it, nothing beside.
        EXPECT_TRUE(std::filesystem::is_regular_file(data / "snapshot0.dat"));
        EXPECT_FALSE(std::filesystem::exists(data.string() + "snapshot0.dat"));
    }
}

TEST_F(AppDataFolderTest, AFolderAndFilesTheGameMakesAreThePlayersAlone) {
    const std::filesystem::path xdg = dir / "xdg";
    const auto run = play({}, {{"XDG_DATA_HOME", xdg.string()}, {"CHECKERS_DATA_DIR", ""}});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::filesystem::path data = xdg / "checkers/data";
    for (const auto& folder : {xdg, xdg / "checkers", data})
        EXPECT_EQ(modeOf(folder), 0700u) << folder;
    for (const char* name : {"checkers.log", "checkers.lock", "prefs.sqlite", "snapshot0.dat"}) {
        ASSERT_TRUE(std::filesystem::exists(data / name)) << name;
        EXPECT_EQ(modeOf(data / name), 0600u) << name;
    }
    // Whatever else the game left there (the settings' journal files, say) is private too.
    for (const auto& entry : std::filesystem::directory_iterator(data))
        EXPECT_EQ(modeOf(entry.path()) & 077, 0u) << entry.path();
}

// An earlier version made the usual place readable by all, its files too, and saved the
// game beside the folder: the first start of this one makes the folder and the game's files
// private (another file in it is left as it is), continues the saved game and moves it in.
TEST_F(AppDataFolderTest, AnEarlierVersionsFolderIsTakenOver) {
    const std::filesystem::path xdg = dir / "xdg";
    const std::filesystem::path data = xdg / "checkers/data";
    std::filesystem::create_directories(data);
    ASSERT_EQ(modeOf(data), 0755u);
    {
        platform::PreferenceStore prefs(data.string());
        prefs.setString("GameType", "EASY");
        prefs.setInt("Continued", 1);
    }
    for (const char* name : {"checkers.log", "games.pdn", "datasteasy.dat", "notes.txt"})
        std::ofstream(data / name) << "from before\n";
    for (const char* name :
         {"prefs.sqlite", "checkers.log", "games.pdn", "datasteasy.dat", "notes.txt"})
        ::chmod((data / name).c_str(), 0644);

    using Assets::Script::Role;
    Assets::Script::CheckersLogic logic(8, Assets::Script::RuleSet{});
    logic.MakeMoveSeq(logic.GetLegalMoves(Role::Black).front());
    logic.MakeMoveSeq(logic.GetLegalMoves(Role::White).front());
    const GameProgressUtils::GameSnapshot saved{.gameMode = GameModeType::EASY,
                                                .level = 0,
                                                .gameTime = 20,
                                                .logic = logic.Clone(),
                                                .moveRed = 5,
                                                .moveBlack = 5};
    const std::filesystem::path beside = data.string() + "snapshot0.dat";
    ASSERT_TRUE(GameProgressUtils::WriteFile(beside.string(), saved));

    const auto run = play({}, {{"XDG_DATA_HOME", xdg.string()}, {"CHECKERS_DATA_DIR", ""}});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(modeOf(data), 0700u);
    for (const char* name : {"prefs.sqlite", "checkers.log", "games.pdn", "datasteasy.dat"})
        EXPECT_EQ(modeOf(data / name), 0600u) << name;
    EXPECT_EQ(modeOf(data / "notes.txt"), 0644u) << "not one of the game's files";

    const auto continued = GameProgressUtils::ReadFile((data / "snapshot0.dat").string());
    ASSERT_TRUE(continued) << continued.error().describe();
    EXPECT_EQ(continued->moveRed, 5) << "the game saved beside the folder went on";
    EXPECT_FALSE(std::filesystem::exists(beside)) << "the old save stayed beside the folder";
}

}  // namespace
