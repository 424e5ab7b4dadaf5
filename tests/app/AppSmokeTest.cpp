#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppProcess.h"
#include "platform/sdl/RgbaImage.h"
#include "platform/store/PreferenceStore.h"

using namespace platform;
using AppTest::RunApp;

namespace {

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each test gets a scratch folder for the data folder, scripts and screenshots.
class AppSmokeTest : public ::testing::Test {
protected:
    AppSmokeTest() {
        dir = std::filesystem::temp_directory_path() /
              ("checkers-smoke-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~AppSmokeTest() override { std::filesystem::remove_all(dir); }

    std::string write(const std::string& name, const std::string& text) {
        const auto path = dir / name;
        std::ofstream(path) << text;
        return path.string();
    }

    std::filesystem::path dir;
};

TEST_F(AppSmokeTest, AScriptedRunStartsPlaysSavesAScreenshotAndQuitsCleanly) {
    // Window points of the gallery's controls in a 540 x 960 window: the button, the
    // toggle, 80% along the slider, the drop-down list and its third option, a drag across
    // the stages, the back key.
    const std::string script = write("input.txt",
                                     "frame 20 click 145 478\n"
                                     "frame 30 click 60 550\n"
                                     "frame 40 click 293 620\n"
                                     "frame 50 click 145 685\n"
                                     "frame 60 click 145 835\n"
                                     "frame 70 touch-down 1 400 770\n"
                                     "frame 72 touch-move 1 300 770\n"
                                     "frame 74 touch-move 1 200 770\n"
                                     "frame 76 touch-up 1 200 770\n"
                                     "frame 80 key back\n");
    const auto data = dir / "fresh/checkers/data";  // made on first use, parents too
    const auto shot = dir / "smoke.png";
    const auto run =
        RunApp({"--frames", "120", "--scene", "ControlGallery", "--input", script, "--screenshot",
                shot.string(), "--data-dir", data.string(), "--assets", CHECKERS_ASSETS_DIR});
    ASSERT_EQ(run.status, 0) << run.err;

    std::string why;
    const auto image = RgbaImage::load(shot.string(), &why);
    ASSERT_TRUE(image) << why;
    EXPECT_EQ(image->width, 540);
    EXPECT_EQ(image->height, 960);
    // Not blank: the gallery's pictures and text give many colours.
    EXPECT_GT(image->distinctColours(), 200u);

    const std::string log = readFile(data / "checkers.log");
    EXPECT_NE(log.find("renderer: software"), std::string::npos) << log;
    EXPECT_EQ(log.find("error:"), std::string::npos) << log;
    // Every scripted action went through the window's input and the letterbox to its control.
    for (const char* line :
         {"gallery: button clicked", "gallery: toggle off", "gallery: slider at 80%",
          "gallery: level Hard", "gallery: stages scrolled", "gallery: back key"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
}

TEST_F(AppSmokeTest, TheGameOpensOnTheSplashAndWaitsForTheMenu) {
    // 2.5 s in: the cover has faded out and the bar is filling.
    const auto shot = dir / "splash.png";
    const auto early =
        RunApp({"--frames", "150", "--fixed-step", "--unpaced", "--screenshot", shot.string(),
                "--data-dir", (dir / "early").string(), "--assets", CHECKERS_ASSETS_DIR, "--mute"});
    ASSERT_EQ(early.status, 0) << early.err;
    const auto image = RgbaImage::load(shot.string());
    ASSERT_TRUE(image);
    EXPECT_GT(image->distinctColours(), 200u);  // the board, pieces and title

    // 5 s in: the bar has filled, the cover came down and the menu replaced the splash; its
    // green New Game button stands where the splash has its board.
    const auto menuShot = dir / "menu.png";
    const auto data = dir / "late";
    const auto late =
        RunApp({"--frames", "300", "--fixed-step", "--unpaced", "--screenshot", menuShot.string(),
                "--data-dir", data.string(), "--assets", CHECKERS_ASSETS_DIR, "--mute"});
    ASSERT_EQ(late.status, 0) << late.err;
    const std::string log = readFile(data / "checkers.log");
    EXPECT_EQ(log.find("error:"), std::string::npos) << log;
    const auto menu = RgbaImage::load(menuShot.string());
    ASSERT_TRUE(menu);
    const auto button = menu->at(270, 372);
    EXPECT_GT(button[1], button[0] + 40) << "not the menu's green button";
    EXPECT_GT(button[1], button[2] + 40) << "not the menu's green button";
}

TEST_F(AppSmokeTest, AWindowOfAnotherShapeLetterboxesThePicture) {
    const auto shot = dir / "wide.png";
    const auto run =
        RunApp({"--frames", "3", "--window", "700x960", "--screenshot", shot.string(), "--data-dir",
                (dir / "data").string(), "--assets", CHECKERS_ASSETS_DIR, "--mute"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto image = RgbaImage::load(shot.string());
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 700);
    ASSERT_EQ(image->height, 960);
    // 80-pixel black bars left and right of a 540-pixel picture.
    for (int y = 0; y < 960; y += 97) {
        EXPECT_EQ(image->at(40, y)[0] + image->at(40, y)[1] + image->at(40, y)[2], 0) << y;
        EXPECT_EQ(image->at(660, y)[0] + image->at(660, y)[1] + image->at(660, y)[2], 0) << y;
    }
    int lit = 0;
    for (int y = 0; y < 960; ++y) lit += image->at(350, y)[0] + image->at(350, y)[1] > 0;
    EXPECT_GT(lit, 900);
}

TEST_F(AppSmokeTest, AScriptCanCloseTheWindowBeforeTheFramesRunOut) {
    const std::string script = write("quit.txt", "frame 5 quit\n");
    const auto run =
        RunApp({"--frames", "100000", "--input", script, "--stats", "--data-dir",
                (dir / "data").string(), "--assets", CHECKERS_ASSETS_DIR, "--unpaced"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("frames: 5 measured"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("frame time: median"), std::string::npos) << run.err;
    // Frames run back to back are each drawn, still or not.
    EXPECT_EQ(run.err.find("still frames"), std::string::npos) << run.err;
}

// At its own pace the game draws a screen that does not change once, then leaves it be
// until something on it changes: the menu, once its buttons have sprung in (under a second),
// with nothing pressed.
TEST_F(AppSmokeTest, AtItsOwnPaceAStillScreenIsNotDrawnAgain) {
    const auto run =
        RunApp({"--frames", "90", "--scene", "MenuScene", "--stats", "--mute", "--data-dir",
                (dir / "data").string(), "--assets", CHECKERS_ASSETS_DIR});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("still frames: "), std::string::npos) << run.err;
}

TEST_F(AppSmokeTest, BadOptionsAndInputStopBeforeAnythingRuns) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const std::string badScript = write("bad.txt", "frame 1 click 1 2\nframe 2 wave\n");
    const std::string data = (dir / "data").string();
    // Each case would run only two frames if it got that far.
    const Case cases[] = {
        {{"--frames", "2", "--scene", "NoSuchScene"}, "no scene named \"NoSuchScene\""},
        {{"--frames", "2", "--input", badScript}, "line 2: unknown action 'wave'"},
        {{"--frames", "2", "--input", (dir / "missing.txt").string()}, "cannot read"},
        {{"--frames", "2", "--window", "10x10"}, "--window wants WIDTHxHEIGHT"},
        {{"--frames", "2", "--window", "big"}, "--window wants WIDTHxHEIGHT"},
        {{"--frames", "-3"}, "--frames"},
        {{"--frames", "2", "--no-such-option"}, "no-such-option"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--data-dir", data, "--assets", CHECKERS_ASSETS_DIR});
        const auto run = RunApp(args);
        EXPECT_EQ(run.status, 2) << c.args[2 % c.args.size()] << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

TEST_F(AppSmokeTest, TheDataFolderComesFromTheEnvironmentWithoutAnOption) {
    const auto xdg = dir / "xdg";
    const auto run = RunApp({"--frames", "2", "--assets", CHECKERS_ASSETS_DIR, "--unpaced"},
                            {{"XDG_DATA_HOME", xdg.string()}, {"CHECKERS_DATA_DIR", ""}});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(xdg / "checkers/data/checkers.log"));

    const auto own = dir / "own";
    const auto second =
        RunApp({"--frames", "2", "--assets", CHECKERS_ASSETS_DIR, "--unpaced"},
               {{"XDG_DATA_HOME", xdg.string()}, {"CHECKERS_DATA_DIR", own.string()}});
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_TRUE(std::filesystem::exists(own / "checkers.log"));
}

TEST_F(AppSmokeTest, TheGameKeepsItsSettingsInTheDataFolder) {
    // Settings written by an earlier run are read back untouched.
    const auto kept = dir / "kept";
    {
        PreferenceStore earlier(kept.string());
        earlier.setString("kept", "from an earlier run");
        earlier.save();
    }
    const auto first = RunApp({"--frames", "5", "--assets", CHECKERS_ASSETS_DIR, "--unpaced",
                               "--data-dir", kept.string()});
    ASSERT_EQ(first.status, 0) << first.err;
    std::vector<std::string> problems;
    const PreferenceStore after(kept.string(),
                                [&](const std::string& why) { problems.push_back(why); });
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ(after.getString("kept"), "from an earlier run");

    // A settings file that is not ours is set aside and the game starts with fresh ones:
    // proof that the game opens the data folder's settings, not a store of its own.
    const auto damaged = dir / "damaged";
    std::filesystem::create_directories(damaged);
    std::ofstream(damaged / PreferenceStore::kFileName) << "not a settings database";
    const auto second = RunApp({"--frames", "5", "--assets", CHECKERS_ASSETS_DIR, "--unpaced",
                                "--data-dir", damaged.string()});
    ASSERT_EQ(second.status, 0) << second.err;
    const std::string log = readFile(damaged / "checkers.log");
    EXPECT_NE(log.find("is damaged"), std::string::npos) << log;
    EXPECT_NE(readFile(damaged / PreferenceStore::kFileName), "not a settings database");
    problems.clear();
    const PreferenceStore fresh(damaged.string(),
                                [&](const std::string& why) { problems.push_back(why); });
    EXPECT_TRUE(problems.empty()) << problems.front();
}

}  // namespace
