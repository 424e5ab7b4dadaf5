// A long perft at a terminal says how far it has come on standard error, and the count it
// prints is the same as without a terminal.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "cli/CliProcess.h"

using CliTest::Lines;
using CliTest::RunCli;

namespace {

struct TerminalRun {
    int status = -1;
    std::string out;       // standard output, a pipe
    std::string terminal;  // what standard error wrote to the terminal
};

// Runs checkers-cli with standard error on a pseudo terminal.
TerminalRun RunWithTerminal(const std::vector<std::string>& args) {
    TerminalRun run;
    int master = -1;
    int slave = -1;
    int out[2];
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0 || ::pipe(out) != 0) return run;
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], 1);
        ::dup2(slave, 2);
        ::close(master);
        ::close(out[0]);
        std::vector<std::string> words{CHECKERS_CLI_PATH};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(slave);
    ::close(out[1]);
    // Standard output first (it closes when the program ends), then the terminal's buffer.
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        run.out.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Reading the master side ends with EIO once everything written has been read.
    for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;)
        run.terminal.append(buffer, static_cast<std::size_t>(n));
    ::close(master);
    return run;
}

TEST(CliPerftProgress, ALongRunAtATerminalCountsItsRootTurns) {
    // Depth 9 on the small board: long enough to show progress, a fraction of a second.
    const std::vector<std::string> args = {"perft", "--size", "6", "--depth", "9"};
    const auto plain = RunCli(args);
    ASSERT_EQ(plain.status, 0) << plain.err;
    // Without a terminal: the time line only.
    EXPECT_EQ(plain.err.find("root turns counted"), std::string::npos) << plain.err;
    EXPECT_EQ(Lines(plain.err).size(), 1u) << plain.err;

    const auto shown = RunWithTerminal(args);
    ASSERT_EQ(shown.status, 0) << shown.terminal;
    EXPECT_EQ(shown.out, plain.out);
    // The 6x6 start has 5 root turns: each is counted in turn, and the line is wiped before
    // the time is printed.
    for (int done = 1; done <= 5; ++done) {
        EXPECT_NE(
            shown.terminal.find("perft 9: " + std::to_string(done) + " of 5 root turns counted"),
            std::string::npos)
            << shown.terminal;
    }
    EXPECT_NE(shown.terminal.find("\r\x1b[Kperft 9: "), std::string::npos) << shown.terminal;

    // With --divide the root lines are the same as without a terminal.
    std::vector<std::string> divide = args;
    divide.push_back("--divide");
    EXPECT_EQ(RunWithTerminal(divide).out, RunCli(divide).out);
    // A short run stays quiet.
    const auto shortRun = RunWithTerminal({"perft", "--size", "6", "--depth", "8"});
    EXPECT_EQ(shortRun.terminal.find("root turns counted"), std::string::npos);
}

}  // namespace
