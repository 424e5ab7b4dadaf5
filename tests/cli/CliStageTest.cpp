// `checkers-cli stage`: the game's stage catalogue listed, one stage shown with its solution,
// and every stage proved.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CliProcess.h"

using CliTest::Lines;
using CliTest::RunCli;

namespace {

class CliStageTest : public ::testing::Test {
protected:
    CliStageTest() {
        folder_ = std::filesystem::temp_directory_path() /
                  ("cli-stage-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    ~CliStageTest() override { std::filesystem::remove_all(folder_); }

    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = (folder_ / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    std::filesystem::path folder_;
};

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// The catalogue's lines of `level`, split into their words.
std::vector<std::vector<std::string>> CatalogueLines(const std::string& level) {
    std::ifstream file(CHECKERS_STAGE_CATALOGUE);
    std::vector<std::vector<std::string>> lines;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line.front() == '#') continue;
        std::vector<std::string> words = Words(line);
        if (!words.empty() && words.front() == level) lines.push_back(std::move(words));
    }
    return lines;
}

}  // namespace

// `list` prints the level's 300 stages from the catalogue the build put beside the tool:
// NUMBER SIZE RULES FEN GOAL PAR, as the catalogue file gives them.
TEST_F(CliStageTest, ListPrintsTheLevelsStagesFromTheGamesCatalogue) {
    for (const std::string level : {"easy", "expert"}) {
        SCOPED_TRACE(level);
        const auto run = RunCli({"stage", "list", "--level", level});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        const std::vector<std::string> printed = Lines(run.out);
        const auto file = CatalogueLines(level);
        ASSERT_EQ(printed.size(), 300u);
        ASSERT_EQ(file.size(), 300u);
        for (std::size_t i = 0; i < printed.size(); ++i) {
            const std::vector<std::string> expected(file[i].begin() + 1, file[i].begin() + 7);
            EXPECT_EQ(Words(printed[i]), expected) << printed[i];
        }
        EXPECT_EQ(Words(printed.front()).front(), "1");
        EXPECT_EQ(Words(printed.back()).front(), "300");
    }
    // The level as a number, 0 ... 3, lists the same.
    EXPECT_EQ(RunCli({"stage", "list", "--level", "3"}).out,
              RunCli({"stage", "list", "--level", "expert"}).out);
}

// `show` prints the stage's list line, its goal and card line, the board, and the solution
// as the catalogue gives it, numbered by the person's turns.
TEST_F(CliStageTest, ShowPrintsTheStageWithItsSolution) {
    const auto file = CatalogueLines("hard");
    ASSERT_EQ(file.size(), 300u);
    const std::vector<std::string>& stage = file[299];
    const auto run = RunCli({"stage", "show", "--level", "hard", "--number", "300"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(Words(lines[0]), std::vector<std::string>(stage.begin() + 1, stage.begin() + 7));
    const std::string goal = stage[5] == "shot" ? "Find the winning shot" : "Win the game";
    const std::string card = stage[2] == "10x10" ? "10\u00d710"
                             : stage[2] == "8x8" ? "8\u00d78"
                                                 : "6\u00d76";
    EXPECT_EQ(lines[1].rfind(goal + " (" + card, 0), 0u) << lines[1];
    EXPECT_NE(lines[1].find("proved at depth " + stage[7]), std::string::npos) << lines[1];
    std::string solution = "solution:";
    for (std::size_t i = 8; i < stage.size(); ++i) {
        if ((i - 8) % 2 == 0) solution += " " + std::to_string((i - 8) / 2 + 1) + ".";
        solution += " " + stage[i];
    }
    EXPECT_EQ(lines.back(), solution);
}

// `check` proves the stages and says so; a catalogue with a stage that does not hold names
// it on stderr and exits 1, and one short of its 300 stages a level says that too.
TEST_F(CliStageTest, CheckProvesTheStagesAndNamesEachFailure) {
    const auto good = RunCli({"stage", "check", "--level", "easy", "--jobs", "2"});
    EXPECT_EQ(good.status, 0) << good.err;
    EXPECT_EQ(good.out, "stage check: 300 stages, every one holds\n");
    EXPECT_EQ(good.err, "");

    // The first stage of Easy twice more: as stage 2 with a par it does not take.
    const auto easy = CatalogueLines("easy");
    ASSERT_FALSE(easy.empty());
    std::vector<std::string> first = easy.front();
    std::string text;
    for (const std::string number : {"1", "2"}) {
        first[1] = number;
        if (number == "2") first[6] = "9";
        for (const std::string& word : first) text += word + " ";
        text += "\n";
    }
    const std::string path = Write("two.txt", text);
    const auto bad = RunCli({"stage", "check", "--catalogue", path, "--level", "easy"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.out, "stage check: 2 stages, 2 failed\n");
    const std::vector<std::string> errors = Lines(bad.err);
    ASSERT_EQ(errors.size(), 2u) << bad.err;
    EXPECT_EQ(errors[0].rfind("checkers-cli: stage check: easy 2: the par 9 is not", 0), 0u)
        << errors[0];
    EXPECT_EQ(errors[1], "checkers-cli: stage check: easy: 2 stages, not 300");
}

// What the tool cannot use is refused with one line and status 2: an unknown level, a stage
// number outside 1 ... 300 or missing from the catalogue, an absent file, a line the game
// could not play (with the file's line number).
TEST_F(CliStageTest, RefusesWhatItCannotUse) {
    const std::string broken =
        Write("broken.txt", "# one stage\neasy 1 8x8 american B:W10:B3 shot 1 3 3-12\n");
    const std::string one = Write("one.txt", "easy 1 8x8 american B:W10:B3,9 shot 1 3 3-7\n");
    const std::string absent = (folder_ / "absent.txt").string();
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"stage", "list", "--level", "novice"}, "the level 'novice' is none of easy"},
        {{"stage", "show", "--level", "easy", "--number", "301"}, "--number"},
        {{"stage", "show", "--level", "easy", "--number", "2", "--catalogue", one},
         "stage show: easy has no stage 2"},
        {{"stage", "list", "--level", "easy", "--catalogue", absent}, absent},
        {{"stage", "check", "--catalogue", broken}, broken + ":2: solution turn 1 '3-12'"},
        {{"stage"}, "stage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        const auto run = RunCli(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
    }
}
