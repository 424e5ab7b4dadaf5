// `checkers-cli pdn`: game files checked turn by turn, and a game continued as a saved game.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/CliProcess.h"

using CliTest::RunCli;

namespace {

// A folder for the files a test writes, removed afterwards.
class CliPdnTest : public ::testing::Test {
protected:
    CliPdnTest() {
        folder_ = std::filesystem::temp_directory_path() /
                  ("cli-pdn-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    ~CliPdnTest() override { std::filesystem::remove_all(folder_); }

    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = (folder_ / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::string Path(const std::string& name) const { return (folder_ / name).string(); }

    std::filesystem::path folder_;
};

// Two games: an English checkers opening with an exchange, and an international one under
// its standard type.
const char* const kGoodGames =
    "[Event \"Club\"]\n[Date \"2024.05.01\"]\n[Round \"-\"]\n[White \"Ann\"]\n"
    "[Black \"Bob\"]\n[Result \"*\"]\n[GameType \"21\"]\n\n"
    "1. 11-15 23-19 2. 8-11 22-17 3. 9-13 17-14 4. 10x17 21x14 *\n\n"
    "[GameType \"20\"]\n[Result \"2-0\"]\n1. 32-28 19-23 2. 28x19 14x23 2-0\n";

}  // namespace

TEST_F(CliPdnTest, CheckAcceptsGoodFiles) {
    const std::string path = Write("good.pdn", kGoodGames);
    const auto run = RunCli({"pdn", "check", path});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, path + ": 2 games, every turn legal\n");
    EXPECT_EQ(run.err, "");
}

// A file of any size is checked a game at a time: more than 16 MB (most of it one long
// comment) and more than 100,000 games, and its last game still judged.
TEST_F(CliPdnTest, CheckGoesThroughABigFile) {
    const std::string path = Path("big.pdn");
    const std::string game = "1. 11-15 23-19 *\n";
    {
        std::ofstream out(path, std::ios::binary);
        out << "{" << std::string(std::size_t{17} << 20, 'c') << "}\n";
        for (int i = 0; i < 120000; ++i) out << game;
    }
    const auto run = RunCli({"pdn", "check", path});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, path + ": 120000 games, every turn legal\n");

