// The game as a player gets it: the programs' --help and --version, and the Debian package
// built from this build, unpacked into a throw-away folder and started from there.
#include <gtest/gtest.h>

#include <unistd.h>

#ifdef CHECKERS_XWINDOW_XLIB
#include <X11/Xatom.h>
#endif

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppProcess.h"
#include "app/AppRunSupport.h"
#include "app/AppXWindow.h"
#include "platform/sdl/RgbaImage.h"
#include "support/Subprocess.h"

using platform::RgbaImage;
using TestSupport::RunProgram;

namespace {

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A program on the PATH, or an empty path.
std::filesystem::path onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path != nullptr ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const auto candidate = std::filesystem::path(folder) / name;
        if (!folder.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

// Width and height from a PNG file's header (0, 0 when it is none).
std::array<std::uint32_t, 2> pngSize(const std::filesystem::path& file) {
    const std::string bytes = readFile(file);
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    auto word = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i)
            v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    return {word(16), word(20)};
}

struct ConventionCase {
    const char* what;
    std::string program;
    std::vector<std::string> args;
    int status;
    // Standard output is exactly this, or (when `exact` is false) holds each of `holds`.
    bool exact;
    std::string out;
    std::vector<std::string> holds;
    // Whether standard error stays empty.
    bool quiet;
};

TEST(AppPackage, HelpAndVersionFollowTheUsualConventions) {
    const std::string game = CHECKERS_APP_PATH;
    const std::string cli = CHECKERS_PACKAGED_CLI_PATH;
    const std::string version = CHECKERS_VERSION;
    const ConventionCase cases[] = {
        {"game version", game, {"--version"}, 0, true, "checkers " + version + "\n", {}, true},
        {"game help",
         game,
         {"--help"},
         0,
         false,
         "",
         {"Usage:", "--version", "--help", "--data-dir", "--assets"},
         true},
        // The version wins over whatever else is on the line, as with most programs.
        {"game version first",
         game,
         {"--version", "--frames", "5"},
         0,
         true,
         "checkers " + version + "\n",
         {},
         true},
        {"game bad option", game, {"--no-such-option"}, 2, true, "", {}, false},
        {"cli version", cli, {"--version"}, 0, true, "checkers-cli " + version + "\n", {}, true},
        {"cli help", cli, {"--help"}, 0, false, "", {"Usage:", "--version", "perft"}, true},
        {"cli bad option", cli, {"--no-such-option"}, 2, true, "", {}, false},
    };
    for (const ConventionCase& c : cases) {
        SCOPED_TRACE(c.what);
        // No display needed: these must answer before any window would open.
        const auto run = RunProgram(c.program, c.args, {{"SDL_VIDEODRIVER", "no-such-driver"}});
        EXPECT_EQ(run.status, c.status) << run.err;
        if (c.exact) {
            EXPECT_EQ(run.out, c.out);
        }
        for (const std::string& part : c.holds)
            EXPECT_NE(run.out.find(part), std::string::npos) << part << " missing in\n" << run.out;
        if (c.quiet) {
            EXPECT_EQ(run.err, "");
        } else {
            EXPECT_NE(run.err, "") << "a refusal says why on standard error";
        }
    }
}

// A scratch folder of its own, removed at the end.
class AppPackageTest : public ::testing::Test {
protected:
    AppPackageTest() {
        dir = std::filesystem::temp_directory_path() /
              ("checkers-package-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~AppPackageTest() override { std::filesystem::remove_all(dir); }

    std::filesystem::path dir;
};

TEST_F(AppPackageTest, TheDebianPackageDeclaresItsDependenciesUnpacksAndRunsFromAnyFolder) {
    const std::filesystem::path dpkgDeb = onPath("dpkg-deb");
    if (dpkgDeb.empty()) GTEST_SKIP() << "dpkg-deb is not installed: no Debian package to try";

    // The package, built by this build's own CPack configuration into the scratch
    // folder (its work files too, so the build folder stays as it was).
    const auto packaged =
        RunProgram(CHECKERS_CPACK_COMMAND,
                   {"--config", CHECKERS_CPACK_CONFIG, "-G", "DEB", "-B", (dir / "out").string()});
    ASSERT_EQ(packaged.status, 0) << packaged.out << packaged.err;
    std::filesystem::path deb;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "out"))
        if (entry.path().extension() == ".deb") deb = entry.path();
    ASSERT_FALSE(deb.empty()) << "no .deb made:\n" << packaged.out;
    EXPECT_EQ(deb.filename().string().rfind("checkers_" CHECKERS_VERSION "_", 0), 0u) << deb;

    // What `apt-get install ./checkers_*.deb` would pull in: the SDL2 runtime
    // libraries, SQLite and the font.
    const auto depends = RunProgram(dpkgDeb.string(), {"--field", deb.string(), "Depends"});
    ASSERT_EQ(depends.status, 0) << depends.err;
    for (const char* package : {"libsdl2-2.0-0", "libsdl2-image-2.0-0", "libsdl2-ttf-2.0-0",
                                "libsdl2-mixer-2.0-0", "libsqlite3-0", "fonts-dejavu-core"})
        EXPECT_NE(depends.out.find(package), std::string::npos)
            << package << " is not declared: " << depends.out;
    const auto name = RunProgram(dpkgDeb.string(), {"--field", deb.string(), "Package", "Version"});
    EXPECT_EQ(name.out, "Package: checkers\nVersion: " CHECKERS_VERSION "\n");

