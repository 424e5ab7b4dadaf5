// Which frames a backend draws: one that would show what the last drawn one shows is
// skipped; a tween's step, a label's new text, the player's input or the window's asking
// each has the frame drawn.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UiTestScene.h"
#include "platform/input/ScriptedInput.h"
#include "platform/time/Tween.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLabel.h"
#include "platform/view/FrameDrawing.h"
#include "platform/view/StillFrames.h"

using namespace platform;
using uitest::UiTestScene;

namespace {

// A picture and a label on a canvas; each frame plays its scripted input, steps the world
// and builds the draw list the way the SDL backend does, then asks StillFrames.
class StillFramesTest : public ::testing::Test, public UiTestScene {
protected:
    StillFramesTest() {
        image = add<UiImage>("Star", canvas, 100, 100, 64, 64);
        image->setPicture(std::make_shared<const Picture>(Picture{"UI/Star", "star.png", 64, 64}));
        label = add<UiLabel>("Clock", canvas, 100, 300, 400, 80);
        label->setText("Time : 00:00");
    }

    // Whether the next frame is drawn.
    bool frame() {
        input.fillFrame(world.input());
        const bool came = StillFrames::hasInput(world.input(), mouse);
        world.step(1.0f / 60);
        DrawList list;
        FrameDrawing::build(world, list);
        return still.mustDraw(list, came);
    }
    // Which of the next `count` frames are drawn.
    std::vector<bool> frames(int count) {
        std::vector<bool> drawn;
        for (int i = 0; i < count; ++i) drawn.push_back(frame());
        return drawn;
    }

    UiImage* image = nullptr;
    UiLabel* label = nullptr;
    ScriptedInput input;
    Vec2 mouse;
    StillFrames still;
};

using Drawn = std::vector<bool>;

TEST_F(StillFramesTest, TheSameScreenAgainIsNotDrawnAndTheStillFramesAreCounted) {
    EXPECT_EQ(frames(4), (Drawn{true, false, false, false}));
    EXPECT_EQ(still.stillInARow(), 3);
    // The same text set again changes nothing. A new picture object is drawn even when it
    // names the same file: only the very same loaded picture is known to look the same.
    label->setText("Time : 00:00");
    EXPECT_EQ(frames(2), (Drawn{false, false}));
    image->setPicture(std::make_shared<const Picture>(Picture{"UI/Star", "star.png", 64, 64}));
    EXPECT_EQ(frames(2), (Drawn{true, false}));
    EXPECT_EQ(still.stillInARow(), 1);
}

TEST_F(StillFramesTest, ATweenDrawsEveryFrameItMovesSomethingAndNoLonger) {
    frames(2);
    world.tweens().moveAnchoredPosition(*image->object().component<UiRect>(), {300, 132}, 0.1f);
    const Drawn moving = frames(6);
    EXPECT_EQ(moving, (Drawn{true, true, true, true, true, true}));
    // 0.1 s is six frames; after the last step the picture stands where it ended.
    EXPECT_EQ(frames(3), (Drawn{false, false, false}));
}

TEST_F(StillFramesTest, ALabelsNewTextDrawsOnce) {
    frames(2);
    label->setText("Time : 00:01");
    EXPECT_EQ(frames(3), (Drawn{true, false, false}));
}

TEST_F(StillFramesTest, InputDrawsTheFramesItCameInEvenWhereItChangesNothing) {
    frames(2);
    // A click on the empty canvas: the press and the release frame.
    input.click({900, 1500});
    EXPECT_EQ(frames(4), (Drawn{true, true, false, false}));
    // The pointer moved in one frame, a finger down in it and up in the next.
    input.moveMouse({910, 1500});
    input.tap({50, 50});
    EXPECT_EQ(frames(3), (Drawn{true, true, false}));
    input.pressKey(Key::Tab);
    input.pressBack();
    EXPECT_EQ(frames(2), (Drawn{true, false}));
}

TEST_F(StillFramesTest, TheWindowMayAskForTheNextFrame) {
    frames(2);
    still.redrawNext();
    EXPECT_EQ(frames(3), (Drawn{true, false, false}));
}

}  // namespace