    std::ofstream(path, std::ios::app) << "1. 11-15 23-19 2. 15-22 *\n";
    const auto illegal = RunCli({"pdn", "check", path});
    EXPECT_EQ(illegal.status, 2);
    EXPECT_NE(illegal.err.find(": game 120001, move 2 (Black): turn '15-22'"), std::string::npos)
        << illegal.err;
}

// The first illegal turn is named by its game and move number; damaged files and wrong
// tags say what is wrong; all exit 2 with nothing on standard output.
TEST_F(CliPdnTest, CheckReportsIllegalMovesDamageAndWrongTags) {
    struct Case {
        const char* name;
        std::string text;
        std::string says;
    };
    const std::vector<Case> cases = {
        {"illegal", std::string(kGoodGames) + "\n[GameType \"21\"]\n1. 11-15 23-19 2. 15-22 *\n",
         ": game 3, move 2 (Black): turn '15-22': not a legal turn here"},
        {"second-mover", "1. 11-15 23-17 *\n", ": game 1, move 1 (White): turn '23-17'"},
        {"damaged", "[Event \"Club\n1. 11-15 *\n",
         ": game 1, line 1: the value of tag 'Event' is not closed"},
        {"cut-off", "[Event \"Club\"]\n1. 11-15 23-19 2. 8-1", ": game 1 ends without a result"},
        {"wrong-type", "[GameType \"26\"]\n1. 11-15 *\n", ": game 1, GameType '26' is no game"},
        {"wrong-flags",
         "[GameType \"21\"]\n[RuleFlags \"captureBackward=1,flyingKing=1,"
         "flyingKingStopAfterCapture=0,kingCapturePriority=0,captureMandatory=1,"
         "captureMandatoryMaxMen=0\"]\n1. 11-15 *\n",
         ": game 1, GameType 21 is a standard game, but RuleFlags names other rules"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write(std::string(c.name) + ".pdn", c.text);
        const auto run = RunCli({"pdn", "check", path});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
    const auto missing = RunCli({"pdn", "check", Path("none.pdn")});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("no such file"), std::string::npos) << missing.err;
}

// A game's final position becomes a level's saved game that the game's loader accepts: the
// person to move, the move counters those of the turns played. `save show` loads it
// through the same loader.
TEST_F(CliPdnTest, ToSnapshotWritesAGameTheLoaderAccepts) {
    const std::string path = Write("good.pdn", kGoodGames);
    const std::string data = (folder_ / "data").string();
    for (const auto& [game, level] :
         {std::pair{"1", "2"}, std::pair{"2", "3"}, std::pair{"1", "4"}}) {
        const auto run = RunCli(
            {"pdn", "to-snapshot", path, "--game", game, "--level", level, "--data-dir", data});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string snapshot = data + "/snapshot" + level + ".dat";
        EXPECT_NE(run.out.find(snapshot), std::string::npos) << run.out;
        ASSERT_TRUE(std::filesystem::exists(snapshot));
        const auto show = RunCli({"save", "show", snapshot});
        ASSERT_EQ(show.status, 0) << show.err;
        // Eight turns of game 1 (four each), four of game 2 (two each).
        const std::string turns = std::string(game) == "1" ? "4" : "2";
        EXPECT_NE(show.out.find("moveRed=" + turns), std::string::npos) << show.out;
        EXPECT_NE(show.out.find("moveBlack=" + turns), std::string::npos) << show.out;
        // Master, level 4, saves its game under its own mode, 5.
        const std::string mode = std::string(level) == "4" ? "5" : level;
        EXPECT_NE(show.out.find("gameMode=" + mode + " "), std::string::npos) << show.out;
        EXPECT_NE(show.out.find("boardSize=" + std::string(game == std::string("1") ? "8" : "10")),
                  std::string::npos)
            << show.out;
    }

    const auto tooFar =
        RunCli({"pdn", "to-snapshot", path, "--game", "3", "--level", "0", "--data-dir", data});
    EXPECT_EQ(tooFar.status, 2);
    EXPECT_NE(tooFar.err.find("--game: the file has 2 games, not 3"), std::string::npos)
        << tooFar.err;
    const std::string bad = Write("bad.pdn", "1. 11-15 23-17 *\n");
    const auto illegal =
        RunCli({"pdn", "to-snapshot", bad, "--game", "1", "--level", "0", "--data-dir", data});
    EXPECT_EQ(illegal.status, 2);
    EXPECT_NE(illegal.err.find("move 1"), std::string::npos) << illegal.err;
}

// The saved game goes inside the data folder, which is made for this user alone when it is
// missing, the file readable by its owner only; an earlier version's save of the level
// beside the folder goes (the game would otherwise find two), unless it is not a plain
// file. CHECKERS_DATA_DIR names the folder as --data-dir does.
TEST_F(CliPdnTest, ToSnapshotWritesInsideTheFolderAndTakesTheOldSaveBesideItAway) {
    const mode_t mask = ::umask(022);
    const std::string path = Write("good.pdn", kGoodGames);
    const auto modeOf = [](const std::string& file) {
        struct stat info {};
        return ::lstat(file.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
    };

    const std::string data = Path("data");
    const std::string old = Write("datasnapshot2.dat", "a game of an earlier version");
    const auto run =
        RunCli({"pdn", "to-snapshot", path, "--game", "1", "--level", "2", "--data-dir", data});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "game 1 (8 turns) written to " + data + "/snapshot2.dat\n");
    EXPECT_EQ(modeOf(data), 0700u);
    EXPECT_EQ(modeOf(data + "/snapshot2.dat"), 0600u);
    EXPECT_FALSE(std::filesystem::exists(old)) << "the old save beside the folder stayed";

    const std::string own = Path("own");
    std::filesystem::create_symlink(path, Path("ownsnapshot0.dat"));
    const auto fromEnvironment = TestSupport::RunProgram(
        CHECKERS_CLI_PATH, {"pdn", "to-snapshot", path, "--game", "2", "--level", "0"},
        {{"CHECKERS_DATA_DIR", own}});
    ASSERT_EQ(fromEnvironment.status, 0) << fromEnvironment.err;
    EXPECT_TRUE(std::filesystem::is_regular_file(own + "/snapshot0.dat"));
    EXPECT_TRUE(std::filesystem::is_symlink(Path("ownsnapshot0.dat"))) << "a link is not ours";
    ::umask(mask);
}

// Games from a position of their own (SetUp and FEN): checked from that position, a bad
// FEN named with its game, and the final position written as a saved game with the person
// to move.
TEST_F(CliPdnTest, GamesFromAPositionOfTheirOwn) {
    // White to move first: 22-18, then Black's man on 15 is taken and 10-14 ends it.
    const std::string fromPosition =
        "[GameType \"21\"]\n[SetUp \"1\"]\n[FEN \"W:W21,22,23:B9,10,11\"]\n"
        "1... 22-18 2. 11-15 18x11 3. 10-14 *\n\n"
        "[GameType \"20\"]\n[SetUp \"1\"]\n[FEN \"W:W31,32,K46:B1,2,K4\"]\n"
        "1. 31-26 2-8 2. 46-37 *\n";
    const std::string path = Write("set-up.pdn", fromPosition);
    const auto check = RunCli({"pdn", "check", path});
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_EQ(check.out, path + ": 2 games, every turn legal\n");

    struct Case {
        const char* name;
        std::string text;
        std::string says;
    };
    const std::vector<Case> bad = {
        {"bad-square", fromPosition + "\n[SetUp \"1\"]\n[FEN \"W:W21,33:B1\"]\n*\n",
         ": game 3, FEN 'W:W21,33:B1': no square 33 on a board of 32 squares"},
        {"no-fen", "[SetUp \"1\"]\n1. 11-15 *\n", ": game 1, SetUp \"1\" needs a FEN tag"},
        {"illegal", "[SetUp \"1\"]\n[FEN \"W:W21,22,23:B9,10,11\"]\n1... 22-18 2. 11-16 18-22 *\n",
         ": game 1, move 2 (White): turn '18-22': not a legal turn here"},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.name);
        const auto run = RunCli({"pdn", "check", Write(std::string(c.name) + ".pdn", c.text)});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }

    // Game 1 ends with White to move, so the person (the Black side, red) plays White:
    // its men on 21 and 23 and the one that took on 11, the computer's on 9 and 14.
    const std::string data = (folder_ / "data").string();
    const auto run =
        RunCli({"pdn", "to-snapshot", path, "--game", "1", "--level", "1", "--data-dir", data});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("game 1 (4 turns) written to"), std::string::npos) << run.out;
    const auto show = RunCli({"save", "show", data + "/snapshot1.dat"});
    ASSERT_EQ(show.status, 0) << show.err;
    EXPECT_NE(show.out.find("moveRed=2 moveBlack=2"), std::string::npos) << show.out;
    EXPECT_NE(show.out.find("redCount=3 blackCount=2"), std::string::npos) << show.out;
    EXPECT_NE(show.out.find(
                  "board=00000000/00000000/01000200/00100000/00000000/20002000/00000000/00000000"),
              std::string::npos)
        << show.out;
}
