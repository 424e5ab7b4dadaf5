/*
 * Drives the `save` commands of checkers-cli as a child process and judges them by exit status,
 * standard output and standard error. The write commands are tested by a round trip: one run
 * writes a file into the test's scratch folder, a second run shows it, and the printed text is
 * compared. Showing is also judged on stored fixtures that no test here wrote. Refused input goes
 * through one helper that fixes the exit status and the shape of the message.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cli/CliProcess.h"

using CliTest::Lines;
using CliTest::RunCli;

namespace {

std::string fixture(const std::string& name) {
    return std::string(CHECKERS_TEST_DATA_DIR) + "/nrbf-fixtures/" + name;
}

// Binary mode keeps the bytes as they are, which the .dat files need. A file that cannot be opened
// reads as an empty string, not as an error.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A folder for the files a test writes, removed afterwards.
class CliSaveTest : public ::testing::Test {
protected:
    CliSaveTest() {
        // mkdtemp replaces the X's in place, so it needs a writable buffer, and only after the
        // call does the string hold the folder's real name.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "checkers-cli-save-XXXXXX").string();
        // ASSERT_* returns from its function and so cannot be used in a constructor; ADD_FAILURE
        // records the failure and runs on.
        if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot make a scratch folder";
        folder_ = pattern;
    }
    ~CliSaveTest() override {
        // With an error_code a failed removal does not throw; an exception leaving a destructor
        // would end the whole test program.
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    // An empty name gives the folder itself with a trailing slash, which serves below as a path
    // that is not a file.
    std::string file(const std::string& name) const { return folder_ + "/" + name; }

    // Bad input: exit 2, one line on stderr starting with the program's name, nothing on
    // stdout.
    static void expectRefused(const CliTest::CliRun& run) {
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        // A fatal assertion leaves only this helper, so a caller's loop still goes on to its next
        // case.
        ASSERT_EQ(Lines(run.err).size(), 1u) << run.err;
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(run.err.rfind("checkers-cli: ", 0), 0u) << run.err;
    }

private:
    std::string folder_;
};

TEST_F(CliSaveTest, ShowPrintsEachFixtureAsItsExpectedDump) {
    for (const char* name : {"snapshot-start-8x8", "snapshot-midgame-10x10",
                             "snapshot-with-history-6x6", "stages-first-run", "stages-progress"}) {
        SCOPED_TRACE(name);
        const auto run = RunCli({"save", "show", fixture(std::string(name) + ".dat")});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, readText(fixture(std::string(name) + ".txt")));
    }
}

TEST_F(CliSaveTest, AWrittenSnapshotShowsWhatWasAskedFor) {
    // Black men on (0,0) and (2,2), a White king on (3,5), a Black king on (5,1).
    const auto write =
        RunCli({"save", "write-snapshot", file("s.dat"), "--mode", "3", "--size", "6", "--board",
                "000300/000000/000000/002000/000004/200000", "--rules",
                "flyingKing,captureMandatory", "--time", "98.75", "--red", "7", "--black", "6"});
    ASSERT_EQ(write.status, 0) << write.err;
    EXPECT_EQ(write.out, "");
    const auto show = RunCli({"save", "show", file("s.dat")});
    EXPECT_EQ(show.status, 0) << show.err;
    // The two rules asked for are the second and fifth of the six flags. Red counts the Black
    // side, digits 2 and 4, here three pieces; black counts the one White king, digit 3.
    EXPECT_EQ(show.out,
              "gameMode=3 level=0 gameTime=98.75 moveRed=7 moveBlack=6\n"
              "boardSize=6 flags=010010 redCount=3 blackCount=1 histories=0\n"
              "board=000300/000000/000000/002000/000004/200000\n");

    // Without a board: the starting position and its counts.
    ASSERT_EQ(RunCli({"save", "write-snapshot", file("s.dat"), "--mode", "0", "--size", "10",
                      "--time", "0", "--red", "0", "--black", "0"})
                  .status,
              0);
    const auto start = Lines(RunCli({"save", "show", file("s.dat")}).out);
    ASSERT_EQ(start.size(), 3u);
    EXPECT_EQ(start[1], "boardSize=10 flags=110110 redCount=20 blackCount=20 histories=0");

    // Master's mode is 5.
    ASSERT_EQ(RunCli({"save", "write-snapshot", file("s.dat"), "--mode", "5", "--size", "8",
                      "--time", "0", "--red", "0", "--black", "0"})
                  .status,
              0);
    const auto master = Lines(RunCli({"save", "show", file("s.dat")}).out);
    ASSERT_EQ(master.size(), 3u);
    EXPECT_EQ(master[0], "gameMode=5 level=0 gameTime=0 moveRed=0 moveBlack=0");
}

TEST_F(CliSaveTest, WrittenStagesShowAsGiven) {
    ASSERT_EQ(RunCli({"save", "write-stages", file("first.dat")}).status, 0);
    const auto first = RunCli({"save", "show", file("first.dat")});
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, readText(fixture("stages-first-run.txt")));

    ASSERT_EQ(
        RunCli({"save", "write-stages", file("some.dat"), "4:3:1:1:61000", "0:0:0:1:-1"}).status,
        0);
    const auto some = RunCli({"save", "show", file("some.dat")});
    // The entry 4:3:1:1:61000 comes back as id, star, done, unlock and time in that order. Stage 4
    // was given first but is listed after stage 0.
    EXPECT_EQ(some.out,
              "count=2\n"
              "0 id=0 star=0 done=0 unlock=1 time=-1\n"
              "4 id=4 star=3 done=1 unlock=1 time=61000\n");
}

TEST_F(CliSaveTest, BadFilesAndBadOptionsGiveOneLine) {
    std::vector<char> noise(300);
    // The pattern is fixed, so each run tests the same bytes: 11, 48, 85 and so on, cut to eight
    // bits.
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>(i * 37 + 11);
    std::ofstream(file("noise.dat"), std::ios::binary).write(noise.data(), 300);
    const std::string fixtureBytes = readText(fixture("snapshot-start-8x8.dat"));
    // The fixture must hold at least 400 bytes, since write takes that many from its buffer
    // without checking.
    std::ofstream(file("cut.dat"), std::ios::binary).write(fixtureBytes.data(), 400);

    const std::vector<std::vector<std::string>> cases = {
        {"save", "show", file("noise.dat")},
        {"save", "show", file("cut.dat")},
        {"save", "show", file("none.dat")},
        {"save", "show", file("")},
        {"save"},
        {"save", "show"},
        {"save", "write-stages", file("x.dat"), "1:2:3"},
        {"save", "write-stages", file("x.dat"), "1:0:0:0:0", "1:2:1:1:5"},
        {"save", "write-stages", file("x.dat"), "1:0:0:0:0x"},
        {"save", "write-snapshot", file("x.dat"), "--mode", "6", "--size", "8", "--time", "1",
         "--red", "0", "--black", "0"},
        // Two-player games are never saved.
        {"save", "write-snapshot", file("x.dat"), "--mode", "4", "--size", "8", "--time", "1",
         "--red", "0", "--black", "0"},
        {"save", "write-snapshot", file("x.dat"), "--mode", "1", "--size", "8", "--time", "-1",
         "--red", "0", "--black", "0"},
        {"save", "write-snapshot", file("x.dat"), "--mode", "1", "--size", "8", "--time", "nan",
         "--red", "0", "--black", "0"},
        {"save", "write-snapshot", file("x.dat"), "--mode", "1", "--size", "6", "--board",
         "000000/000000/000000/000000/000000/010000", "--time", "1", "--red", "0", "--black", "0"},
        {"save", "write-snapshot", file("x.dat"), "--mode", "1", "--size", "8", "--time", "1",
         "--red", "0"},
        {"save", "write-snapshot", file("no/such/folder.dat"), "--mode", "1", "--size", "8",
         "--time", "1", "--red", "0", "--black", "0"},
    };
    for (const auto& args : cases) {
        std::string text;
        for (const auto& a : args) text += a + " ";
        SCOPED_TRACE(text);
        expectRefused(RunCli(args));
    }
    // The refused writes above that name x.dat must fail before the file is created, so nothing
    // half made is left behind.
    EXPECT_FALSE(std::filesystem::exists(file("x.dat")));
    // The reader's own words reach the user.
    EXPECT_NE(RunCli({"save", "show", file("cut.dat")}).err.find("remain"), std::string::npos);
}

}  // namespace
