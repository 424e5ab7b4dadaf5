// Pictures under the software renderer are scaled once to the size they are drawn at and
// drawn from that copy while the size holds. These tests check that the copy looks exactly
// like the picture scaled on the fly, that only settled sizes get one, that a resized window
// starts afresh, that the copies stay within their budget without churning, and that solid
// pictures still blend under a see-through tint.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/DrawList.h"
#include "platform/objects/World.h"
#include "platform/sdl/RgbaImage.h"
#include "platform/sdl/SdlBackend.h"

using namespace platform;

namespace {

using Pixel = std::array<std::uint8_t, 4>;

// The backend's background, as set by the fixture.
constexpr Pixel kBackground{51, 51, 51, 255};

class AppPictureCacheTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

    AppPictureCacheTest() {
        dir = std::filesystem::temp_directory_path() /
              ("checkers-pictures-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    ~AppPictureCacheTest() override {
        backend.reset();
        std::filesystem::remove_all(dir);
    }

    // A 540 x 960 window (no bars) whose frames draw what `build` gives for the frame's
    // number, counted from 0.
    void start(std::function<DrawList(int)> build,
               std::size_t budget = SdlBackendOptions{}.scaledPictureBudget) {
        backend.reset();
        SdlBackendOptions o;
        o.windowWidth = 540;
        o.windowHeight = 960;
        o.paced = false;
        o.mute = true;
        o.background = Colour{0.2f, 0.2f, 0.2f, 1};
        o.logSink = [](Log::Level, const std::string&) {};
        o.scaledPictureBudget = budget;
        // Every frame painted, the same list again included: the copies follow the paints.
        o.skipStillFrames = false;
        backend = std::make_unique<SdlBackend>(o);
        frameNumber = 0;
        backend->setFrameBuilder([this, build](World&, DrawList& out) {
            out = build(frameNumber);
            ++frameNumber;
        });
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) backend->frame();
    }

    RgbaImage shoot(const std::string& name) {
        const std::string file = (dir / (name + ".png")).string();
        std::string why;
        EXPECT_TRUE(backend->saveScreenshot(file, &why)) << why;
        auto image = RgbaImage::load(file, &why);
        EXPECT_TRUE(image) << why;
        return image ? *image : RgbaImage();
    }

    // A picture file with smooth colour ramps both ways (so any change of filter or of the
    // sampled pixels shows), transparent in its top left quarter when `holes`.
    PictureRef picture(const std::string& name, int w, int h, bool holes = false) {
        RgbaImage image(w, h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const auto r = static_cast<std::uint8_t>(255 * x / std::max(1, w - 1));
                const auto g = static_cast<std::uint8_t>(255 * y / std::max(1, h - 1));
                const auto b = static_cast<std::uint8_t>((x * 37 + y * 11) % 256);
                const bool hole = holes && x < w / 2 && y < h / 2;
                image.set(x, y, {r, g, b, static_cast<std::uint8_t>(hole ? 0 : 255)});
            }
        }
        auto p = std::make_shared<Picture>();
        p->path = name;
        p->file = (dir / (name + ".png")).string();
        p->width = w;
        p->height = h;
        EXPECT_TRUE(image.savePng(p->file));
        return p;
    }

    static DrawCommand draw(PictureRef p, ScreenRect r, Colour tint = {1, 1, 1, 1}) {
        DrawCommand d;
        d.kind = DrawCommand::Kind::Picture;
        d.picture = std::move(p);
        d.dest = r;
        d.colour = tint;
        return d;
    }

    // The pixel at game screen point (x, y), y up.
    static Pixel at(const RgbaImage& image, int x, int y) {
        return image.at(x, image.height - 1 - y);
    }

    std::filesystem::path dir;
    std::unique_ptr<SdlBackend> backend;
    int frameNumber = 0;
};

