// checkers-cli as command-line tools are expected to behave: an answer that cannot be
// written is an error, a command with nothing to answer says why, and the help fits a
// terminal of 80 columns.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/CommandLineText.h"
#include "cli/CliProcess.h"

using CliTest::Lines;
using CliTest::RunCli;

namespace {

// A short unfinished game, enough for pdn check to read and for pdn to-snapshot to convert as game
// 1.
const char* const kOneGame =
    "[GameType \"21\"]\n[Result \"*\"]\n\n1. 11-15 23-19 2. 8-11 22-17 *\n";

// On Linux every write to /dev/full fails with "no space left", which gives a repeatable write
// error without filling a disk. Commands of each kind must then report it and exit 1 instead of
// claiming success.
TEST(CliConventions, AnAnswerThatCannotBeWrittenIsSaidAndExitsOne) {
    // The process id in the name keeps test processes running side by side out of each other's
    // files.
    const auto folder =
        std::filesystem::temp_directory_path() / ("cli-conventions-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string pdn = (folder / "games.pdn").string();
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the program reads it.
    std::ofstream(pdn) << kOneGame;
    const std::string snapshot = (folder / "s.dat").string();
    // Standard output is still normal here. The snapshot must exist first, or save show would fail
    // for another reason.
    ASSERT_EQ(RunCli({"save", "write-snapshot", snapshot, "--mode", "1", "--size", "8", "--time",
                      "1", "--red", "0", "--black", "0"})
                  .status,
              0);
    const std::vector<std::vector<std::string>> commands = {
        {"--version"},
        {"--help"},
        {"perft", "--help"},
        {"moves"},
        {"perft", "--depth", "3", "--divide"},
        {"ai", "--level", "1"},
        {"analyse", "--ms", "0", "--depth", "2"},
        {"match", "--black", "0", "--white", "0", "--max-turns", "4"},
        {"why", "--press", "2,2"},
        {"save", "show", snapshot},
        {"pdn", "check", pdn},
        {"pdn", "to-snapshot", pdn, "--game", "1", "--level", "0", "--data-dir",
         (folder / "data").string()},
    };
    for (const auto& args : commands) {
        // Names the command and its first argument in a failure, since the checks below are the
        // same for each entry.
        SCOPED_TRACE(args.front() + (args.size() > 1 ? " " + args[1] : ""));
        const auto run = RunCli(args, "/dev/full");
        EXPECT_EQ(run.status, 1);
        // back() on an empty list is undefined, so silence on the error stream has to stop the
        // test here.
        ASSERT_FALSE(Lines(run.err).empty());
        // Only the last line is compared, because a command may write lines of its own to the
        // error stream first, as analyse does with its depth summary.
        EXPECT_EQ(Lines(run.err).back(),
                  "checkers-cli: cannot write to standard output: No space left on device");
    }
    std::filesystem::remove_all(folder);
}

TEST(CliConventions, ACommandWithoutATurnToAnswerSaysWhy) {
    struct Case {
        std::vector<std::string> args;
        std::string reason;
    };
    // White to move without a White piece; Black's only man shut in by White men.
    const std::string noWhitePiece =
        "00000000/00000000/00000000/00000000/00000000/00200000/00000000/00000000";
    // Rows run from the top of the board down, 1 is a White man and 2 a Black man. The last row
    // puts Black on (0,0), the row above it White on (1,1), and the third from the bottom White on
    // (2,2), which fills the square a jump would land on.
    const std::string blackShutIn =
        "00000000/00000000/00000000/00000000/00000000/00100000/01000000/20000000";
    // Both commands meet both causes, because having no piece and having only blocked pieces are
    // worded differently.
    const Case cases[] = {
        {{"ai", "--level", "2", "--turn", "white", "--board", noWhitePiece},
         "checkers-cli: ai: the White side (black pieces) has no piece on the board, so no turn "
         "to play\n"},
        {{"ai", "--level", "0", "--board", blackShutIn},
         "checkers-cli: ai: the Black side (red pieces) has no legal turn: all its pieces are "
         "blocked\n"},
        {{"analyse", "--turn", "white", "--board", noWhitePiece},
         "checkers-cli: analyse: the White side (black pieces) has no piece on the board, so no "
         "turn to play\n"},
        {{"analyse", "--board", blackShutIn},
         "checkers-cli: analyse: the Black side (red pieces) has no legal turn: all its pieces "
         "are blocked\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + c.args.back());
        const auto run = RunCli(c.args);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        // The whole text is compared, so the reason must be the only thing on the error stream.
        EXPECT_EQ(run.err, c.reason);
    }
}

TEST(CliConventions, EveryHelpFitsEightyColumns) {
    const std::vector<std::vector<std::string>> commands = {
        {},
        {"moves"},
        {"perft"},
        {"ai"},
        {"analyse"},
        {"match"},
        {"why"},
        {"save"},
        {"save", "show"},
        {"save", "write-snapshot"},
        {"save", "write-stages"},
        {"pdn"},
        {"pdn", "check"},
        {"pdn", "to-snapshot"},
        {"dxp"},
        {"hub"},
    };
    // Each entry is copied because --help is added to it. The empty entry becomes plain --help,
    // which also gives front() something to return.
    for (std::vector<std::string> args : commands) {
        args.push_back("--help");
        SCOPED_TRACE(args.front());
        const auto run = RunCli(args);
        ASSERT_EQ(run.status, 0) << run.err;
        ASSERT_NE(run.out.find("Usage: checkers-cli"), std::string::npos) << run.out;
        for (const std::string& line : Lines(run.out))
            EXPECT_LE(checkers::columnsOf(line), 80u) << line;
    }
    // A description broken over lines goes on under itself.
    const auto moves = Lines(RunCli({"moves", "--help"}).out);
    // Finds the --board option, whose description takes more than one line, to check the hanging
    // indent.
    const auto board = std::find_if(moves.begin(), moves.end(), [](const std::string& line) {
        return line.starts_with("  --board ");
    });
    // Both the option line and the one after it must exist before they are read.
    ASSERT_NE(board, moves.end());
    ASSERT_NE(board + 1, moves.end());
    const std::size_t column = board->find("Position:");
    ASSERT_NE(column, std::string::npos);
    // The second line's first non-blank character must stand right under the P of "Position:".
    EXPECT_EQ((board + 1)->find_first_not_of(' '), column) << *(board + 1);
}

}  // namespace