    // Unpacked into a throw-away root, the files lie where desktops look for them.
    const std::filesystem::path root = dir / "root";
    const auto unpacked = RunProgram(dpkgDeb.string(), {"-x", deb.string(), root.string()});
    ASSERT_EQ(unpacked.status, 0) << unpacked.err;
    const std::filesystem::path usr = root / "usr";
    for (const char* file :
         {"bin/checkers", "bin/checkers-cli", "share/applications/checkers.desktop",
          "share/icons/hicolor/256x256/apps/checkers.png", "share/checkers/assets/skin/crown.png",
          "share/checkers/assets/Sounds/click.wav", "share/checkers/assets/stages.txt"})
        EXPECT_TRUE(std::filesystem::is_regular_file(usr / file)) << file << " is not packaged";
    EXPECT_FALSE(std::filesystem::exists(usr / "share/checkers/assets/.assetgen-files"))
        << "the generator's own list is no asset";
    EXPECT_EQ(pngSize(usr / "share/icons/hicolor/256x256/apps/checkers.png"),
              (std::array<std::uint32_t, 2>{256, 256}));
    // The desktop entry starts the installed program by name and names the installed icon.
    const std::string entry = readFile(usr / "share/applications/checkers.desktop");
    for (const char* line : {"[Desktop Entry]\n", "\nType=Application\n", "\nName=Checkers\n",
                             "\nExec=checkers\n", "\nIcon=checkers\n", "\nCategories=Game;"})
        EXPECT_NE(entry.find(line), std::string::npos) << line << " missing in\n" << entry;

    // Both programs run from the unpacked tree, started from another working folder
    // (the root folder), so the game can only find its assets from where it lies.
    const auto cli = RunProgram(
        "/usr/bin/env", {"-C", "/", (usr / "bin/checkers-cli").string(), "moves", "--size", "8"});
    EXPECT_EQ(cli.status, 0) << cli.err;
    EXPECT_NE(cli.out, "");
    // The tool finds the installed stage catalogue from where it lies, too.
    const auto stages = RunProgram("/usr/bin/env", {"-C", "/", (usr / "bin/checkers-cli").string(),
                                                    "stage", "list", "--level", "expert"});
    EXPECT_EQ(stages.status, 0) << stages.err;
    EXPECT_EQ(std::count(stages.out.begin(), stages.out.end(), '\n'), 300) << stages.out;
    // 5 s of fixed steps: past the splash, onto the menu.
    const std::filesystem::path shot = AppRun::artifacts() / "package-menu.png";
    const std::filesystem::path data = dir / "data";
    const auto game = RunProgram(
        "/usr/bin/env",
        {"-C", "/", (usr / "bin/checkers").string(), "--frames", "300", "--fixed-step", "--unpaced",
         "--mute", "--screenshot", shot.string(), "--data-dir", data.string()},
        {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}});
    ASSERT_EQ(game.status, 0) << game.err;
    // Every picture, sound and the font were found: nothing was warned about.
    const std::string log = readFile(data / "checkers.log");
    EXPECT_EQ(log.find("warning:"), std::string::npos) << log;
    EXPECT_EQ(log.find("error:"), std::string::npos) << log;
    const auto menu = RgbaImage::load(shot.string());
    ASSERT_TRUE(menu);
    EXPECT_GT(menu->distinctColours(), 200u);
    // The menu's green New Game button.
    const auto button = menu->at(270, 372);
    EXPECT_GT(button[1], button[0] + 40) << "not the menu's green button";
    EXPECT_GT(button[1], button[2] + 40) << "not the menu's green button";
}

// The game in a real X server: its window carries the game's icon, which task bars and
// window switchers show.
class AppPackageWindowTest : public XWindow::FlowTest {};

TEST_F(AppPackageWindowTest, TheWindowShowsTheGamesIcon) {
#ifndef CHECKERS_XWINDOW_XLIB
    GTEST_SKIP() << "built without Xlib: the window's icon cannot be read";
#else
    const auto game = start();
    ASSERT_TRUE(game);
    Display* x = XOpenDisplay(server.display().c_str());
    ASSERT_NE(x, nullptr);
    // _NET_WM_ICON: the width, the height, then the pixels as 0xAARRGGBB, a long each. The
    // game sets it right after its window opens, so it may come a moment after the window.
    const Atom icon = XInternAtom(x, "_NET_WM_ICON", False);
    std::vector<unsigned long> values;
    const auto until = XWindow::Clock::now() + XWindow::kScreenTimeout;
    while (values.empty() && XWindow::Clock::now() < until) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        const int got = XGetWindowProperty(x, game->window(), icon, 0, 1L << 20, False, XA_CARDINAL,
                                           &type, &format, &count, &after, &data);
        if (got == Success && data != nullptr && format == 32) {
            const auto* longs = reinterpret_cast<const unsigned long*>(data);
            values.assign(longs, longs + count);
        }
        if (data != nullptr) XFree(data);
        if (values.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    XCloseDisplay(x);
    ASSERT_GE(values.size(), 2u) << "the window has no icon";
    const unsigned long width = values[0];
    const unsigned long height = values[1];
    EXPECT_EQ(width, 128u);
    EXPECT_EQ(height, 128u);
    ASSERT_EQ(values.size(), 2 + width * height);
    auto pixel = [&](unsigned long px, unsigned long py) { return values[2 + py * width + px]; };
    // Clear in the corner of the rounded tile; the red man low left.
    EXPECT_EQ(pixel(0, 0) >> 24 & 0xFF, 0u);
    const unsigned long man = pixel(44, 88);
    EXPECT_EQ(man >> 24 & 0xFF, 0xFFu);
    EXPECT_GT(man >> 16 & 0xFF, (man >> 8 & 0xFF) + 60) << std::hex << man;
#endif
}

}  // namespace