TEST_F(AppPictureCacheTest, ASettledSizeIsScaledOnceAndLooksExactlyAsScaledWhileDrawing) {
    const PictureRef big = picture("big", 300, 200);
    const PictureRef small = picture("small", 20, 10, true);
    // Shrunk, grown, at a fractional place and size, mirrored and turned, cut by a fill.
    auto scene = [&](int) {
        DrawList l;
        l.add(draw(big, {10, 10, 157, 101}));
        l.add(draw(small, {200.4f, 300.7f, 133.6f, 61.2f}));
        DrawCommand mirrored = draw(big, {40, 500, 220, 90});
        mirrored.flipX = true;
        mirrored.rotation = 30;
        l.add(mirrored);
        DrawCommand bar = draw(small, {300, 700, 180, 40}, {1, 0.5f, 0.5f, 0.8f});
        bar.fill = FillMethod::Horizontal;
        bar.fillAmount = 0.6f;
        l.add(bar);
        return l;
    };
    // Budget 0: nothing is ever copied, every frame scales while drawing.
    start(scene, 0);
    frames(4);
    EXPECT_EQ(backend->drawingCache().scalings, 0);
    const RgbaImage onTheFly = shoot("on-the-fly");

    start(scene);
    frames(4);
    const DrawingCache cache = backend->drawingCache();
    EXPECT_EQ(cache.pictures, 2u);
    // One copy per picture and size, made once: the bar shares nothing with the others.
    EXPECT_EQ(cache.scaledPictures, 4u);
    EXPECT_EQ(cache.scalings, 4);
    frames(20);
    EXPECT_EQ(backend->drawingCache().scalings, 4);
    const RgbaImage copied = shoot("copied");

    ASSERT_EQ(onTheFly.width, copied.width);
    ASSERT_EQ(onTheFly.height, copied.height);
    // Pixel for pixel the same, except next to where the fill cuts the bar: there the copy
    // shows the whole bar's pixels, while scaling on the fly stretches the cut source.
    auto nearTheCut = [](int x, int y) { return x >= 400 && x < 410 && y >= 219 && y < 261; };
    int differing = 0;
    std::string first;
    for (int y = 0; y < copied.height; ++y) {
        for (int x = 0; x < copied.width; ++x) {
            if (nearTheCut(x, y) || copied.at(x, y) == onTheFly.at(x, y)) continue;
            if (differing++ < 8) first += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
        }
    }
    EXPECT_EQ(differing, 0) << "first at" << first;
    // The bar is cut at 60 % of its 180 pixels either way.
    for (const RgbaImage* image : {&onTheFly, &copied}) {
        EXPECT_NE(at(*image, 406, 720), kBackground);
        EXPECT_EQ(at(*image, 409, 720), kBackground);
    }
    // And the pictures are really there: the big one's ramp runs from dark to red.
    EXPECT_NE(at(copied, 20, 50), kBackground);
    EXPECT_GT(at(copied, 160, 50)[0], at(copied, 15, 50)[0] + 150);
}

TEST_F(AppPictureCacheTest, ASizeThatChangesEveryFrameIsDrawnWithoutCopiesUntilItSettles) {
    const PictureRef p = picture("grow", 64, 64);
    // Grows for 10 frames, then holds.
    start([&](int frame) {
        DrawList l;
        const float side = 40.0f + 5.0f * static_cast<float>(std::min(frame, 10));
        l.add(draw(p, {100, 100, side, side}));
        return l;
    });
    frames(10);
    EXPECT_EQ(backend->drawingCache().scalings, 0);
    EXPECT_EQ(backend->drawingCache().scaledPictures, 0u);
    frames(3);
    EXPECT_EQ(backend->drawingCache().scalings, 1);
    EXPECT_EQ(backend->drawingCache().scaledBytes, std::size_t{90} * 90 * 4);
    // While growing and once held, the picture fills its square.
    const RgbaImage image = shoot("held");
    EXPECT_NE(at(image, 185, 185), kBackground);
    EXPECT_EQ(at(image, 195, 195), kBackground);
}

