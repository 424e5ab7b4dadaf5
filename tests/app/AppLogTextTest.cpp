// What the game prints on standard error and writes to its log when paths from outside hold
// escape sequences and bytes that are not UTF-8: every line escaped, and the routine lines
// of a start in the log file only unless --verbose asks for them.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppProcess.h"

using AppTest::RunApp;

namespace {

// Whether `text` holds only printable ASCII, well-formed UTF-8 that is not a C1 control,
// and line ends: nothing a terminal obeys or shows as garbage.
bool plainForATerminal(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b == '\n') continue;
        if (b < 0x20 || b == 0x7f) return false;
        if (b < 0x80) continue;
        const std::size_t length = b >= 0xf0 ? 4 : b >= 0xe0 ? 3 : b >= 0xc2 ? 2 : 0;
        if (length == 0 || b > 0xf4 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80) return false;
        if (b == 0xc2 && static_cast<unsigned char>(text[i + 1]) < 0xa0) return false;
        i += length - 1;
    }
    return true;
}

std::vector<std::string> linesIn(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool holdsLineWith(const std::string& text, const std::string& fragment) {
    for (const std::string& line : linesIn(text))
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}

TEST(AppLogText, RoutineLinesStayInTheLogFileAndOutsideTextIsEscaped) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("checkers-app-logtext-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // A data folder whose name sets the terminal's title and holds a stray byte, and an
    // asset folder that is missing (a warning naming it) whose name clears the screen.
    const std::string data = (dir / "data\x1b]0;owned\a\xff").string();
    const std::string assets = (dir / "assets\x1b[2J\xfe").string();
    const std::string dataShown = (dir / "data\\x1b]0;owned\\x07\\xff").string();
    const std::string assetsShown = (dir / "assets\\x1b[2J\\xfe").string();
    const std::vector<std::string> args = {"--frames",   "2",  "--unpaced", "--mute",
                                           "--data-dir", data, "--assets",  assets};

    const auto quiet = RunApp(args);
    ASSERT_EQ(quiet.status, 0) << quiet.err;
    EXPECT_TRUE(plainForATerminal(quiet.err)) << quiet.err;
    EXPECT_TRUE(holdsLineWith(quiet.err, "warning: no asset folder at " + assetsShown + ";"))
        << quiet.err;
    for (const std::string& line : linesIn(quiet.err))
        EXPECT_TRUE(line.starts_with("warning: ") || line.starts_with("error: ")) << line;
    EXPECT_FALSE(holdsLineWith(quiet.err, "adverts: initialise")) << quiet.err;

    std::ifstream in(std::filesystem::path(data) / "checkers.log", std::ios::binary);
    const std::string log{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_TRUE(plainForATerminal(log)) << log;
    EXPECT_TRUE(holdsLineWith(log, "adverts: initialise")) << log;
    EXPECT_TRUE(holdsLineWith(log, "data folder: " + dataShown)) << log;
    EXPECT_TRUE(holdsLineWith(log, "warning: no asset folder at " + assetsShown)) << log;

    std::vector<std::string> verboseArgs = args;
    verboseArgs.push_back("--verbose");
    const auto verbose = RunApp(verboseArgs);
    ASSERT_EQ(verbose.status, 0) << verbose.err;
    EXPECT_TRUE(plainForATerminal(verbose.err)) << verbose.err;
    EXPECT_TRUE(holdsLineWith(verbose.err, "adverts: initialise")) << verbose.err;
    EXPECT_TRUE(holdsLineWith(verbose.err, "data folder: " + dataShown)) << verbose.err;

    std::filesystem::remove_all(dir);
}

}  // namespace
