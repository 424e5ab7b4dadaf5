#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/input/InputState.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/WindowInput.h"

using namespace platform;

namespace {

TEST(AppLetterboxTest, TheLargestCentredPortraitRectangleFits) {
    struct Case {
        int w, h;
        int x, y, width, height;
    };
    const Case cases[] = {
        {540, 960, 0, 0, 540, 960},  // exactly 9:16: no bars
        {1080, 1920, 0, 0, 1080, 1920},
        {1000, 960, 230, 0, 540, 960},    // wider: bars left and right
        {540, 1200, 0, 120, 540, 960},    // taller: bars above and below
        {1920, 1080, 656, 0, 607, 1080},  // landscape: rounds down, stays centred
        {541, 960, 0, 0, 540, 960},       // one pixel too wide: the odd pixel stays a bar
        {1, 1, 0, 0, 1, 1},               // never empty for a non-empty window
        {0, 960, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const Letterbox b = Letterbox::fit(c.w, c.h);
        EXPECT_EQ(b.x, c.x) << c.w << "x" << c.h;
        EXPECT_EQ(b.y, c.y) << c.w << "x" << c.h;
        EXPECT_EQ(b.width, c.width) << c.w << "x" << c.h;
        EXPECT_EQ(b.height, c.height) << c.w << "x" << c.h;
        EXPECT_LE(b.x + b.width, c.w);
        EXPECT_LE(b.y + b.height, c.h);
    }
}

TEST(AppLetterboxTest, OutputPointsBecomeScreenPointsWithYUp) {
    const Letterbox b = Letterbox::fit(1000, 960);  // picture at x 230 … 770
    EXPECT_EQ(b.toScreen({230, 960}), (Vec2{0, 0}));
    EXPECT_EQ(b.toScreen({770, 0}), (Vec2{540, 960}));
    EXPECT_TRUE(b.contains({230, 0}));
    EXPECT_FALSE(b.contains({229, 500}));
    EXPECT_FALSE(b.contains({770, 500}));
}

// A press counts when it lands on the picture, as Letterbox::contains has it: the outermost
// pixel rows and columns of the picture are on it, the first ones of the bars (or just
// outside a window without bars) are not. Window points are output pixels here.
TEST(AppWindowInputEdgeTest, PressesCountOnThePicturesEdgeRowsButNotOnTheBarsBesideThem) {
    struct Case {
        const char* what;
        int w, h;  // the window
        Vec2 at;
        bool counts;
    };
    // 540 x 1200: bars of 120 rows above and below, the picture on rows 120 ... 1079.
    // 1000 x 960: bars of 230 columns left and right, the picture on columns 230 ... 769.
    // 540 x 960: no bars, the picture is the whole window.
    const Case cases[] = {
        {"bars: top row", 540, 1200, {270, 120}, true},
        {"bars: bottom row", 540, 1200, {270, 1079}, true},
        {"bars: last bar row above", 540, 1200, {270, 119}, false},
        {"bars: first bar row below", 540, 1200, {270, 1080}, false},
        {"side bars: top row", 1000, 960, {500, 0}, true},
        {"side bars: bottom row", 1000, 960, {500, 959}, true},
        {"side bars: left column", 1000, 960, {230, 480}, true},
        {"side bars: right column", 1000, 960, {769, 480}, true},
        {"side bars: last bar column left", 1000, 960, {229, 480}, false},
        {"side bars: first bar column right", 1000, 960, {770, 480}, false},
        {"no bars: top row", 540, 960, {270, 0}, true},
        {"no bars: bottom row", 540, 960, {270, 959}, true},
        {"no bars: the row above the window", 540, 960, {270, -1}, false},
        {"no bars: the row below the window", 540, 960, {270, 960}, false},
    };
    for (const Case& c : cases) {
        const Letterbox box = Letterbox::fit(c.w, c.h);
        ASSERT_EQ(box.contains(c.at), c.counts) << c.what;

        WindowInput mouse;
        mouse.setMapping(box, c.w, c.h);
        mouse.mouseDown(c.at);
        EXPECT_EQ(mouse.mouseIsDown(), c.counts) << c.what;
        InputState s;
        mouse.fillFrame(s);
        EXPECT_EQ(s.mouseDown(), c.counts) << c.what;
        if (c.counts) {
            EXPECT_EQ(s.mousePosition(), box.toScreen(c.at)) << c.what;
        }

        WindowInput finger;
        finger.setMapping(box, c.w, c.h);
        finger.fingerDown(5, c.at);
        EXPECT_EQ(finger.fingersDown(), c.counts ? 1u : 0u) << c.what;
    }
}

// A window of 500 x 480 points drawn at twice the density (1000 x 960 pixels): the picture
// is 540 x 960 pixels with bars of 230 pixels (115 points) left and right.
class AppWindowInputTest : public ::testing::Test {
protected:
    AppWindowInputTest() { input.setMapping(Letterbox::fit(1000, 960), 500, 480); }

    InputState frame() {
        InputState s;
        input.fillFrame(s);
        return s;
    }

    WindowInput input;
};

TEST_F(AppWindowInputTest, PointsAreScaledToPixelsAndMappedThroughTheLetterbox) {
    EXPECT_EQ(input.toScreen({115, 480}), (Vec2{0, 0}));
    EXPECT_EQ(input.toScreen({250, 240}), (Vec2{270, 480}));
    EXPECT_EQ(input.fromNormalised(0.5f, 0.25f), (Vec2{250, 120}));
}

TEST_F(AppWindowInputTest, PressesOnTheBarsAreIgnoredButAHeldPressMayEndThere) {
    input.mouseDown({50, 240});
    EXPECT_FALSE(input.mouseIsDown());
    input.fingerDown(9, {490, 10});
    EXPECT_EQ(input.fingersDown(), 0u);
    EXPECT_FALSE(frame().mouseDown());

    input.mouseDown({250, 240});
    input.mouseUp({20, 240});  // dragged off the picture before letting go
    EXPECT_TRUE(frame().mouseDown());
    const InputState up = frame();
    EXPECT_TRUE(up.mouseUp());
    EXPECT_LT(up.mousePosition().x, 0);
}

TEST_F(AppWindowInputTest, EventsThatBreakTheOrderAreDropped) {
    input.mouseUp({250, 240});        // nothing was down
    input.fingerMove(4, {250, 240});  // an unknown finger
    input.fingerUp(4, {250, 240});
    input.mouseDown({250, 240});
    input.mouseDown({260, 240});  // already down
    const InputState first = frame();
    EXPECT_TRUE(first.mouseDown());
    EXPECT_TRUE(first.touches().empty());
    EXPECT_FALSE(frame().mouseUp());
}

TEST_F(AppWindowInputTest, EachNewFingerTakesTheLowestFreeIdAndFocusLossCancelsAll) {
    input.fingerDown(1001, {200, 100});
    input.fingerDown(2002, {300, 100});
    InputState s = frame();
    ASSERT_EQ(s.touchCount(), 2u);
    EXPECT_EQ(s.touch(0).fingerId, 0);
    EXPECT_EQ(s.touch(1).fingerId, 1);

    input.fingerUp(1001, {200, 100});
    input.fingerDown(3003, {250, 200});  // takes id 0 again once it is free
    EXPECT_EQ(input.fingersDown(), 2u);
    frame();      // finger 0 ends
    s = frame();  // the new finger 0 begins
    bool began = false;
    for (const Touch& t : s.touches())
        began = began || (t.fingerId == 0 && t.phase == TouchPhase::Began);
    EXPECT_TRUE(began);

    input.mouseDown({250, 240});
    input.cancelAll();
    EXPECT_EQ(input.fingersDown(), 0u);
    EXPECT_FALSE(input.mouseIsDown());
    std::vector<TouchPhase> later;
    for (int i = 0; i < 3; ++i) {
        const InputState f = frame();
        for (const Touch& t : f.touches()) later.push_back(t.phase);
    }
    EXPECT_NE(std::find(later.begin(), later.end(), TouchPhase::Cancelled), later.end());
}

// A flood of fingers (a thousand down at once, as a broken touch screen may report) keeps
// ten: the first ten take the ids 0 to 9, the others are left out along with their moves and
// lifting, and a finger that comes once one has lifted takes the id that became free.
TEST_F(AppWindowInputTest, AFloodOfFingersKeepsTheFirstTen) {
    for (std::int64_t f = 0; f < 1000; ++f) input.fingerDown(5000 + f, {200, 100});
    EXPECT_EQ(input.fingersDown(), InputState::kMaxTouches);
    InputState s = frame();
    ASSERT_EQ(s.touchCount(), InputState::kMaxTouches);
    for (std::size_t i = 0; i < s.touchCount(); ++i)
        EXPECT_EQ(s.touch(i).fingerId, static_cast<int>(i));

    for (std::int64_t f = 10; f < 1000; ++f) {
        input.fingerMove(5000 + f, {210, 100});
        input.fingerUp(5000 + f, {210, 100});
    }
    input.fingerUp(5003, {200, 100});
    input.fingerDown(42, {300, 200});
    EXPECT_EQ(input.fingersDown(), InputState::kMaxTouches);
    s = frame();  // finger 3 lifts; nothing else moved
    ASSERT_EQ(s.touchCount(), InputState::kMaxTouches);
    for (const Touch& t : s.touches())
        EXPECT_EQ(t.phase, t.fingerId == 3 ? TouchPhase::Ended : TouchPhase::Stationary);
    s = frame();  // the newcomer takes id 3
    ASSERT_EQ(s.touchCount(), InputState::kMaxTouches);
    EXPECT_EQ(s.touch(9).fingerId, 3);
    EXPECT_EQ(s.touch(9).phase, TouchPhase::Began);
}

}  // namespace
