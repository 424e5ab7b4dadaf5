/*
 * Checks the backend that runs a world without a window: scripted touch, mouse and back key input,
 * stepping of time, log capture and screen size. Input requests are queued and handed out frame by
 * frame, so a press and its release asked for together still appear in separate frames. A probe
 * component in the world writes down what game code would see in a frame, and most input tests
 * compare that record. The last test covers who owns the world.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/input/InputState.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"

using namespace platform;

namespace {

// Writes what it sees of the input each frame: touches as "<id>:<phase>@x,y", then the
// mouse as "down", "held" or "up" (with its position), then "back".
class InputProbe : public Component {
public:
    std::vector<std::string> frames;

protected:
    void everyFrame() override {
        const InputState& in = world().input();
        std::string f;
        // Puts a space between entries but none before the first, so a frame without input stays
        // an empty string.
        auto add = [&f](const std::string& s) { f += (f.empty() ? "" : " ") + s; };
        auto at = [](Vec2 p) {
            return "@" + std::to_string(static_cast<int>(p.x)) + "," +
                   std::to_string(static_cast<int>(p.y));
        };
        // Indexed by the numeric value of the touch phase, so the order of the names has to match
        // the order of the enumeration.
        static const char* const kPhases[] = {"began", "moved", "still", "ended", "cancelled"};
        for (const Touch& t : in.touches())
            add(std::to_string(t.fingerId) + ":" + kPhases[static_cast<int>(t.phase)] +
                at(t.position));
        if (in.mouseDown()) add("down" + at(in.mousePosition()));
        // The button also counts as held in the frame it goes down, so that frame is excluded to
        // keep "down" and "held" apart.
        if (in.mouseHeld() && !in.mouseDown()) add("held" + at(in.mousePosition()));
        if (in.mouseUp()) add("up" + at(in.mousePosition()));
        if (in.backPressed()) add("back");
        // Recorded even when empty, so the number of entries equals the number of frames run.
        frames.push_back(f);
    }
};

class HeadlessBackendTest : public ::testing::Test {
protected:
    HeadlessBackendTest() { probe = SceneObject::create("probe")->addComponent<InputProbe>(); }

    // The probe's record of the next `count` frames.
    std::vector<std::string> frames(int count) {
        // Cleared first so the result covers just the frames stepped here. It is returned by value
        // and stays valid when the probe records more.
        probe->frames.clear();
        backend.stepFrames(count);
        return probe->frames;
    }

    HeadlessBackend backend;
    InputProbe* probe = nullptr;
};

using Frames = std::vector<std::string>;

TEST_F(HeadlessBackendTest, PressHoldReleaseGoesThroughTheTouchPhases) {
    backend.input().pressFinger(3, {100, 200});
    // The press appears in the first frame stepped after the request. With nothing more queued the
    // finger is reported as still.
    EXPECT_EQ(frames(3), (Frames{"3:began@100,200", "3:still@100,200", "3:still@100,200"}));
    backend.input().releaseFinger(3);
    // A lifted finger is listed once more as ended and is gone in the frame after.
    EXPECT_EQ(frames(2), (Frames{"3:ended@100,200", ""}));
}

TEST_F(HeadlessBackendTest, MovesShowAsMovedAndRunsOfMovesMerge) {
    backend.input().pressFinger(0, {10, 10});
    backend.input().moveFinger(0, {20, 10});
    backend.input().moveFinger(0, {30, 15});
    backend.input().moveFinger(0, {30, 15});
    backend.input().releaseFinger(0, Vec2{300, 15});
    // The press has a frame to itself, the three moves collapse into one at the final position,
    // and the release brings its own position, 300, which does not show up as a move.
    EXPECT_EQ(frames(4), (Frames{"0:began@10,10", "0:moved@30,15", "0:ended@300,15", ""}));

    // A move to where the finger already is shows no motion.
    backend.input().pressFinger(0, {5, 5});
    backend.input().moveFinger(0, {5, 5});
    backend.input().cancelFinger(0);
    EXPECT_EQ(frames(4), (Frames{"0:began@5,5", "0:still@5,5", "0:cancelled@5,5", ""}));
}

TEST_F(HeadlessBackendTest, FingersKeepTheOrderTheyWentDown) {
    backend.tap({1, 1}, 7);  // finger 7 is known first, but goes down after finger 2 below
    // Lets the tap finish, so that finger 7 is up again before it is pressed below.
    backend.stepFrames(3);
    backend.input().pressFinger(2, {2, 2});
    backend.input().pressFinger(7, {7, 7});
    backend.input().pressFinger(5, {5, 5});
    backend.input().releaseFinger(7);
    // The order is neither by number nor by first use: 2, 7, 5 is how they were pressed, and 5
    // keeps its place behind 2 after 7 is lifted.
    EXPECT_EQ(frames(3),
              (Frames{"2:began@2,2 7:began@7,7 5:began@5,5", "2:still@2,2 7:ended@7,7 5:still@5,5",
                      "2:still@2,2 5:still@5,5"}));
}

// No frame holds more than ten fingers: of 25 pressed at once the first ten asked go down,
// and each of the others waits, with its lifting, until there is room; every finger still
// goes down and up once, in the order asked.
TEST_F(HeadlessBackendTest, AtMostTenFingersAreDownAndTheOthersWaitTheirTurn) {
    // The requests are all queued before a frame runs, so the limit has to be applied while
    // handing them out.
    for (int i = 0; i < 25; ++i) backend.input().tap({static_cast<float>(i), 1}, 100 + i);
    std::vector<int> began;
    std::vector<int> ended;
    // The taps go in rounds of ten, ten and five, with a frame for pressing and one for lifting:
    // six frames, so eight are enough.
    for (int frame = 0; frame < 8; ++frame) {
        backend.step();
        const InputState& in = backend.world().input();
        // A finger reported as ended is still in the list and takes up room, so the next ones wait
        // for the frame after.
        EXPECT_LE(in.touchCount(), InputState::kMaxTouches) << "frame " << frame;
        for (const Touch& t : in.touches()) {
            if (t.phase == TouchPhase::Began) began.push_back(t.fingerId);
            if (t.phase == TouchPhase::Ended) ended.push_back(t.fingerId);
        }
        if (frame == 0) {
            EXPECT_EQ(in.touchCount(), 10u);
        }
    }
    std::vector<int> all;
    for (int i = 0; i < 25; ++i) all.push_back(100 + i);
    // Comparing whole lists checks the order and also that no finger is lost or reported twice.
    EXPECT_EQ(began, all);
    EXPECT_EQ(ended, all);
    EXPECT_FALSE(backend.input().pending());
}

TEST_F(HeadlessBackendTest, ATapAndAFreshPressOfTheSameFingerTakeAFrameEach) {
    backend.tap({40, 50});
    backend.tap({60, 70});
    // The second press waits for the frame after the first release. Sharing one would hide that
    // the finger had been lifted.
    EXPECT_EQ(frames(5),
              (Frames{"0:began@40,50", "0:ended@40,50", "0:began@60,70", "0:ended@60,70", ""}));
}

TEST_F(HeadlessBackendTest, MouseButtonIsDownInThePressFrameHeldBetweenAndUpInTheRelease) {
    backend.input().pressMouse({100, 100});
    backend.input().moveMouse({120, 110});
    backend.input().moveMouse({150, 120});
    backend.input().releaseMouse();
    backend.input().moveMouse({400, 400});
    // The two moves before the release merge into one held frame. The move after it is not drawn
    // into the release, which stays at 150,120, and leaves an empty entry because the probe notes
    // a position only along with the button.
    EXPECT_EQ(frames(5), (Frames{"down@100,100", "held@150,120", "up@150,120", "", ""}));
    EXPECT_EQ(backend.world().input().mousePosition(), (Vec2{400, 400}));

    backend.click({5, 6});
    EXPECT_EQ(frames(3), (Frames{"down@5,6", "up@5,6", ""}));
    // Between frames nothing of a frame's press or release is left.
    backend.click({5, 6});
    backend.step();
    EXPECT_FALSE(backend.world().input().mouseDown());
    // Only the press half of the click has been played, so the button is still held, while the
    // one-frame flag is already cleared.
    EXPECT_TRUE(backend.world().input().mouseHeld());
}

TEST_F(HeadlessBackendTest, BackKeyLastsOneFramePerPress) {
    backend.pressBack();
    EXPECT_EQ(frames(2), (Frames{"back", ""}));
    backend.pressBack();
    backend.pressBack();
    // Two presses queued together are spread over two frames instead of merging into one.
    EXPECT_EQ(frames(3), (Frames{"back", "back", ""}));
    EXPECT_FALSE(backend.world().input().backPressed());
}

TEST_F(HeadlessBackendTest, ScriptingAFingerOrButtonInTheWrongStateThrows) {
    EXPECT_THROW(backend.input().moveFinger(0, {1, 1}), std::logic_error);
    EXPECT_THROW(backend.input().releaseFinger(0), std::logic_error);
    EXPECT_THROW(backend.input().releaseMouse(), std::logic_error);
    backend.input().pressFinger(0, {1, 1});
    // No frame has run since the first press, so the check goes by the requests already queued and
    // not by what the world has seen.
    EXPECT_THROW(backend.input().pressFinger(0, {1, 1}), std::logic_error);
    backend.input().pressMouse({1, 1});
    EXPECT_THROW(backend.input().click({1, 1}), std::logic_error);
    // The two valid presses remain queued; the refused calls did not discard them.
    EXPECT_TRUE(backend.input().pending());
}

TEST_F(HeadlessBackendTest, RunAdvancesTimeByWholeFrames) {
    // The default frame is a sixtieth of a second, and run() returns how many frames it stepped.
    EXPECT_EQ(backend.run(1.0), 60);
    EXPECT_EQ(backend.world().clock().frameCount(), 60);
    EXPECT_NEAR(backend.world().clock().time(), 1.0, 1e-5);
    EXPECT_EQ(probe->frames.size(), 60u);

    backend.world().clock().setTimeScale(0.5f);
    // The length is measured in real time: 0.3 s is 18 frames whatever the scale. Scaled time
    // grows by half of that, 1.0 + 0.15 = 1.15, and real time reaches 1.3.
    EXPECT_EQ(backend.run(0.3), 18);
    EXPECT_NEAR(backend.world().clock().time(), 1.15, 1e-5);
    EXPECT_NEAR(backend.world().clock().realTime(), 1.3, 1e-5);
    // Not a whole number of frames: the last frame overshoots.
    EXPECT_EQ(backend.run(0.25, 0.1f), 3);
    EXPECT_EQ(backend.run(0), 0);
}

TEST_F(HeadlessBackendTest, RunUntilStopsWhenDoneOrOutOfTime) {
    World& w = backend.world();
    EXPECT_TRUE(backend.runUntil([&w] { return w.clock().frameCount() == 10; }, 1.0));
    EXPECT_EQ(w.clock().frameCount(), 10);
    EXPECT_FALSE(backend.runUntil([] { return false; }, 0.5));
    // A condition that never holds uses up the whole 0.5 s, 30 frames on top of the 10 before.
    EXPECT_EQ(w.clock().frameCount(), 40);
}

TEST_F(HeadlessBackendTest, KeepsLogLinesAndSetsTheScreen) {
    backend.world().log().info("board ready");
    backend.world().log().error("no snapshot for level 3");
    ASSERT_EQ(backend.logLines().size(), 2u);
    EXPECT_EQ(backend.logLines()[1].level, Log::Level::Error);
    // Any part of a recorded line matches; the full text is not needed.
    EXPECT_TRUE(backend.logged("snapshot for level"));
    EXPECT_FALSE(backend.logged("board gone"));
    backend.clearLog();
    EXPECT_TRUE(backend.logLines().empty());

    backend.setScreenSize(1920, 1080);
    EXPECT_EQ(backend.world().screen().width, 1920);
    EXPECT_EQ(backend.world().screen().height, 1080);
}

TEST(HeadlessBackendWorldTest, DrivesAWorldItIsGivenOrOneOfItsOwn) {
    // Declared outside the inner block, so the world outlives the backend that drives it and its
    // frame count can still be read afterwards.
    World world;
    {
        HeadlessBackend backend(world);
        EXPECT_EQ(&backend.world(), &world);
        backend.step();
        world.log().info("kept");
        EXPECT_TRUE(backend.logged("kept"));
    }
    EXPECT_EQ(world.clock().frameCount(), 1);
    HeadlessBackend own;
    // The backend given no world makes its own, and that becomes the current one even though the
    // first world still exists.
    EXPECT_EQ(&World::current(), &own.world());
}

}  // namespace