TEST_F(AppPictureCacheTest, AResizedWindowDropsTheCopiesAndScalesAgainAtTheNewSize) {
    const PictureRef p = picture("board", 256, 256);
    // Like the board: a share of the screen's width, whatever the window.
    start([&](int) {
        DrawList l;
        const float side = 0.8f * static_cast<float>(backend->world().screen().width);
        l.add(draw(p, {10, 10, side, side}));
        return l;
    });
    frames(3);
    EXPECT_EQ(backend->drawingCache().scaledPictures, 1u);
    EXPECT_EQ(backend->drawingCache().scaledBytes, std::size_t{432} * 432 * 4);

    backend->resizeWindow(270, 480);
    frames(1);
    EXPECT_EQ(backend->world().screen().width, 270);
    EXPECT_EQ(backend->drawingCache().scaledPictures, 0u);
    frames(2);
    EXPECT_EQ(backend->drawingCache().scaledPictures, 1u);
    EXPECT_EQ(backend->drawingCache().scaledBytes, std::size_t{216} * 216 * 4);
    EXPECT_EQ(backend->drawingCache().scalings, 2);
}

TEST_F(AppPictureCacheTest, CopiesStayWithinTheirBudgetAndNoneIsPushedOutWhileOnScreen) {
    // Eight pictures of 30 x 30 on screen; the budget holds five copies of that size.
    constexpr std::size_t kCopy = std::size_t{30} * 30 * 4;
    std::vector<PictureRef> pictures;
    for (int i = 0; i < 8; ++i) pictures.push_back(picture("p" + std::to_string(i), 50, 50));
    bool second = false;  // later: four other pictures take over
    start(
        [&](int) {
            DrawList l;
            const int first = second ? 4 : 0;
            const int count = second ? 4 : 8;
            for (int i = 0; i < count; ++i)
                l.add(draw(pictures[static_cast<std::size_t>(first + i)],
                           {10.0f + 40.0f * static_cast<float>(i), 100, 30, 30}));
            return l;
        },
        5 * kCopy);
    frames(30);
    DrawingCache cache = backend->drawingCache();
    EXPECT_EQ(cache.scaledPictures, 5u);
    EXPECT_EQ(cache.scaledBytes, 5 * kCopy);
    // Made once: the three without a copy are scaled while drawing, not swapped in and out.
    EXPECT_EQ(cache.scalings, 5);
    const RgbaImage full = shoot("full");
    for (int i = 0; i < 8; ++i) EXPECT_NE(at(full, 25 + 40 * i, 115), kBackground) << i;

    // Pictures 4 ... 7 alone now: the copies of those gone from the screen make room.
    second = true;
    frames(5);
    cache = backend->drawingCache();
    EXPECT_LE(cache.scaledBytes, 5 * kCopy);
    EXPECT_EQ(cache.scalings, 5 + 3);
}

TEST_F(AppPictureCacheTest, SolidPicturesBlendUnderASeeThroughTintAndHolesShowWhatIsBehind) {
    const PictureRef solid = picture("solid", 40, 40);
    const PictureRef holed = picture("holed", 40, 40, true);
    start([&](int) {
        DrawList l;
        l.add(draw(solid, {0, 0, 100, 100}));
        l.add(draw(solid, {200, 0, 100, 100}, {1, 1, 1, 0.5f}));
        l.add(draw(holed, {0, 200, 100, 100}));
        return l;
    });
    frames(4);
    EXPECT_EQ(backend->drawingCache().scaledPictures, 2u);
    const RgbaImage image = shoot("blend");
    const Pixel full = at(image, 50, 50);
    const Pixel half = at(image, 250, 50);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(
            half[static_cast<std::size_t>(c)],
            (full[static_cast<std::size_t>(c)] + kBackground[static_cast<std::size_t>(c)]) / 2, 3)
            << c;
    // The holed picture's top left quarter (y up: high y, low x) lets the background through.
    EXPECT_EQ(at(image, 10, 290), kBackground);
    EXPECT_NE(at(image, 90, 210), kBackground);
}

}  // namespace
