#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/FrameClock.h"
#include "platform/core/Log.h"
#include "platform/objects/Routine.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"

using namespace platform;

namespace {

using Journal = std::vector<std::string>;

// "tag@N": what happened, and in which frame (0 before the first one).
void note(Journal* journal, const std::string& what) {
    journal->push_back(what + "@" + std::to_string(World::current().clock().frameCount()));
}

// Notes "tag:0" in its first step, then "tag:i" after each of its waits.
Routine script(Journal* journal, std::string tag, std::vector<RoutineWait> waits) {
    note(journal, tag + ":0");
    for (std::size_t i = 0; i < waits.size(); ++i) {
        co_await waits[i];
        note(journal, tag + ":" + std::to_string(i + 1));
    }
}

// Notes "tag:end" every time the end-of-frame pass resumes it, forever.
Routine everyEndOfFrame(Journal* journal, std::string tag) {
    for (;;) {
        co_await endOfFrame();
        note(journal, tag + ":end");
    }
}

// Counts live routine frames: a routine's locals must be destroyed when it ends.
struct FrameGuard {
    explicit FrameGuard(int* live) : live_(live) { ++*live_; }
    FrameGuard(const FrameGuard&) = delete;
    FrameGuard& operator=(const FrameGuard&) = delete;
    ~FrameGuard() { --*live_; }
    int* live_;
};

Routine guarded(Journal* journal, int* live, std::string tag, RoutineWait wait) {
    FrameGuard guard(live);
    note(journal, tag + ":0");
    co_await wait;
    note(journal, tag + ":1");
}

// Notes each frame's everyFrame pass, so journals show where routines resume in a frame.
class Ticker : public Component {
public:
    explicit Ticker(Journal* journal) : journal_(journal) {}
    // Started from inside the next everyFrame pass.
    std::vector<Routine> startInFrame;

protected:
    void everyFrame() override {
        note(journal_, "frame");
        for (Routine& r : startInFrame) startRoutine(std::move(r));
        startInFrame.clear();
    }

private:
    Journal* journal_;
};

class Host : public Component {};

class RoutineTest : public ::testing::Test {
protected:
    RoutineTest() {
        world.log().keepLines(true);
        world.log().setSink([](Log::Level, const std::string&) {});
    }

