// The game's command line and the files it names, as a hostile user would give them:
// each is refused with one line that says what was wrong and what is accepted, and with
// whatever was echoed from the input escaped.

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/AppProcess.h"

using AppTest::RunApp;

namespace {

// Runs the real program on input it must refuse and judges it by exit status 2 and its standard
// error. The table test goes through RunApp, picks the refusing line out with lineWith and checks
// the whole output with controlCharacters. The unknown-user test forks by hand, because it has to
// change user and pass on a bare environment. Both use a scratch folder made anew for each test:
// it holds the scripts of the first and is the working directory of the second.
class AppBoundedInputTest : public ::testing::Test {
protected:
    AppBoundedInputTest() {
        dir = std::filesystem::temp_directory_path() /
              ("checkers-app-bounded-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~AppBoundedInputTest() override { std::filesystem::remove_all(dir); }

    std::string write(const std::string& name, const std::string& text) const {
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before its path is returned. Binary mode keeps the byte count exact.
        std::ofstream((dir / name).string(), std::ios::binary) << text;
        return (dir / name).string();
    }

    std::filesystem::path dir;
};

// The control characters of `text` other than its line ends.
long controlCharacters(const std::string& text) {
    return std::count_if(text.begin(), text.end(), [](char c) {
        // Where char is signed, bytes from 0x80 up are negative and would pass as below 0x20
        // without this cast.
        const auto b = static_cast<unsigned char>(c);
        return (b < 0x20 && c != '\n') || b == 0x7f;
    });
}

// The line of `text` that holds `fragment`, or "".
std::string lineWith(const std::string& text, const std::string& fragment) {
    const std::size_t at = text.find(fragment);
    if (at == std::string::npos) return {};
    const std::size_t start = text.rfind('\n', at);
    const std::size_t end = text.find('\n', at);
    // For "a\nbcd\n" and "c", start is 1 and end is 5, giving substr(2, 3), "bcd". A missing line
    // end on either side means the text's own start or end.
    return text.substr(start == std::string::npos ? 0 : start + 1,
                       end == std::string::npos
                           ? std::string::npos
                           : end - (start == std::string::npos ? 0 : start + 1));
}

TEST_F(AppBoundedInputTest, BadOptionsAndFilesAreRefusedInOneEscapedLine) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        const char* message;
    };
    const std::string data = (dir / "data").string();
    // The write calls run while the table is built, so every script exists before the first run.
    // The big one has 2^20 + 1 = 1048577 bytes, one over the limit.
    const Case cases[] = {
        {"no frames",
         {"--frames", "0"},
         "--frames: expects a whole number of frames, 1 or more, got '0'"},
        {"frames not a number", {"--frames", "1e3"}, "got '1e3'"},
        {"an empty data folder name", {"--data-dir", ""}, "--data-dir: the folder name is empty"},
        {"a device as the script", {"--input", "/dev/zero"}, "/dev/zero is not a regular file"},
        {"a folder as the script", {"--input", dir.string()}, "is not a regular file"},
        {"a script over 1 MB",
         {"--input", write("big.txt", std::string((1 << 20) + 1, '#'))},
         "holds 1048577 bytes: a script may hold at most 1048576"},
        {"nan in a script",
         {"--input", write("nan.txt", "frame 1 click nan 10\n")},
         "line 1: X and Y must be numbers"},
        {"a script line with an escape",
         {"--input", write("esc.txt", "frame 1 \x1b[2Jwave\n")},
         "unknown action '\\x1b[2Jwave'"},
        {"a scene name with an escape",
         {"--scene", "\x1b[31mRed"},
         "no scene named \"\\x1b[31mRed\""},
        {"a window size with a newline", {"--window", "540\nx960"}, "not '540\\x0ax960'"},
        {"an unknown option with a bell", {"--b\a"}, "--b\\x07"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = {"--frames", "2", "--assets", CHECKERS_ASSETS_DIR};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // Cases that don't name a data folder get one in the scratch folder, which keeps the runs
        // off the user's own data.
        if (std::find(c.args.begin(), c.args.end(), "--data-dir") == c.args.end())
            args.insert(args.end(), {"--data-dir", data});
        const auto run = RunApp(args);
        EXPECT_EQ(run.status, 2) << run.err;
        const std::string line = lineWith(run.err, c.message);
        EXPECT_FALSE(line.empty()) << run.err;
        // Searching backwards from position 0 can only match at the very start, so this tests the
        // line's prefix.
        EXPECT_EQ(line.rfind("checkers: ", 0), 0u) << line;
        EXPECT_EQ(controlCharacters(run.err), 0) << run.err;
        // Short and to the point: no 309-digit range.
        EXPECT_LT(line.size(), 200u) << line;
    }
}

// A user the system does not know, without HOME or XDG_DATA_HOME: the game says where it
// needs its folder and stops, rather than making one wherever it was started. Changing
// user needs root; elsewhere the test is skipped. The build may lie where only root can
// reach it (a clone in root's own home folder), so the stranger runs a copy of the game and
// its assets from the test's folder.
TEST_F(AppBoundedInputTest, WithoutAnyHomeTheGameSaysWhereItNeedsAFolderAndStops) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run the game as an unknown user";
    uid_t stranger = 54321;
    while (::getpwuid(stranger) != nullptr) ++stranger;
    namespace fs = std::filesystem;
    const fs::path game = dir / "game";
    fs::create_directory(game);
    fs::copy_file(CHECKERS_APP_PATH, game / "checkers");
    fs::copy(CHECKERS_ASSETS_DIR, game / "assets", fs::copy_options::recursive);
    const fs::perms readable =
        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const fs::perms enterable =
        fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    fs::permissions(game, readable | enterable, fs::perm_options::add);
    for (const auto& entry : fs::recursive_directory_iterator(game))
        fs::permissions(entry.path(), entry.is_directory() ? readable | enterable : readable,
                        fs::perm_options::add);
    fs::permissions(dir, fs::perms::all);
    std::string program = (game / "checkers").string();
    std::string assetDir = (game / "assets").string();

    int err[2];
    ASSERT_EQ(::pipe(err), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::dup2(err[1], 2);
        ::close(err[0]);
        if (::chdir(dir.c_str()) != 0 || ::setgid(stranger) != 0 || ::setuid(stranger) != 0)
            ::_exit(100);
        char frames[] = "--frames";
        char two[] = "2";
        char assets[] = "--assets";
        char* argv[] = {program.data(), frames, two, assets, assetDir.data(), nullptr};
        char video[] = "SDL_VIDEODRIVER=dummy";
        char audio[] = "SDL_AUDIODRIVER=dummy";
        char* envp[] = {video, audio, nullptr};
        ::execve(program.c_str(), argv, envp);
        ::_exit(101);
    }
    ::close(err[1]);
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = ::read(err[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(err[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2) << text;
    EXPECT_NE(text.find("the game needs a data folder"), std::string::npos) << text;
    EXPECT_NE(text.find("--data-dir"), std::string::npos) << text;
    EXPECT_FALSE(std::filesystem::exists(dir / "checkers")) << "a folder relative to the start";
}

}  // namespace
