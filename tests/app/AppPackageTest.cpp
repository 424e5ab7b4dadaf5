// The game as a player gets it: the programs' --help and --version, and the Debian package
// built from this build, unpacked into a throw-away folder and started from there.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppProcess.h"
#include "app/AppRunSupport.h"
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

// The names listed under "Subcommands:" in a program's --help, two spaces in.
std::vector<std::string> subcommands(const std::string& help) {
    std::vector<std::string> names;
    std::istringstream lines(help);
    bool listed = false;
    for (std::string line; std::getline(lines, line);) {
        if (line == "Subcommands:") {
            listed = true;
        } else if (listed && line.rfind("  ", 0) == 0 && line.size() > 2 && line[2] != ' ') {
            names.push_back(line.substr(2, line.find(' ', 2) - 2));
        } else if (listed && !line.empty() && line[0] != ' ') {
            listed = false;
        }
    }
    return names;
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

// A scratch folder of its own, removed at the end, and in it the Debian package made by this
// build's own CPack configuration (its work files too, so the build folder stays as it was).
class AppPackageTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              ("checkers-package-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        dpkgDeb = onPath("dpkg-deb");
        if (dpkgDeb.empty()) GTEST_SKIP() << "dpkg-deb is not installed: no Debian package to try";
        const auto packaged = RunProgram(
            CHECKERS_CPACK_COMMAND,
            {"--config", CHECKERS_CPACK_CONFIG, "-G", "DEB", "-B", (dir / "out").string()});
        ASSERT_EQ(packaged.status, 0) << packaged.out << packaged.err;
        for (const auto& entry : std::filesystem::directory_iterator(dir / "out"))
            if (entry.path().extension() == ".deb") deb = entry.path();
        ASSERT_FALSE(deb.empty()) << "no .deb made:\n" << packaged.out;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The package unpacked into a throw-away root; its usr/ folder.
    std::filesystem::path unpack() {
        const std::filesystem::path root = dir / "root";
        const auto unpacked = RunProgram(dpkgDeb.string(), {"-x", deb.string(), root.string()});
        EXPECT_EQ(unpacked.status, 0) << unpacked.err;
        return root / "usr";
    }

    std::filesystem::path dir;
    std::filesystem::path dpkgDeb;
    std::filesystem::path deb;
};

// Width and height of every icon of the theme's sizes, under usr/.
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};
std::string iconFile(int size) {
    const std::string side = std::to_string(size);
    return "share/icons/hicolor/" + side + "x" + side + "/apps/checkers.png";
}