    World world;
    Journal journal;
    SceneObject* object = SceneObject::create("Board");
    Host* host = object->addComponent<Host>();
};

TEST_F(RoutineTest, FirstStepRunsInsideTheCallAndNextFrameResumesAfterTheNextFramesPass) {
    object->addComponent<Ticker>(&journal);
    RoutineHandle h = host->startRoutine(script(&journal, "r", {nextFrame(), nextFrame()}));
    EXPECT_EQ(journal, (Journal{"r:0@0"}));
    EXPECT_TRUE(h.isRunning());
    world.step(0.016f);
    world.step(0.016f);
    world.step(0.016f);
    EXPECT_EQ(journal, (Journal{"r:0@0", "frame@1", "r:1@1", "frame@2", "r:2@2", "frame@3"}));
    EXPECT_FALSE(h.isRunning());
    EXPECT_EQ(world.routines().runningCount(), 0u);
}

TEST_F(RoutineTest, NextFrameBegunDuringAFrameSkipsThatFramesPass) {
    auto* ticker = object->addComponent<Ticker>(&journal);
    ticker->startInFrame.push_back(script(&journal, "r", {nextFrame()}));
    world.step(0.016f);
    world.step(0.016f);
    EXPECT_EQ(journal, (Journal{"frame@1", "r:0@1", "frame@2", "r:1@2"}));
}

TEST_F(RoutineTest, ScaledWaitsFollowTheTimeScaleAndRealWaitsDoNot) {
    world.clock().setTimeScale(0.5f);
    host->startRoutine(script(&journal, "scaled", {waitSeconds(1)}));
    host->startRoutine(script(&journal, "real", {waitRealSeconds(1)}));
    for (int i = 0; i < 8; ++i) world.step(0.25f);
    // Real time reaches 1 s in frame 4; scaled time (0.125 s a frame) in frame 8.
    EXPECT_EQ(journal, (Journal{"scaled:0@0", "real:0@0", "real:1@4", "scaled:1@8"}));
}

TEST_F(RoutineTest, WaitsOfZeroOrLessAreOverTheFirstTimeTheSchedulerLooks) {
    world.clock().setTimeScale(0);
    host->startRoutine(script(&journal, "zero", {waitSeconds(0)}));
    host->startRoutine(script(&journal, "negative", {waitRealSeconds(-1)}));
    world.step(0);
    EXPECT_EQ(journal, (Journal{"zero:0@0", "negative:0@0", "zero:1@1", "negative:1@1"}));
}

TEST_F(RoutineTest, EndOfFrameResumesLaterInTheSameFrameAndOncePerFrame) {
    auto* ticker = object->addComponent<Ticker>(&journal);
    // An end-of-frame wait begun in the everyFrame pass or in the timed pass resumes in the
    // same frame; one begun in the end-of-frame pass, in the next.
    ticker->startInFrame.push_back(
        script(&journal, "a", {endOfFrame(), nextFrame(), endOfFrame()}));
    host->startRoutine(everyEndOfFrame(&journal, "loop"));
    world.step(0.016f);
    world.step(0.016f);
    EXPECT_EQ(journal, (Journal{"frame@1", "a:0@1", "loop:end@1", "a:1@1", "frame@2", "a:2@2",
                                "loop:end@2", "a:3@2"}));
}

TEST_F(RoutineTest, StoppingByHandleOrAllEndsRoutinesWithoutRunningTheRest) {
    int live = 0;
    RoutineHandle a = host->startRoutine(guarded(&journal, &live, "a", nextFrame()));
    RoutineHandle b = host->startRoutine(guarded(&journal, &live, "b", waitSeconds(1)));
    RoutineHandle c = host->startRoutine(guarded(&journal, &live, "c", endOfFrame()));
    auto* other = SceneObject::create("other")->addComponent<Host>();
    RoutineHandle d = other->startRoutine(guarded(&journal, &live, "d", nextFrame()));
    EXPECT_EQ(live, 4);

    a.stop();
    EXPECT_FALSE(a.isRunning());
    EXPECT_EQ(live, 3);    // the frame is freed at once
    a.stop();              // twice is harmless
    host->stopRoutine(d);  // not this host's routine: stays
    EXPECT_TRUE(d.isRunning());
    host->stopAllRoutines();
    EXPECT_FALSE(b.isRunning());
    EXPECT_FALSE(c.isRunning());
    EXPECT_EQ(live, 1);
    other->stopRoutine(d);
    EXPECT_EQ(live, 0);

    for (int i = 0; i < 3; ++i) world.step(1);
    EXPECT_EQ(journal, (Journal{"a:0@0", "b:0@0", "c:0@0", "d:0@0"}));
    EXPECT_FALSE(RoutineHandle().isRunning());
    RoutineHandle().stop();
}

// Ways a host goes away while its routine waits.
struct HostLoss {
    const char* name;
    void (*lose)(SceneObject& parent, SceneObject& object, Host& host);
};

class RoutineHostLossTest : public ::testing::TestWithParam<HostLoss> {};

TEST_P(RoutineHostLossTest, RoutineEndsSilentlyAndIsNeverResumedAgain) {
    World world;
    Journal journal;
    int live = 0;
    SceneObject* parent = SceneObject::create("parent");
    SceneObject* object = SceneObject::create("Board", parent);
    Host* host = object->addComponent<Host>();
    RoutineHandle timed = host->startRoutine(guarded(&journal, &live, "t", waitSeconds(0.5f)));
    RoutineHandle framed = host->startRoutine(guarded(&journal, &live, "f", nextFrame()));
    RoutineHandle end = host->startRoutine(guarded(&journal, &live, "e", endOfFrame()));
    GetParam().lose(*parent, *object, *host);
    // A destruction asked for now would happen at the end of the next frame, after the
    // routines' waits are over; carry it out at once so that every wait is still pending.
    world.destroyPending();
    for (int i = 0; i < 4; ++i) world.step(0.25f);
    EXPECT_EQ(journal, (Journal{"t:0@0", "f:0@0", "e:0@0"}));
    EXPECT_EQ(live, 0);
    EXPECT_FALSE(timed.isRunning());
    EXPECT_FALSE(framed.isRunning());
    EXPECT_FALSE(end.isRunning());
}

INSTANTIATE_TEST_SUITE_P(
    Losses, RoutineHostLossTest,
    ::testing::Values(
        HostLoss{"DestroyComponent", [](SceneObject&, SceneObject&, Host& h) { h.destroy(); }},
        HostLoss{"DestroyObject", [](SceneObject&, SceneObject& o, Host&) { o.destroy(); }},
        HostLoss{"DestroyParent", [](SceneObject& p, SceneObject&, Host&) { p.destroy(); }},
        HostLoss{"DeactivateObject",
                 [](SceneObject&, SceneObject& o, Host&) { o.setActive(false); }},
        HostLoss{"DeactivateParent",
                 [](SceneObject& p, SceneObject&, Host&) { p.setActive(false); }},
        HostLoss{"ReactivatedLater",
                 [](SceneObject&, SceneObject& o, Host&) {
                     o.setActive(false);
                     o.setActive(true);
                 }},
        HostLoss{"MovedUnderInactiveParent",
                 [](SceneObject&, SceneObject& o, Host&) {
                     SceneObject* hidden = SceneObject::create("hidden");
                     hidden->setActive(false);
                     o.setParent(hidden);
                 }}),
    [](const ::testing::TestParamInfo<HostLoss>& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, HostDestroyedMidFrameStillRunsThatFrameThenNeverAgain) {
    // destroy() takes effect at the end of the frame; until then the host is alive.
    host->startRoutine(script(&journal, "r", {nextFrame(), nextFrame()}));
    host->destroy();
    world.step(0.016f);
    world.step(0.016f);
    EXPECT_EQ(journal, (Journal{"r:0@0", "r:1@1"}));
    EXPECT_EQ(world.routines().runningCount(), 0u);
}

TEST_F(RoutineTest, AnInactiveHostStartsNothing) {
    object->setActive(false);
    RoutineHandle h = host->startRoutine(script(&journal, "r", {nextFrame()}));
    object->setActive(true);
    world.step(0.016f);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(h.isRunning());
    ASSERT_EQ(world.log().lines().size(), 1u);
    EXPECT_EQ(world.log().lines()[0].level, Log::Level::Warning);
}

// Starts an inner routine in each of its steps; the inner ones wait for zero seconds.
Routine starter(Journal* journal, Host* host) {
    host->startRoutine(script(journal, "inner-a", {waitSeconds(0)}));
    note(journal, "outer:0");
    co_await nextFrame();
    host->startRoutine(script(journal, "inner-b", {waitSeconds(0), endOfFrame()}));
    note(journal, "outer:1");
}

TEST_F(RoutineTest, RoutinesStartedByRoutinesRunTheirFirstStepAtOnceAndWaitForALaterPass) {
    host->startRoutine(starter(&journal, host));
    world.step(0.016f);
    world.step(0.016f);
    // The outer routine was started first, so it resumes first. inner-b, started in frame
    // 1's timed pass, is not resumed by that pass even though its wait is over; its
    // end-of-frame wait then resumes in the same frame.
    EXPECT_EQ(journal, (Journal{"inner-a:0@0", "outer:0@0", "inner-b:0@1", "outer:1@1",
                                "inner-a:1@1", "inner-b:1@2", "inner-b:2@2"}));
}

// Stops the routine named by `target` in its step after the first, then notes that it went on.
Routine stopper(Journal* journal, std::shared_ptr<RoutineHandle> target) {
    co_await nextFrame();
    target->stop();
    note(journal, "stopper:1");
}

Routine selfStopper(Journal* journal, std::shared_ptr<RoutineHandle> self) {
    co_await nextFrame();
    self->stop();
    note(journal, self->isRunning() ? "self:still-running" : "self:stopped");
    co_await nextFrame();
    note(journal, "self:after-stop");
}

Routine deactivator(Journal* journal, SceneObject* object) {
    co_await nextFrame();
    object->setActive(false);
    note(journal, "deactivator:1");
    co_await nextFrame();
    note(journal, "deactivator:2");
}

TEST_F(RoutineTest, StoppingDuringResumptionIsSafe) {
    int live = 0;
    auto later = std::make_shared<RoutineHandle>();
    auto self = std::make_shared<RoutineHandle>();
    host->startRoutine(stopper(&journal, later));
    *self = host->startRoutine(selfStopper(&journal, self));
    *later = host->startRoutine(guarded(&journal, &live, "later", nextFrame()));
    world.step(0.016f);
    world.step(0.016f);
    // The later routine was due in the same pass but was stopped first; the self-stopper
    // reads as stopped at once, finishes its current step and goes.
    EXPECT_EQ(journal, (Journal{"later:0@0", "stopper:1@1", "self:stopped@1"}));
    EXPECT_EQ(live, 0);
    EXPECT_FALSE(self->isRunning());
    EXPECT_EQ(world.routines().runningCount(), 0u);
}

TEST_F(RoutineTest, DeactivatingItsOwnHostFromARoutineEndsEveryRoutineOfTheHost) {
    int live = 0;
    host->startRoutine(guarded(&journal, &live, "before", nextFrame()));
    host->startRoutine(deactivator(&journal, object));
    host->startRoutine(guarded(&journal, &live, "after", nextFrame()));
    world.step(0.016f);
    world.step(0.016f);
    EXPECT_EQ(journal, (Journal{"before:0@0", "after:0@0", "before:1@1", "deactivator:1@1"}));
    EXPECT_EQ(live, 0);
    EXPECT_EQ(world.routines().runningCount(), 0u);
}

// Whose locals, when the routine is ended, stop another routine and start a new one.
struct StopOnDestroy {
    std::shared_ptr<RoutineHandle> other;
    Host* host;
    Journal* journal;
    ~StopOnDestroy() {
        other->stop();
        host->startRoutine(script(journal, "from-destructor", {nextFrame()}));
    }
};

Routine chained(Journal* journal, Host* host, std::shared_ptr<RoutineHandle> other) {
    StopOnDestroy guard{std::move(other), host, journal};
    co_await waitSeconds(10);
}

TEST_F(RoutineTest, RoutineLocalsMayStopAndStartRoutinesWhileBeingDestroyed) {
    auto second = std::make_shared<RoutineHandle>();
    int live = 0;
    auto* other = SceneObject::create("other")->addComponent<Host>();
    RoutineHandle first = host->startRoutine(chained(&journal, other, second));
    *second = host->startRoutine(guarded(&journal, &live, "second", nextFrame()));
    host->stopAllRoutines();
    EXPECT_FALSE(first.isRunning());
    EXPECT_FALSE(second->isRunning());
    EXPECT_EQ(live, 0);
    world.step(0.016f);
    EXPECT_EQ(journal, (Journal{"second:0@0", "from-destructor:0@0", "from-destructor:1@1"}));
}

Routine failing(Journal* journal, bool inFirstStep) {
    if (inFirstStep) throw std::runtime_error("bad move");
    co_await nextFrame();
    note(journal, "failing:1");
    throw std::runtime_error("bad square");
}

TEST_F(RoutineTest, AnExceptionIsLoggedAndEndsOnlyItsRoutine) {
    RoutineHandle first = host->startRoutine(failing(&journal, true));
    EXPECT_FALSE(first.isRunning());
    RoutineHandle later = host->startRoutine(failing(&journal, false));
    host->startRoutine(script(&journal, "r", {nextFrame(), nextFrame()}));
    world.step(0.016f);
    world.step(0.016f);
    EXPECT_FALSE(later.isRunning());
    EXPECT_EQ(journal, (Journal{"r:0@0", "failing:1@1", "r:1@1", "r:2@2"}));
    ASSERT_EQ(world.log().lines().size(), 2u);
    for (const Log::Line& line : world.log().lines()) EXPECT_EQ(line.level, Log::Level::Error);
    EXPECT_NE(world.log().lines()[0].text.find("bad move"), std::string::npos);
    EXPECT_NE(world.log().lines()[1].text.find("'Board'"), std::string::npos);
    EXPECT_NE(world.log().lines()[1].text.find("bad square"), std::string::npos);
}

TEST(RoutineWorldTest, RoutinesStillWaitingWhenTheWorldGoesAreFreedAndHandlesReadEnded) {
    int live = 0;
    Journal journal;
    RoutineHandle h;
    {
        World world;
        Host* host = SceneObject::create("Board")->addComponent<Host>();
        h = host->startRoutine(guarded(&journal, &live, "r", waitSeconds(5)));
        host->startRoutine(guarded(&journal, &live, "kept", nextFrame()));
        EXPECT_EQ(live, 2);
    }
    EXPECT_EQ(live, 0);
    EXPECT_FALSE(h.isRunning());
    h.stop();
}

}  // namespace
