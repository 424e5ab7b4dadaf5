// The game's command line as command-line programs are expected to behave: words after
// "--" are arguments, the parser's refusals are worded as ours are, the help fits 80
// columns and is an error when it cannot be written, and a scene that does not exist is
// refused before anything is opened or made.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppProcess.h"
#include "base/CommandLineText.h"

using AppTest::RunApp;

namespace {

// Splits on '\n' as std::getline does: the newline ending the last line adds no empty entry, while
// a blank line in between gives an empty string. "a\n" gives {"a"}, and empty text gives no lines
// at all.
std::vector<std::string> outputLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(AppCommandLine, RefusalsNameTheWordsInOrderAndInOurWords) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Each message is the complete line expected on standard error; the adjacent literals join
    // into one string. In the first case "--" ends the options, so "--frames" and "2" are both
    // reported as stray arguments, in the order given.
    const Case cases[] = {
        {{"--", "--frames", "2"},
         "checkers: unexpected arguments '--frames', '2': the game takes options only "
         "(checkers --help lists them)"},
        {{"extra"},
         "checkers: unexpected argument 'extra': the game takes options only (checkers --help "
         "lists them)"},
        {{"--frames", "2", "--bogus"},
         "checkers: unknown option '--bogus' (checkers --help lists the options)"},
        {{"--frames"}, "checkers: --frames: the value is missing"},
        {{"--frames", "2", "--frames", "3"}, "checkers: --frames: given more than once"},
        {{"--ai-seed", "99"}, "checkers: --ai-seed: expects a whole number from 0 to 59, got '99'"},
        {{"--ai-seed", "x"}, "checkers: --ai-seed: expects a whole number from 0 to 59, got 'x'"},
        {{"--mute=x"}, "checkers: --mute: 'x' is not a value it takes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        const auto run = RunApp(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        // Comparing the whole list, not searching for a fragment, also fails on a second line such
        // as a usage hint.
        EXPECT_EQ(outputLines(run.err), std::vector<std::string>{c.message});
    }
}

TEST(AppCommandLine, TheHelpFitsEightyColumnsAndAFailedWriteIsAnError) {
    const auto help = RunApp({"--help"});
    ASSERT_EQ(help.status, 0) << help.err;
    EXPECT_NE(help.out.find("Usage: checkers [OPTIONS]"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("--verbose"), std::string::npos) << help.out;
    for (const std::string& line : outputLines(help.out))
        EXPECT_LE(checkers::columnsOf(line), 80u) << line;

    for (const char* option : {"--help", "--version"}) {
        SCOPED_TRACE(option);
        // /dev/full opens normally but fails every write with ENOSPC, so the program passes only
        // if it checks that its output really got out. The status is then 1, where a refused
        // command line gives 2.
        const auto full = RunApp({option}, {}, "/dev/full");
        EXPECT_EQ(full.status, 1);
        EXPECT_EQ(full.err, "checkers: cannot write to standard output: No space left on device\n");
    }
}

TEST(AppCommandLine, AnUnknownSceneIsRefusedBeforeAnythingIsMade) {
    const auto data = std::filesystem::temp_directory_path() /
                      ("checkers-app-scene-" + std::to_string(::getpid()));
    // A folder left by an earlier process with the same id would make the existence check below
    // fail.
    std::filesystem::remove_all(data);
    // "--frames 2" keeps the run short should the scene be accepted by mistake.
    const auto run = RunApp({"--frames", "2", "--scene", "Nowhere", "--data-dir", data.string()});
    EXPECT_EQ(run.status, 2);
    const auto lines = outputLines(run.err);
    // Must stop the test on failure, since lines[0] is read next.
    ASSERT_EQ(lines.size(), 1u) << run.err;
    EXPECT_TRUE(
        lines[0].starts_with("checkers: --scene: no scene named \"Nowhere\" (the scenes "
                             "are "))
        << lines[0];
    EXPECT_NE(lines[0].find("MenuScene"), std::string::npos) << lines[0];
    // No data folder, no log: the run stopped at its command line.
    EXPECT_FALSE(std::filesystem::exists(data));
    std::filesystem::remove_all(data);
}

}  // namespace