TEST_F(AppPackageTest, TheDebianPackageDeclaresItsDependenciesUnpacksAndRunsFromAnyFolder) {
    EXPECT_EQ(deb.filename().string().rfind("checkers_" CHECKERS_VERSION "_", 0), 0u) << deb;

    // What `apt-get install ./checkers_*.deb` would pull in: the SDL2 runtime libraries,
    // SQLite and the font.
    const auto depends = RunProgram(dpkgDeb.string(), {"--field", deb.string(), "Depends"});
    ASSERT_EQ(depends.status, 0) << depends.err;
    for (const char* package : {"libsdl2-2.0-0", "libsdl2-image-2.0-0", "libsdl2-ttf-2.0-0",
                                "libsdl2-mixer-2.0-0", "libsqlite3-0", "fonts-dejavu-core"})
        EXPECT_NE(depends.out.find(package), std::string::npos)
            << package << " is not declared: " << depends.out;
    const auto name =
        RunProgram(dpkgDeb.string(), {"--field", deb.string(), "Package", "Version", "Section"});
    EXPECT_EQ(name.out, "Package: checkers\nVersion: " CHECKERS_VERSION "\nSection: games\n");

    // Unpacked, the files lie where desktops, man and the package tools look for them, the
    // programs where Debian keeps games.
    const std::filesystem::path usr = unpack();
    const std::string programs = CHECKERS_PROGRAMS_DIR;
    EXPECT_EQ(programs, "games");
    for (const std::string& file : {programs + "/checkers", programs + "/checkers-cli",
                                    std::string("share/applications/checkers.desktop"),
                                    std::string("share/metainfo/" CHECKERS_APP_ID ".metainfo.xml"),
                                    std::string("share/man/man6/checkers.6.gz"),
                                    std::string("share/man/man6/checkers-cli.6.gz"),
                                    std::string("share/doc/checkers/copyright"),
                                    std::string("share/doc/checkers/changelog.gz"),
                                    std::string("share/checkers/assets/skin/crown.png"),
                                    std::string("share/checkers/assets/Sounds/click.wav"),
                                    std::string("share/checkers/assets/stages.txt")})
        EXPECT_TRUE(std::filesystem::is_regular_file(usr / file)) << file << " is not packaged";
    EXPECT_FALSE(std::filesystem::exists(usr / "bin")) << "the programs belong in games/";
    EXPECT_FALSE(std::filesystem::exists(usr / "share/checkers/assets/.assetgen-files"))
        << "the generator's own list is no asset";
    EXPECT_FALSE(std::filesystem::exists(usr / "share/checkers/assets/icon"))
        << "the icons are the theme's, not stored twice";
    for (const int size : kIconSizes)
        EXPECT_EQ(pngSize(usr / iconFile(size)),
                  (std::array<std::uint32_t, 2>{static_cast<std::uint32_t>(size),
                                                static_cast<std::uint32_t>(size)}))
            << iconFile(size);
    // The full-size skin pictures under their second name are links, not a second copy.
    EXPECT_TRUE(
        std::filesystem::is_symlink(usr / "share/checkers/assets/skin/board/img/board_0.png"));
    EXPECT_TRUE(
        std::filesystem::is_regular_file(usr / "share/checkers/assets/skin/board/img/board_0.png"));
    // Stripped: no symbol table, no debug information.
    if (const std::filesystem::path file = onPath("file"); !file.empty()) {
        for (const std::string program : {"checkers", "checkers-cli"}) {
            const auto kind =
                RunProgram(file.string(), {"-b", (usr / programs / program).string()});
            EXPECT_NE(kind.out.find(", stripped"), std::string::npos)
                << program << ": " << kind.out;
        }
    }
    // The desktop entry starts the installed program by name and names the installed icon.
    const std::string entry = readFile(usr / "share/applications/checkers.desktop");
    for (const char* line : {"[Desktop Entry]\n", "\nType=Application\n", "\nName=Checkers\n",
                             "\nExec=checkers\n", "\nIcon=checkers\n", "\nCategories=Game;"})
        EXPECT_NE(entry.find(line), std::string::npos) << line << " missing in\n" << entry;

    // Both programs run from the unpacked tree, started from another working folder (the
    // root folder), so the game can only find its assets and its icon from where it lies.
    const auto cli =
        RunProgram("/usr/bin/env",
                   {"-C", "/", (usr / programs / "checkers-cli").string(), "moves", "--size", "8"});
    EXPECT_EQ(cli.status, 0) << cli.err;
    EXPECT_NE(cli.out, "");
    // The tool finds the installed stage catalogue from where it lies, too.
    const auto stages =
        RunProgram("/usr/bin/env", {"-C", "/", (usr / programs / "checkers-cli").string(), "stage",
                                    "list", "--level", "expert"});
    EXPECT_EQ(stages.status, 0) << stages.err;
    EXPECT_EQ(std::count(stages.out.begin(), stages.out.end(), '\n'), 300) << stages.out;
    // 5 s of fixed steps: past the splash, onto the menu.
    const std::filesystem::path shot = AppRun::artifacts() / "package-menu.png";
    const std::filesystem::path data = dir / "data";
    const auto game = RunProgram(
        "/usr/bin/env",
        {"-C", "/", (usr / programs / "checkers").string(), "--frames", "300", "--fixed-step",
         "--unpaced", "--mute", "--screenshot", shot.string(), "--data-dir", data.string()},
        {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}});
    ASSERT_EQ(game.status, 0) << game.err;
    // Every picture, sound and the font were found: nothing was warned about; and the
    // window's icon is the theme's.
    const std::string log = readFile(data / "checkers.log");
    EXPECT_EQ(log.find("warning:"), std::string::npos) << log;
    EXPECT_EQ(log.find("error:"), std::string::npos) << log;
    EXPECT_NE(log.find("window icon: " + (usr / iconFile(128)).string() + "\n"), std::string::npos)
        << log;
    const auto menu = RgbaImage::load(shot.string());
    ASSERT_TRUE(menu);
    EXPECT_GT(menu->distinctColours(), 200u);
    // The menu's green New Game button.
    const auto button = menu->at(270, 372);
    EXPECT_GT(button[1], button[0] + 40) << "not the menu's green button";
    EXPECT_GT(button[1], button[2] + 40) << "not the menu's green button";
}

