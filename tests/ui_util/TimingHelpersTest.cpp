/*
 * Checks helpers that run a callback after a delay, after some frames, or while a condition holds,
 * by stepping a simulated World by hand so that no test sleeps. A helper is started on a component
 * of the "Board" object, the world is stepped, and the callback's run count and frame number are
 * compared with exact values. Refused arguments and the loss of the host are covered too, and
 * there the count of running routines must also fall to zero. Some helpers act inside the call
 * itself, so several tests check the counts before the first step.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/FrameClock.h"
#include "platform/objects/Routine.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "ui_util/ComponentExtension.h"
#include "ui_util/VellumWaitExtantion.h"
#include "ui_util/WaitExtantion.h"

using namespace platform;
using Vellum::ComponentExtension;

namespace {

class Host : public Component {};

// gtest builds a new fixture for each test, so frame numbers start afresh and the expected values
// can be absolute.
class TimingHelpersTest : public ::testing::Test {
protected:
    // The default step of 0.25 is exact in binary, so two steps add up to exactly 0.5 with no
    // rounding that could shift a run by a frame.
    void steps(int n, float dt = 0.25f) {
        for (int i = 0; i < n; ++i) world.step(dt);
    }
    std::int64_t frame() { return world.clock().frameCount(); }
    // Counts its runs and remembers the frame of the last one.
    std::function<void()> counter(int& runs, std::int64_t* at = nullptr) {
        // Both counters are captured by reference or pointer, so the test's locals must outlive
        // every step in which the callback could still run. The frame is read when the callback
        // runs, not when it is made.
        return [this, &runs, at] {
            ++runs;
            if (at != nullptr) *at = frame();
        };
    }

    // Must stay the first member: members are initialised in declaration order, and the object and
    // its component below are created once the world exists.
    World world;
    SceneObject* board = SceneObject::create("Board");
    Host* host = board->addComponent<Host>();
};

using WaitFunction = void (*)(Component&, float, std::function<void()>);

class WaitExtantionTest : public TimingHelpersTest,
                          public ::testing::WithParamInterface<WaitFunction> {};

TEST_P(WaitExtantionTest, RunsOnceAfterTheDelayInRealTimeNeverInsideTheCall) {
    world.clock().setTimeScale(0);  // scaled time stands still; real time does not
    int runs = 0;
    std::int64_t at = -1;
    GetParam()(*host, 0.1f, counter(runs, &at));
    EXPECT_EQ(runs, 0);
    steps(1, 0.05f);
    EXPECT_EQ(runs, 0);
    // Five steps make 0.25 s in all, well past the delay, so a second run would show. The run
    // belongs to frame 2, since 2 x 0.05 s = 0.1 s.
    steps(4, 0.05f);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(at, 2);
}

TEST_P(WaitExtantionTest, ZeroDelayRunsAtTheFirstPassAndNoActionIsRefused) {
    int runs = 0;
    GetParam()(*host, 0, counter(runs));
    EXPECT_EQ(runs, 0);
    // A step of zero length: the run comes from the pass itself, not from time going by.
    steps(1, 0);
    EXPECT_EQ(runs, 1);
    EXPECT_THROW(GetParam()(*host, 1, nullptr), std::invalid_argument);
    EXPECT_EQ(world.routines().runningCount(), 0u);
}

TEST_P(WaitExtantionTest, TheActionIsDroppedWhenTheHostIsDeactivatedOrDestroyed) {
    int runs = 0;
    GetParam()(*host, 0.5f, counter(runs));
    board->setActive(false);
    // Switched back on before any step, which shows that reactivating the host does not revive a
    // wait it had lost.
    board->setActive(true);
    SceneObject* other = SceneObject::create("other");
    GetParam()(*other->addComponent<Host>(), 0.5f, counter(runs));
    other->destroy();
    // Eight steps are 2 s, four times the delay, so a surviving wait would have run.
    steps(8);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(world.routines().runningCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(BothCopies, WaitExtantionTest,
                         ::testing::Values(&::WaitExtantion::Wait, &Vellum::WaitExtantion::Wait));

// A call that must be refused, and the exact text it must carry.
struct RefusedCall {
    // Becomes the last part of the test's name, so it must be unique and made of characters gtest
    // accepts.
    const char* name;
    std::function<void(Component&, std::function<void()>)> call;
    // Starts with "Board", the name the fixture gives the host's object.
    const char* text;
};

class ComponentExtensionRefusalTest : public TimingHelpersTest,
                                      public ::testing::WithParamInterface<RefusedCall> {};

TEST_P(ComponentExtensionRefusalTest, RaisesOutOfRangeNamingTheHostAndStartsNothing) {
    int runs = 0;
    try {
        GetParam().call(*host, counter(runs));
        // FAIL returns from the test, so the checks below run only after the expected exception.
        FAIL() << "no error raised";
    } catch (const std::out_of_range& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().text);
    }
    steps(4);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(world.routines().runningCount(), 0u);
}

auto always = [] { return true; };

INSTANTIATE_TEST_SUITE_P(
    Checks, ComponentExtensionRefusalTest,
    ::testing::Values(RefusedCall{"DelayZero",
                                  [](Component& c, std::function<void()> f) {
                                      ComponentExtension::Delay(c, 0, f);
                                  },
                                  "Board: Time argument must be greater than 0"},
                      RefusedCall{"DelayNegative",
                                  [](Component& c, std::function<void()> f) {
                                      ComponentExtension::Delay(c, -1, f);
                                  },
                                  "Board: Time argument must be greater than 0"},
                      RefusedCall{"WaitUntilZeroDelay",
                                  [](Component& c, std::function<void()> f) {
                                      // The condition is a valid one, which leaves the delay as
                                      // the only reason to refuse.
                                      ComponentExtension::WaitUntil(c, always, f, 0);
                                  },
                                  "Board: Delay argument must be greater than 0"},
                      RefusedCall{"WaitFramesZero",
                                  [](Component& c, std::function<void()> f) {
                                      ComponentExtension::WaitFrames(c, 0, f);
                                  },
                                  "Board: Frames argument must be greater than 0"},
                      RefusedCall{"WaitFramesNegative",
                                  [](Component& c, std::function<void()> f) {
                                      ComponentExtension::WaitFrames(c, -1, f);
                                  },
                                  "Board: Frames argument must be greater than 0"},
                      RefusedCall{"RepeatForeverZeroDelay",
                                  [](Component& c, std::function<void()> f) {
                                      ComponentExtension::RepeatForever(c, f, 0);
                                  },
                                  "Board: Delay argument must be greater than 0"}),
    [](const ::testing::TestParamInfo<RefusedCall>& info) { return std::string(info.param.name); });

TEST_F(TimingHelpersTest, DelayWaitsScaledTime) {
    world.clock().setTimeScale(0.5f);
    int runs = 0;
    std::int64_t at = -1;
    RoutineHandle h = ComponentExtension::Delay(*host, 0.5f, counter(runs, &at));
    EXPECT_TRUE(h.isRunning());
    // Unlike Wait, which throws on an empty action, Delay accepts one.
    ComponentExtension::Delay(*host, 0.25f, nullptr);  // no callback: nothing to run
    steps(6);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(at, 4);  // 0.5 s of scaled time at 0.125 s a frame, not 0.5 s of real time
    EXPECT_FALSE(h.isRunning());
}

// The condition says how long to go on waiting: true holds the callback back, false releases it.
// Here it is false at the first check, so the returned handle has already finished.
TEST_F(TimingHelpersTest, WaitUntilAlreadyFalseRunsTheCallbackInsideTheCall) {
    int runs = 0;
    RoutineHandle h = ComponentExtension::WaitUntil(
        *host, [] { return false; }, counter(runs), 1);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(h.isRunning());
}

TEST_F(TimingHelpersTest, WaitUntilChecksEveryDelayAndRunsOnceTheConditionFails) {
    int checks = 0;
    bool holding = true;
    int runs = 0;
    std::int64_t at = -1;
    ComponentExtension::WaitUntil(
        *host,
        [&] {
            ++checks;
            return holding;
        },
        counter(runs, &at), 0.5f);
    EXPECT_EQ(checks, 1);
    steps(20);
    EXPECT_EQ(runs, 0);  // stays true: never runs
    // One check inside the call, then one every 0.5 s, which is two frames: 1 + 20 / 2 = 11.
    EXPECT_EQ(checks, 11);
    holding = false;
    steps(2);
    EXPECT_EQ(runs, 1);
    // The check due at frame 22 is the first to see the changed flag; it is the twelfth and last,
    // as the count below confirms.
    EXPECT_EQ(at, 22);
    steps(4);
    EXPECT_EQ(checks, 12);
}

TEST_F(TimingHelpersTest, WaitFramesRunsInTheNthFrameAfterTheCall) {
    int one = 0;
    int three = 0;
    std::int64_t oneAt = -1;
    std::int64_t threeAt = -1;
    ComponentExtension::WaitFrames(*host, 1, counter(one, &oneAt));
    ComponentExtension::WaitFrames(*host, 3, counter(three, &threeAt));
    EXPECT_EQ(one, 0);
    steps(5);
    EXPECT_EQ(one, 1);
    EXPECT_EQ(oneAt, 1);
    EXPECT_EQ(three, 1);
    EXPECT_EQ(threeAt, 3);
}

// The repeated action raises the number its own condition reads: 1 inside the call, 2 after the
// first frame, 4 after the third. The next check then fails and the callback runs.
TEST_F(TimingHelpersTest, RepeatUntilWithNoDelayRepeatsOncePerFrameThenRunsTheCallback) {
    int repeats = 0;
    int done = 0;
    ComponentExtension::RepeatUntil(
        *host, [&] { return repeats < 4; }, counter(repeats), counter(done), 0);
    EXPECT_EQ(repeats, 1);
    steps(1);
    EXPECT_EQ(repeats, 2);
    steps(5);
    EXPECT_EQ(repeats, 4);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(world.routines().runningCount(), 0u);
}

TEST_F(TimingHelpersTest, RepeatUntilFalseFromTheStartRunsOnlyTheCallbackInsideTheCall) {
    int repeats = 0;
    int done = 0;
    ComponentExtension::RepeatUntil(
        *host, [] { return false; }, counter(repeats), counter(done), 0);
    EXPECT_EQ(repeats, 0);
    EXPECT_EQ(done, 1);
    // A missing condition is refused, while a missing action or callback is accepted, as other
    // tests here rely on. A zero delay is valid for RepeatUntil, though RepeatForever rejects it.
    EXPECT_THROW(ComponentExtension::RepeatUntil(*host, nullptr, nullptr, nullptr, 0),
                 std::invalid_argument);
}

TEST_F(TimingHelpersTest, RepeatUntilWithADelayRepeatsEveryDelay) {
    int repeats = 0;
    ComponentExtension::RepeatUntil(*host, always, counter(repeats), nullptr, 0.5f);
    steps(8);  // 2 s
    // One run inside the call and one every second frame: 1 + 8 / 2 = 5.
    EXPECT_EQ(repeats, 5);
}

TEST_F(TimingHelpersTest, RepeatForeverRunsOnceInsideTheCallThenEveryDelayUntilStopped) {
    int repeats = 0;
    RoutineHandle h = ComponentExtension::RepeatForever(*host, counter(repeats), 0.5f);
    EXPECT_EQ(repeats, 1);
    steps(4);
    EXPECT_EQ(repeats, 3);
    h.stop();
    // Another second would have brought two more runs, making 5, had the stop not worked.
    steps(4);
    EXPECT_EQ(repeats, 3);
}

class ComponentExtensionHostLossTest : public TimingHelpersTest,
                                       public ::testing::WithParamInterface<bool> {};

TEST_P(ComponentExtensionHostLossTest, EveryPendingActionIsDroppedSilently) {
    const bool destroy = GetParam();
    int runs = 0;
    ComponentExtension::Delay(*host, 0.5f, counter(runs));
    ComponentExtension::WaitUntil(*host, always, counter(runs), 0.5f);
    ComponentExtension::WaitFrames(*host, 2, counter(runs));
    ComponentExtension::RepeatUntil(*host, always, nullptr, counter(runs), 0);
    // Given an empty action instead of the counter, because the first repeat happens inside the
    // call and would spoil the expected zero.
    ComponentExtension::RepeatForever(
        *host, [] {}, 0.5f);
    ::WaitExtantion::Wait(*host, 0.5f, counter(runs));
    EXPECT_EQ(world.routines().runningCount(), 6u);
    if (destroy) {
        board->destroy();
        world.destroyPending();  // as at the end of the frame, before any wait is over
    } else {
        board->setActive(false);
    }
    steps(8);
    EXPECT_EQ(runs, 0);
    // Needed besides the run count: the routines whose condition is always true would never reach
    // their callback anyway, so only this shows that they ended.
    EXPECT_EQ(world.routines().runningCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(DestroyedOrDeactivated, ComponentExtensionHostLossTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // Names the two cases in the test's name in place of a bare index.
                             return std::string(info.param ? "Destroyed" : "Deactivated");
                         });

}  // namespace
