/*
 * Draws lists of commands through the real SDL backend under SDL's dummy drivers and checks the
 * pixels that come out, then plays clips through its audio output. A drawing test fills the
 * fixture's `list`; the frame builder copies it into each frame, and a screenshot saved as PNG is
 * loaded again for the checks. The drivers are chosen by environment variables, so these have to
 * be set before a backend is built. Two sets of coordinates are in use: draw commands and the
 * fixture's `at` count from the picture's bottom left with y up, while an image's own `at` counts
 * from the window's top left with y down.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/media/AudioClip.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/DrawList.h"
#include "platform/objects/World.h"
#include "platform/sdl/RgbaImage.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/services/QuitService.h"
#include "platform/services/Services.h"

using namespace platform;

namespace {

using Pixel = std::array<std::uint8_t, 4>;

// Close enough: within a few steps per channel (scaling and blending round).
bool near(Pixel p, Pixel q, int tolerance = 6) {
    // Only red, green and blue count; the fourth value, alpha, is left out, so a screenshot's
    // alpha cannot fail a check.
    for (int i = 0; i < 3; ++i) {
        if (std::abs(int(p[i]) - int(q[i])) > tolerance) return false;
    }
    return true;
}

// Gives the colour for a failure message, with the same three channels that `near` compares.
std::string describe(Pixel p) {
    return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
}

constexpr Pixel kBlack{0, 0, 0, 255};
constexpr Pixel kRed{255, 0, 0, 255};
constexpr Pixel kGreen{0, 255, 0, 255};
constexpr Pixel kBlue{0, 0, 255, 255};
constexpr Pixel kWhite{255, 255, 255, 255};
// The backend's background, as set by the fixture.
constexpr Pixel kBackground{51, 51, 51, 255};

// The rotation is in degrees about the centre of `r`: 90 stands a flat bar upright.
DrawCommand box(ScreenRect r, Colour c, float rotation = 0) {
    DrawCommand d;
    d.kind = DrawCommand::Kind::Box;
    d.dest = r;
    d.colour = c;
    d.rotation = rotation;
    return d;
}

// A window of 600 x 960 under SDL's dummy drivers: the game's picture is 540 x 960 with
// 30-pixel bars left and right. Each test draws one list and reads back the screenshot.
class AppSdlBackendTest : public ::testing::Test {
protected:
    // Runs once before the first test's fixture is constructed, and so before a backend starts
    // SDL. The last argument, 1, replaces a driver already named in the environment, which keeps
    // the tests off a real display or sound device.
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

    AppSdlBackendTest() {
        // The process id and the test's name keep the folders apart when several test processes
        // run at once.
        dir = std::filesystem::temp_directory_path() /
              ("checkers-sdl-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        SdlBackendOptions o;
        o.windowWidth = 600;
        o.windowHeight = 960;
        o.paced = false;
        o.mute = true;
        // 0.2 x 255 = 51, the value of each channel in `kBackground`; change the two together.
        o.background = Colour{0.2f, 0.2f, 0.2f, 1};
        o.logSink = [](Log::Level, const std::string&) {};
        backend = std::make_unique<SdlBackend>(o);
        // The sink above drops each line it is given, so tests that count messages read the lines
        // kept here instead.
        backend->world().log().keepLines(true);
        // The list is copied afresh on each call and never emptied here, so a test may add
        // commands between frames and the earlier ones stay.
        backend->setFrameBuilder([this](World&, DrawList& out) { out = list; });
    }
    ~AppSdlBackendTest() override {
        // The backend goes first: its frame builder holds `this` and reads `list`, which as the
        // last member declared would otherwise be destroyed before it.
        backend.reset();
        std::filesystem::remove_all(dir);
    }

    // Draws `list` in one frame and reads the window back.
    RgbaImage shoot() {
        // The frame has the backend take up the current `list` before the window is saved. The
        // checks below are EXPECTs because an ASSERT cannot return from a function that yields a
        // value; a failed load gives a 1 x 1 image instead.
        backend->frame();
        const std::string file = (dir / "shot.png").string();
        std::string why;
        EXPECT_TRUE(backend->saveScreenshot(file, &why)) << why;
        auto image = RgbaImage::load(file, &why);
        EXPECT_TRUE(image.has_value()) << why;
        return image.value_or(RgbaImage(1, 1));
    }

    // A pixel of the game's picture, in screen coordinates (origin bottom left, y up).
    static Pixel at(const RgbaImage& image, int x, int y) { return image.at(30 + x, 959 - y); }

    // A picture file: its left half red, its right half green (or all one colour).
    PictureRef picture(const std::string& name, bool halves = true) {
        // Eight pixels across, so the colours meet between columns 3 and 4, the exact middle, and
        // mirroring swaps equal halves.
        RgbaImage image(8, 4);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 8; ++x) image.set(x, y, halves ? (x < 4 ? kRed : kGreen) : kWhite);
        }
        auto p = std::make_shared<Picture>();
        // The path is the picture's name, while `file` below is where its pixels are read from;
        // the two need not resemble each other.
        p->path = name;
        p->file = (dir / (name + ".png")).string();
        p->width = 8;
        p->height = 4;
        EXPECT_TRUE(image.savePng(p->file));
        return p;
    }

    // The colour keeps its default, with which the tests expect the picture's own colours.
    DrawCommand pictureAt(PictureRef p, ScreenRect r) {
        DrawCommand d;
        d.kind = DrawCommand::Kind::Picture;
        d.picture = std::move(p);
        d.dest = r;
        return d;
    }

    std::filesystem::path dir;
    std::unique_ptr<SdlBackend> backend;
    DrawList list;
};

TEST_F(AppSdlBackendTest, TheGameSeesTheLetterboxAndIsDrawnInsideItWithYUp) {
    EXPECT_EQ(backend->world().screen().width, 540);
    EXPECT_EQ(backend->world().screen().height, 960);
    EXPECT_TRUE(backend->softwareRendering());
    list.add(box({0, 0, 20, 20}, {1, 0, 0, 1}));         // bottom left
    list.add(box({520, 940, 20, 20}, {0, 0, 1, 1}));     // top right
    // Reaches from -100 to 900 across a picture 540 wide, so it would cover both bars if drawing
    // were not cut off at the picture's edges.
    list.add(box({-100, 400, 1000, 10}, {0, 1, 0, 1}));  // wider than the picture
    const RgbaImage image = shoot();
    ASSERT_EQ(image.width, 600);
    ASSERT_EQ(image.height, 960);
    EXPECT_TRUE(near(at(image, 5, 5), kRed)) << describe(at(image, 5, 5));
    EXPECT_TRUE(near(at(image, 535, 955), kBlue)) << describe(at(image, 535, 955));
    EXPECT_TRUE(near(at(image, 270, 480), kBackground)) << describe(at(image, 270, 480));
    EXPECT_TRUE(near(at(image, 270, 405), kGreen));
    // The bars stay black, even where something was drawn across them.
    EXPECT_TRUE(near(image.at(10, 959 - 405), kBlack)) << describe(image.at(10, 959 - 405));
    // The right bar covers columns 570 to 599, the left one 0 to 29.
    EXPECT_TRUE(near(image.at(590, 959 - 405), kBlack));
}

TEST_F(AppSdlBackendTest, AResizedWindowMovesTheLetterboxAndTheScreenSize) {
    list.add(box({0, 0, 20, 20}, {1, 0, 0, 1}));
    // The full width of 540 gives a picture 960 high, which leaves (1200 - 960) / 2 = 120 rows for
    // each bar.
    backend->resizeWindow(540, 1200);  // taller: bars above and below
    backend->frame();
    EXPECT_EQ(backend->world().screen().width, 540);
    EXPECT_EQ(backend->world().screen().height, 960);
    EXPECT_EQ(backend->letterbox().y, 120);
    const std::string file = (dir / "tall.png").string();
    ASSERT_TRUE(backend->saveScreenshot(file));
    const auto image = RgbaImage::load(file);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->height, 1200);
    // The picture's last row is 1079, so row 1075 lies in the red box, which covers rows 1060 to
    // 1079; row 1140 below is in the lower bar.
    EXPECT_TRUE(near(image->at(5, 1200 - 120 - 5), kRed)) << describe(image->at(5, 1200 - 120 - 5));
    EXPECT_TRUE(near(image->at(5, 1200 - 60), kBlack));

    // Now the height is the limit: 400 x 540 / 960 = 225 wide.
    backend->resizeWindow(400, 400);  // landscape-ish: a small portrait picture in the middle
    backend->frame();
    EXPECT_EQ(backend->world().screen().height, 400);
    EXPECT_EQ(backend->world().screen().width, 225);
}

TEST_F(AppSdlBackendTest, BoxesBlendByTheirAlphaAndTurnAboutTheirCentre) {
    list.add(box({0, 0, 100, 100}, {1, 1, 1, 0.5f}));
    // A long thin bar turned a quarter: it stands upright around its centre (300, 300).
    list.add(box({200, 295, 200, 10}, {1, 0, 0, 1}, 90));
    const RgbaImage image = shoot();
    const Pixel half = at(image, 50, 50);
    // Half white over the background's 51 gives 153, a plain average of the stored channel values.
    EXPECT_NEAR(half[0], (255 + 51) / 2, 4) << describe(half);
    // Upright, the bar covers x 295 to 305 and y 200 to 400. The point (300, 380) is red only if
    // it turned, and (380, 300) only if it did not.
    EXPECT_TRUE(near(at(image, 300, 380), kRed)) << describe(at(image, 300, 380));
    EXPECT_TRUE(near(at(image, 380, 300), kBackground)) << describe(at(image, 380, 300));
}

TEST_F(AppSdlBackendTest, PicturesAreScaledTintedMirroredAndCutForAHorizontalFill) {
    PictureRef p = picture("halves");
    DrawCommand plain = pictureAt(p, {0, 0, 200, 100});
    DrawCommand mirrored = pictureAt(p, {0, 200, 200, 100});
    mirrored.flipX = true;
    DrawCommand filled = pictureAt(p, {0, 400, 200, 100});
    filled.fill = FillMethod::Horizontal;
    // A quarter of 200 is 50 pixels: x = 20 is inside the part shown, x = 80 outside it.
    filled.fillAmount = 0.25f;
    // The copy takes the fill and its amount along, so only the place and the mirroring differ.
    DrawCommand filledMirrored = filled;
    filledMirrored.dest.y = 600;
    filledMirrored.flipX = true;
    DrawCommand tinted = pictureAt(p, {300, 0, 200, 100});
    tinted.colour = {0, 0, 1, 1};  // red x blue = black, green x blue = black
    DrawCommand turned = pictureAt(p, {300, 200, 200, 100});
    turned.rotation = 180;
    // The six rectangles do not overlap, so the order in which they are added does not affect the
    // pixels checked.
    for (auto* c : {&plain, &mirrored, &filled, &filledMirrored, &tinted, &turned}) list.add(*c);
    const RgbaImage image = shoot();

    EXPECT_TRUE(near(at(image, 20, 50), kRed));
    EXPECT_TRUE(near(at(image, 180, 50), kGreen));
    EXPECT_TRUE(near(at(image, 20, 250), kGreen)) << "mirrored";
    EXPECT_TRUE(near(at(image, 180, 250), kRed));
    EXPECT_TRUE(near(at(image, 20, 450), kRed)) << "a quarter of the width shows";
    EXPECT_TRUE(near(at(image, 80, 450), kBackground)) << describe(at(image, 80, 450));
    // The strip shown stays at the left of the rectangle; mirroring changes which part of the
    // picture fills it.
    EXPECT_TRUE(near(at(image, 20, 650), kGreen)) << "mirrored: the picture's right end shows";
    EXPECT_TRUE(near(at(image, 80, 650), kBackground));
    EXPECT_TRUE(near(at(image, 320, 50), kBlack)) << describe(at(image, 320, 50));
    EXPECT_TRUE(near(at(image, 320, 250), kGreen)) << "half a turn swaps the halves";
}

TEST_F(AppSdlBackendTest, ARadialFillShowsTheSliceSweptClockwiseFromTheTop) {
    // All white, so what shows or is missing comes from the fill alone.
    PictureRef p = picture("white", false);
    auto radial = [&](float amount, float x) {
        DrawCommand c = pictureAt(p, {x, 300, 100, 100});
        c.fill = FillMethod::Radial;
        c.fillAmount = amount;
        list.add(c);
    };
    radial(0.25f, 0);     // the top-right quarter
    // An eighth of a turn is 45 degrees, which in a square ends exactly at the corner.
    radial(0.125f, 200);  // from twelve o'clock to the top-right corner
    radial(0.75f, 400);   // all but the top-left quarter
    const RgbaImage image = shoot();
    // Centres at (50, 350), (250, 350), (450, 350); y grows upwards.
    EXPECT_TRUE(near(at(image, 75, 375), kWhite)) << describe(at(image, 75, 375));
    EXPECT_TRUE(near(at(image, 25, 375), kBackground));
    EXPECT_TRUE(near(at(image, 75, 325), kBackground));
    // From the centre this point is 10 right and 40 up, about 14 degrees past the top and so
    // inside the 45. The next is 40 right and 10 up, about 76 degrees, and so outside.
    EXPECT_TRUE(near(at(image, 260, 390), kWhite)) << describe(at(image, 260, 390));
    EXPECT_TRUE(near(at(image, 290, 360), kBackground)) << describe(at(image, 290, 360));
    // The lower left lies at 225 degrees, within the 270 swept; the upper left, at 315, is not
    // reached.
    EXPECT_TRUE(near(at(image, 425, 325), kWhite));
    EXPECT_TRUE(near(at(image, 425, 375), kBackground));
}

TEST_F(AppSdlBackendTest, TextIsDrawnInsideItsBoxInItsColour) {
    DrawCommand t;
    t.kind = DrawCommand::Kind::Text;
    t.text = "Checkers";
    t.fontSize = 40;
    t.align = TextAlign::Center;
    t.dest = {100, 500, 340, 60};
    t.colour = {1, 1, 0, 1};
    list.add(t);
    const RgbaImage image = shoot();
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < 960; ++y) {
        for (int x = 0; x < 540; ++x) {
            const Pixel px = at(image, x, y);
            // Counts only strongly yellow pixels. The background's 51 fails the first test, and so
            // do the faint edges of letters blended into it.
            if (px[0] < 200 || px[1] < 200 || px[2] > 80) continue;  // not yellow
            const bool in = x >= 100 && x < 440 && y >= 500 && y < 560;
            (in ? inside : outside) += 1;
        }
    }
    // The first count fails if no text was drawn, the second if a letter spills over the box.
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
}

TEST_F(AppSdlBackendTest, AMissingPictureIsLoggedOnceAndSkipped) {
    auto missing = std::make_shared<Picture>();
    missing->path = "skin/none";
    missing->file = (dir / "none.png").string();
    list.add(pictureAt(missing, {0, 0, 100, 100}));
    backend->frame();
    backend->frame();
    int lines = 0;
    // The file is called none.png and its folder has no "skin" in it, so a match means that the
    // line names the picture by its path.
    for (const auto& line : backend->world().log().lines())
        lines += line.text.find("skin/none") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

// A frame that would show what the window shows already is neither painted nor presented,
// and the window goes on showing it (the screenshot draws the list again); a new list, or
// the window's asking (a resize), has the frame drawn.
TEST_F(AppSdlBackendTest, AStillFrameIsNotDrawnAgain) {
    list.add(box({0, 0, 20, 20}, {1, 0, 0, 1}));
    // Runs one frame and tells whether it was drawn; a skipped frame must also report no time
    // spent on painting or presenting. It reaches the backend through `this`, so it goes on
    // working with the one built further down.
    const auto drawn = [this] {
        backend->frame();
        const FrameTiming& t = backend->lastFrameTiming();
        if (!t.drawn) {
            EXPECT_EQ(t.paint, 0);
            EXPECT_EQ(t.present, 0);
        }
        return t.drawn;
    };
    EXPECT_TRUE(drawn());
    EXPECT_FALSE(drawn());
    EXPECT_FALSE(drawn());
    // The list is unchanged, so the red box must come from the screenshot even though the frame
    // before it has nothing new to draw.
    const RgbaImage image = shoot();
    EXPECT_TRUE(near(at(image, 5, 5), kRed)) << describe(at(image, 5, 5));

    list.add(box({100, 100, 20, 20}, {0, 0, 1, 1}));
    EXPECT_TRUE(drawn());
    EXPECT_FALSE(drawn());
    // The list stays the same here; the new window size alone has to bring about one drawn frame.
    backend->resizeWindow(540, 1200);
    EXPECT_TRUE(drawn());
    EXPECT_FALSE(drawn());

    // Off, every frame is drawn, as the frame-time figures want.
    backend.reset();
    SdlBackendOptions o;
    o.paced = false;
    o.mute = true;
    o.skipStillFrames = false;
    o.logSink = [](Log::Level, const std::string&) {};
    backend = std::make_unique<SdlBackend>(o);
    // The builder belongs to the backend it was set on, so the new one needs its own.
    backend->setFrameBuilder([this](World&, DrawList& out) { out = list; });
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(drawn());
}

TEST_F(AppSdlBackendTest, TheLoopEndsAfterTheFrameThatAskedToQuit) {
    // The result says whether the loop should go on; the request below is made between two frames
    // and shows in the result of the next.
    EXPECT_TRUE(backend->frame());
    backend->world().services().quit().requestQuit();
    EXPECT_FALSE(backend->frame());
}

// Sound under the dummy audio driver.
class AppSdlAudioTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

    // A second of 16-bit mono silence at 22050 Hz as a RIFF WAVE file.
    static void writeWav(const std::string& file) {
        const std::uint32_t rate = 22050;
        // Two bytes a sample: 22050 x 2 = 44100 bytes for the second.
        const std::uint32_t bytes = rate * 2;
        std::ofstream out(file, std::ios::binary);
        // Writes the number as it lies in memory; RIFF wants the low byte first, so this relies on
        // a little-endian machine.
        auto u32 = [&out](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&out](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        out.write("RIFF", 4);
        // The RIFF size leaves out the first eight bytes of the file: 44 bytes of header less 8 is
        // 36, plus the samples makes 44136.
        u32(36 + bytes);
        out.write("WAVEfmt ", 8);
        // The format block is 16 bytes long: PCM, one channel, the sample rate, bytes per second,
        // bytes per sample frame, and bits per sample.
        u32(16);
        u16(1);
        u16(1);
        u32(rate);
        u32(rate * 2);
        u16(2);
        u16(16);
        out.write("data", 4);
        u32(bytes);
        const std::string silence(bytes, '\0');
        out.write(silence.data(), bytes);
    }
};

TEST_F(AppSdlAudioTest, VoicesPlayStopAndNeverShareAnId) {
    // Mute is not set here, unlike in the drawing fixture, since the test needs an audible
    // backend.
    SdlBackendOptions o;
    o.paced = false;
    o.logSink = [](Log::Level, const std::string&) {};
    SdlBackend backend(o);
    ASSERT_TRUE(backend.audible());
    backend.world().log().keepLines(true);
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("checkers-sound-" + std::to_string(::getpid()) + ".wav"))
                                 .string();
    writeWav(file);
    AudioClip clip{"Sounds/silence", "silence", file, 1};
    AudioOutput& audio = backend.world().audio();

    // The clip lasts a second, so a voice that is not looped is still playing when it is asked
    // about right away.
    const int once = audio.play(clip, 1, false);
    const int looped = audio.play(clip, 0.5f, true);
    ASSERT_GT(once, 0);
    ASSERT_GT(looped, 0);
    EXPECT_NE(once, looped);
    EXPECT_TRUE(audio.isPlaying(once));
    EXPECT_TRUE(audio.isPlaying(looped));
    audio.stop(once);
    EXPECT_FALSE(audio.isPlaying(once));
    EXPECT_TRUE(audio.isPlaying(looped));
    audio.setVolume(looped, 0.1f);
    audio.stop(looped);
    EXPECT_FALSE(audio.isPlaying(looped));
    // An id that this test was never given counts as not playing.
    EXPECT_FALSE(audio.isPlaying(12345));

    // More voices than the first channels: the mixer grows, every voice plays.
    std::vector<int> many;
    // All forty are started before the first is checked, so they have to sound together within the
    // clip's one second.
    for (int i = 0; i < 40; ++i) many.push_back(audio.play(clip, 1, false));
    for (int v : many) EXPECT_TRUE(audio.isPlaying(v)) << v;

    AudioClip missing{"Sounds/none", "none", file + ".missing", 0};
    // A clip that cannot be loaded gives 0, which is why ids of real voices are checked to be
    // above 0. The second try must fail in the same way without logging again.
    EXPECT_EQ(audio.play(missing, 1, false), 0);
    EXPECT_EQ(audio.play(missing, 1, false), 0);
    int lines = 0;
    for (const auto& line : backend.world().log().lines())
        lines += line.text.find("Sounds/none") != std::string::npos;
    EXPECT_EQ(lines, 1);
    std::filesystem::remove(file);
}

}  // namespace
