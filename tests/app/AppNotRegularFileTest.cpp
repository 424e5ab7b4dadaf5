// The game and its SDL backend when something else than a regular file stands where they
// read or write one: a named pipe, a link, a folder or a device node. The screenshot is
// refused before anything runs, pictures and fonts that are no regular files are refused
// without blocking, and a pipe in place of the saved game and the game file leaves the game
// running, starting a new game, with the pipes still in place.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppProcess.h"
#include "platform/core/Log.h"
#include "platform/media/DrawList.h"
#include "platform/objects/World.h"
#include "platform/sdl/RgbaImage.h"
#include "platform/sdl/SdlBackend.h"
#include "support/NotRegularFiles.h"

using AppTest::RunApp;
using platform::RgbaImage;
using TestSupport::NotRegular;

namespace {

// Far more than any of these runs takes; a run blocked on a pipe is killed then and fails.
constexpr std::chrono::seconds kLimit{60};

const NotRegular kEveryKind[] = {NotRegular::Fifo,       NotRegular::LinkToFifo,
                                 NotRegular::LinkToFile, NotRegular::DanglingLink,
                                 NotRegular::Folder,     NotRegular::Device};

// The named pipe a call on `path` may block on, for the watchdog.
std::string pipeOf(NotRegular kind, const std::string& path) {
    return kind == NotRegular::LinkToFifo ? TestSupport::linkTargetOf(path) : path;
}

class AppNotRegularFileTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    AppNotRegularFileTest() {
        dir = std::filesystem::temp_directory_path() /
              ("checkers-odd-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~AppNotRegularFileTest() override { std::filesystem::remove_all(dir); }

    std::string path(const std::string& name) const { return (dir / name).string(); }

    std::filesystem::path dir;
};

}  // namespace

TEST_F(AppNotRegularFileTest, AScreenshotPathThatIsNoRegularFileIsRefusedBeforeAnythingRuns) {
    int n = 0;
    for (NotRegular kind : kEveryKind) {
        SCOPED_TRACE(TestSupport::nameOf(kind));
        const std::string shot = path("shot" + std::to_string(n) + ".png");
        const std::string data = path("data" + std::to_string(n++));
        if (!TestSupport::makeNotRegular(kind, shot)) {
            // Only root may make a device node.
            EXPECT_EQ(kind, NotRegular::Device);
            continue;
        }
        const std::string before = TestSupport::stateOf(shot);
        const auto run = RunApp({"--frames", "2", "--data-dir", data, "--assets",
                                 CHECKERS_ASSETS_DIR, "--unpaced", "--screenshot", shot},
                                {}, kLimit);
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_EQ(run.err, "checkers: --screenshot: will not replace " + shot + ": it is " +
                               (kind == NotRegular::Fifo     ? "a named pipe"
                                : kind == NotRegular::Folder ? "a folder"
                                : kind == NotRegular::Device ? "a character device"
                                                             : "a symbolic link") +
                               ", not a regular file\n");
        EXPECT_EQ(TestSupport::stateOf(shot), before);
        // Refused before the data folder was made or a window opened.
        EXPECT_FALSE(std::filesystem::exists(data));
    }
}

TEST_F(AppNotRegularFileTest, PicturesAreWrittenOverNothingButARegularFile) {
    RgbaImage image(4, 4);
    const std::string plain = path("plain.png");
    ASSERT_TRUE(image.savePng(plain));
    ASSERT_TRUE(image.savePng(plain));
    EXPECT_TRUE(RgbaImage::load(plain).has_value());
    int n = 0;
    for (NotRegular kind : kEveryKind) {
        SCOPED_TRACE(TestSupport::nameOf(kind));
        const std::string file = path("picture" + std::to_string(n++) + ".png");
        if (!TestSupport::makeNotRegular(kind, file)) {
            EXPECT_EQ(kind, NotRegular::Device);
            continue;
        }
        const std::string before = TestSupport::stateOf(file);
        bool saved = true;
        std::string why;
        ASSERT_TRUE(TestSupport::ReturnsWithin([&] { saved = image.savePng(file, &why); },
                                               pipeOf(kind, file)))
            << "the write blocked";
        EXPECT_FALSE(saved);
        EXPECT_EQ(why.rfind("will not replace " + file + ": it is ", 0), 0u) << why;
        EXPECT_EQ(TestSupport::stateOf(file), before);
    }
}

TEST_F(AppNotRegularFileTest, PicturesAreReadFromNothingButARegularFile) {
    int n = 0;
    for (NotRegular kind :
         {NotRegular::Fifo, NotRegular::LinkToFifo, NotRegular::Folder, NotRegular::Device}) {
        SCOPED_TRACE(TestSupport::nameOf(kind));
        const std::string file = path("picture" + std::to_string(n++) + ".png");
        if (!TestSupport::makeNotRegular(kind, file)) {
            EXPECT_EQ(kind, NotRegular::Device);
            continue;
        }
        const std::string before = TestSupport::stateOf(file);
        std::optional<RgbaImage> loaded;
        std::string why;
        ASSERT_TRUE(TestSupport::ReturnsWithin([&] { loaded = RgbaImage::load(file, &why); },
                                               pipeOf(kind, file)))
            << "the read blocked";
        EXPECT_FALSE(loaded.has_value());
        EXPECT_NE(why.find(file), std::string::npos) << why;
        EXPECT_EQ(TestSupport::stateOf(file), before);
    }
}

// A backend whose font and one of whose pictures are named pipes draws a frame all the
// same, without the text and the picture, and logs each once naming the pipe.
TEST_F(AppNotRegularFileTest, APipeAsTheFontOrAPictureIsLoggedAndDrawnWithout) {
    const std::string font = path("font.ttf");
    const std::string picture = path("picture.png");
    ASSERT_TRUE(TestSupport::makeNotRegular(NotRegular::Fifo, font));
    ASSERT_TRUE(TestSupport::makeNotRegular(NotRegular::Fifo, picture));
    platform::SdlBackendOptions o;
    o.paced = false;
    o.mute = true;
    o.fontFile = font;
    o.logSink = [](platform::Log::Level, const std::string&) {};
    auto backend = std::make_unique<platform::SdlBackend>(o);
    backend->world().log().keepLines(true);
    backend->setFrameBuilder([&](platform::World&, platform::DrawList& out) {
        platform::DrawCommand text;
        text.kind = platform::DrawCommand::Kind::Text;
        text.text = "Checkers";
        text.fontSize = 40;
        text.dest = {10, 10, 300, 60};
        text.colour = {1, 1, 1, 1};
        out.add(text);
        platform::DrawCommand image;
        image.kind = platform::DrawCommand::Kind::Picture;
        auto p = std::make_shared<platform::Picture>();
        p->path = "picture";
        p->file = picture;
        p->width = 8;
        p->height = 8;
        image.picture = p;
        image.dest = {10, 100, 80, 80};
        out.add(image);
    });
    bool drawn = false;
    ASSERT_TRUE(TestSupport::ReturnsWithin(
        [&] {
            backend->frame();
            drawn = backend->frame();
        },
        {font, picture}))
        << "drawing blocked";
    EXPECT_TRUE(drawn);
    int fontLines = 0;
    int pictureLines = 0;
    for (const auto& line : backend->world().log().lines()) {
        if (line.text.find("cannot open the font " + font + ": " + font +
                           " is not a regular file: it is a named pipe") != std::string::npos)
            ++fontLines;
        if (line.text.find(picture + " is not a regular file: it is a named pipe") !=
            std::string::npos)
            ++pictureLines;
    }
    EXPECT_EQ(fontLines, 1);
    EXPECT_EQ(pictureLines, 1);
    backend.reset();
    EXPECT_EQ(TestSupport::stateOf(font), "a named pipe");
    EXPECT_EQ(TestSupport::stateOf(picture), "a named pipe");
}

// The game against Easy, started twice on one data folder: the first run saves the game
// where the game keeps it; then a pipe stands there, and the second run starts a new game
// at once and plays on, saying why and leaving the pipe alone.
TEST_F(AppNotRegularFileTest, APipeAsTheSavedGameLeavesTheGameRunningAndThePipeInPlace) {
    const std::string data = path("data");
    const std::vector<std::string> args = {
        "--scene",  "GameScene",         "--frames",     "120",       "--data-dir", data,
        "--assets", CHECKERS_ASSETS_DIR, "--fixed-step", "--unpaced", "--mute"};
    const auto first = RunApp(args, {}, kLimit);
    ASSERT_EQ(first.status, 0) << first.err;
    // Wherever the saved game lies, in the data folder or beside it, it ends in this name.
    std::string saved;
    for (const auto& folder : {dir, dir / "data"}) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (name.size() >= 13 && name.compare(name.size() - 13, 13, "snapshot0.dat") == 0)
                saved = entry.path().string();
        }
    }
    ASSERT_FALSE(saved.empty()) << "the first run saved no Easy game";
    std::filesystem::remove(saved);
    ASSERT_TRUE(TestSupport::makeNotRegular(NotRegular::Fifo, saved));

    const auto second = RunApp(args, {}, kLimit);
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_NE(second.err.find("a new game starts: " + saved +
                              " is not a regular file: it is a named pipe"),
              std::string::npos)
        << second.err;
    EXPECT_NE(second.err.find("will not replace " + saved + ": it is a named pipe"),
              std::string::npos)
        << second.err;
    EXPECT_EQ(TestSupport::stateOf(saved), "a named pipe");
}