// Debian's own checks, each skipped (with the reason) where its tool is missing: lintian on
// the package, the validators of desktop entries and AppStream metadata on the files it
// installs, and man on the manual pages.
TEST_F(AppPackageTest, DebiansChecksPassOnThePackage) {
    const std::filesystem::path usr = unpack();
    std::vector<std::string> skipped;

    // lintian at its strictest: no error and no warning, and none of the hardening notes
    // (which it gives as information only). It is meant to run as a plain user: as root,
    // it runs as nobody, whom the scratch folder lets read the package. It starts in the
    // scratch folder, as nobody may not enter the build's (a clone in /root, or in a
    // private temporary folder).
    if (const std::filesystem::path lintian = onPath("lintian"); lintian.empty()) {
        skipped.push_back("lintian is not installed (Debian package lintian)");
    } else if (!CHECKERS_PACKAGE_HARDENED) {
        skipped.push_back(
            "lintian judges the hardened build, and this one is not (a sanitizer "
            "build, or CHECKERS_HARDENING=OFF)");
    } else {
        std::vector<std::string> command{lintian.string(), "-EvIL", "+pedantic", deb.string()};
        const std::filesystem::path home = dir / "home";
        std::filesystem::create_directories(home);
        std::filesystem::permissions(home, std::filesystem::perms::all);
        if (const std::filesystem::path runuser = onPath("runuser");
            ::geteuid() == 0 && !runuser.empty()) {
            using std::filesystem::perms;
            const perms readable = perms::owner_all | perms::group_read | perms::group_exec |
                                   perms::others_read | perms::others_exec;
            for (const std::filesystem::path& folder : {dir, dir / "out"})
                std::filesystem::permissions(folder, readable);
            std::filesystem::permissions(deb, perms::others_read,
                                         std::filesystem::perm_options::add);
            command.insert(command.begin(), {runuser.string(), "-u", "nobody", "--"});
        }
        command.insert(command.begin(), {"/usr/bin/env", "-C", dir.string()});
        const auto run = RunProgram(command.front(),
                                    std::vector<std::string>(command.begin() + 1, command.end()),
                                    {{"HOME", home.string()}});
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        std::istringstream lines(run.out);
        for (std::string line; std::getline(lines, line);) {
            EXPECT_NE(line.rfind("E: ", 0), 0u) << line;
            EXPECT_NE(line.rfind("W: ", 0), 0u) << line;
            EXPECT_EQ(line.find("hardening-"), std::string::npos) << line;
        }
    }

    // The desktop entry passes this release's validator; the metadata AppStream's at its
    // strictest, without the network.
    if (const std::filesystem::path validate = onPath("desktop-file-validate"); validate.empty()) {
        skipped.push_back(
            "desktop-file-validate is not installed (Debian package desktop-file-utils)");
    } else {
        const auto run =
            RunProgram(validate.string(), {(usr / "share/applications/checkers.desktop").string()});
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(run.out + run.err, "");
    }
    if (const std::filesystem::path appstream = onPath("appstreamcli"); appstream.empty()) {
        skipped.push_back("appstreamcli is not installed (Debian package appstream)");
    } else {
        const auto run =
            RunProgram(appstream.string(),
                       {"validate", "--pedantic", "--no-net",
                        (usr / "share/metainfo/" CHECKERS_APP_ID ".metainfo.xml").string()});
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(run.out.find("W:"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("I:"), std::string::npos) << run.out;
        // It names the installed desktop entry and the program it starts.
        const std::string metainfo =
            readFile(usr / "share/metainfo/" CHECKERS_APP_ID ".metainfo.xml");
        EXPECT_NE(metainfo.find("<launchable type=\"desktop-id\">checkers.desktop</launchable>"),
                  std::string::npos);
        EXPECT_NE(metainfo.find("<release version=\"" CHECKERS_VERSION "\""), std::string::npos)
            << "the metadata's releases lack this version";
    }

    // Both manual pages show with man, and between them cover every option the programs'
    // --help lists, the data folder and its files, the environment and the exit codes.
    if (const std::filesystem::path man = onPath("man"); man.empty()) {
        skipped.push_back("man is not installed (Debian package man-db)");
    } else {
        auto page = [&](const std::string& name) {
            const auto run = RunProgram(
                man.string(), {"-l", (usr / "share/man/man6" / (name + ".6.gz")).string()},
                {{"LC_ALL", "C"}, {"MANWIDTH", "200"}, {"MAN_KEEP_FORMATTING", ""}});
            EXPECT_EQ(run.status, 0) << run.err;
            return run.out;
        };
        const std::string game = page("checkers");
        const std::string cli = page("checkers-cli");
        for (const auto& [name, text] :
             {std::pair<std::string, std::string>{"checkers", game}, {"checkers-cli", cli}}) {
            SCOPED_TRACE(name);
            for (const char* section :
                 {"NAME", "SYNOPSIS", "DESCRIPTION", "ENVIRONMENT", "EXIT STATUS", "SEE ALSO"})
                EXPECT_NE(text.find("\n" + std::string(section) + "\n"), std::string::npos)
                    << section;
            EXPECT_NE(text.find(CHECKERS_VERSION), std::string::npos) << "no version in the footer";
        }
        for (const char* file : {"prefs.sqlite", "snapshot0.dat", "datasteasy.dat", "games.pdn",
                                 "checkers.log", "checkers.lock", "~/.local/share/checkers/data",
                                 "CHECKERS_DATA_DIR", "XDG_DATA_HOME"})
            EXPECT_NE(game.find(file), std::string::npos) << file << " missing in checkers(6)";
        // Every option of every --help, in the page of its program.
        auto options = [](const std::string& help) {
            std::vector<std::string> found;
            for (std::size_t at = help.find("--"); at != std::string::npos;
                 at = help.find("--", at + 2)) {
                std::size_t end = at + 2;
                while (end < help.size() &&
                       (std::isalnum(static_cast<unsigned char>(help[end])) || help[end] == '-'))
                    ++end;
                if (end > at + 2) found.push_back(help.substr(at, end - at));
            }
            return found;
        };
        const std::string gameHelp = RunProgram(CHECKERS_APP_PATH, {"--help"}).out;
        for (const std::string& option : options(gameHelp))
            EXPECT_NE(game.find(option), std::string::npos) << option << " missing in checkers(6)";
        // Every command of checkers-cli, found from the --help of the command above it, so a
        // new command needs its paragraph in the page before this passes.
        std::vector<std::vector<std::string>> commands{{}};
        for (std::size_t next = 0; next < commands.size(); ++next) {
            const std::vector<std::string> command = commands[next];
            std::vector<std::string> args = command;
            args.push_back("--help");
            const auto help = RunProgram(CHECKERS_PACKAGED_CLI_PATH, args);
            EXPECT_EQ(help.status, 0) << help.err;
            for (const std::string& option : options(help.out))
                EXPECT_NE(cli.find(option), std::string::npos)
                    << option << " missing in checkers-cli(6)";
            if (!command.empty()) {
                EXPECT_NE(cli.find(command.back()), std::string::npos)
                    << command.back() << " missing in checkers-cli(6)";
            }
            for (const std::string& sub : subcommands(help.out)) {
                commands.push_back(command);
                commands.back().push_back(sub);
            }
        }
        EXPECT_GE(commands.size(), 10u) << "the commands were not found in --help";
    }
    if (!skipped.empty()) {
        std::string why;
        for (const std::string& reason : skipped) why += (why.empty() ? "" : "; ") + reason;
        GTEST_SKIP() << why;
    }
}

}  // namespace
