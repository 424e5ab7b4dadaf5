/*
 * Checks how tweens and sequences behave over time: curves, delays, loops, callbacks, stopping,
 * and the two ways of advancing. Stepping the world moves ordinary tweens, while manual ones wait
 * for advanceManual on the same manager. Tests chain options onto a new tween, step by fixed
 * amounts, and then read the target's position, the handle and the number of live tweens.
 * Callbacks write to a journal or a counter, which shows their order and that none ran twice. The
 * later tests change the manager from inside its own callbacks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/time/Tween.h"

using namespace platform;

namespace {

// The members depend on their order: the manager comes from the world, and the piece is created
// once that world exists.
class TweenTest : public ::testing::Test {
protected:
    World world;
    TweenManager& tweens = world.tweens();
    SceneObject* piece = SceneObject::create("piece");
    std::vector<std::string> journal;

    // Most moves here run along x, so this one number shows a tween's progress.
    float x() const { return piece->transform().localPosition().x; }
    void steps(int n, float dt) {
        for (int i = 0; i < n; ++i) world.step(dt);
    }
};

struct EaseCase {
    const char* name;
    EasingCurve curve;
    // The part of the way covered after half the duration; it may exceed 1 for a curve that
    // overshoots.
    float atHalf;  // worked out by hand from the curve's formula
};

TEST_F(TweenTest, CurvesGiveTheirFormulaHalfWayAndLandExactlyOnTheEnd) {
    const EaseCase cases[] = {
        {"linear", Ease::Linear, 0.5f},
        {"in-cubic", Ease::InCubic, 0.125f},
        {"out-cubic", Ease::OutCubic, 0.875f},
        // 1 + 2.70158 * (-0.5)^3 + 1.70158 * (-0.5)^2
        {"out-back", Ease::OutBack, 1.0876975f},
        // the default is out-quad: 1 - (1 - 0.5)^2
        {"default", Ease::Default, 0.75f},
    };
    for (const EaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Put back for each curve: every case goes from 0.1 to 0.7, so out-cubic must stand at 0.1
        // + 0.6 x 0.875 = 0.625 half way.
        piece->transform().setLocalPosition({0.1f, 0, 0});
        bool done = false;
        tweens.moveLocal(*piece, {0.7f, 2, -3}, 1.0f).ease(c.curve).whenCompleted([&] {
            done = true;
        });
        steps(5, 0.1f);
        EXPECT_NEAR(x(), 0.1f + 0.6f * c.atHalf, 1e-5);
        // Nine tenths of a second in total: completion must not come early.
        steps(4, 0.1f);
        EXPECT_FALSE(done);
        world.step(0.1f);
        EXPECT_TRUE(done);
        // The end value as given, not a rounding step off it.
        EXPECT_EQ(piece->transform().localPosition(), (Vec3{0.7f, 2, -3}));
        // An ended tween leaves the manager, so nothing from this case carries over into the next
        // one.
        EXPECT_EQ(tweens.count(), 0u);
    }
}

TEST_F(TweenTest, UnsetCurveIsTheDefaultOutQuad) {
    tweens.moveLocal(*piece, {1, 0, 0}, 1.0f);
    world.step(0.25f);
    EXPECT_NEAR(x(), 0.4375f, 1e-6);  // 0.25 * (2 - 0.25)
}

TEST_F(TweenTest, YoyoGoesThereAndBackForEverWithoutCompleting) {
    bool completed = false;
    TweenHandle h =
        tweens.moveLocal(*piece, {1, 0, 0}, 1.0f).ease(Ease::Linear).loopsYoyo().whenCompleted([&] {
            completed = true;
        });
    // One period is two seconds: up in the first, down in the second.
    const float expected[] = {0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0};
    // Three periods, so that an error building up from one loop to the next would show.
    for (int period = 0; period < 3; ++period) {
        for (float e : expected) {
            world.step(0.25f);
            ASSERT_NEAR(x(), e, 1e-5) << "period " << period;
        }
    }
    EXPECT_TRUE(h.isAlive());
    EXPECT_FALSE(completed);
}

TEST_F(TweenTest, StartRunsBeforeTheFirstChangeAndCompletionRunsOnce) {
    piece->transform().setLocalPosition({5, 0, 0});
    int completions = 0;
    // No position in this test is -1, so a start callback that did not run can't pass unnoticed.
    float seenAtStart = -1;
    TweenHandle h = tweens.moveLocal(*piece, {10, 0, 0}, 0.3f)
                        .whenStarted([&] { seenAtStart = x(); })
                        .whenCompleted([&] { ++completions; });
    // Creating a tween doesn't start it; the first step does. That is why callbacks chained on
    // after the creation still catch the start.
    EXPECT_FALSE(h.isPlaying());
    world.step(0.1f);
    EXPECT_EQ(seenAtStart, 5);
    EXPECT_GT(x(), 5);
    world.step(0.1f);
    EXPECT_EQ(completions, 0);
    // Three frames of 0.1 s add up to a hair under 0.3 s in floats; still the end.
    world.step(0.1f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(x(), 10);
    // Steps past the end must neither run the completion again nor move the piece.
    steps(3, 0.1f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(h.isAlive());
    EXPECT_FALSE(h.track());  // the handle lets go of an ended tween
}

TEST_F(TweenTest, StartValueIsReadAfterTheDelay) {
    tweens.moveLocal(*piece, {10, 0, 0}, 1.0f).ease(Ease::Linear).delay(0.5f);
    world.step(0.25f);
    EXPECT_EQ(x(), 0);
    piece->transform().setLocalPosition({6, 0, 0});  // moved by someone else meanwhile
    // The delay is used up exactly here, with no time left to move, so the piece still stands at
    // 6.
    world.step(0.25f);
    EXPECT_EQ(x(), 6);
    world.step(0.5f);
    EXPECT_NEAR(x(), 8, 1e-5);  // half way from 6, not from 0
}

TEST_F(TweenTest, SequencePlaysItsPartsInOrderCarryingLeftOverTime) {
    TweenSequence seq = tweens.sequence();
    // The first part covers 0 to 0.4 s and the second 0.4 to 0.8 s. The callback between them
    // takes no time.
    seq.append(tweens.moveLocal(*piece, {1, 0, 0}, 0.4f)
                   .ease(Ease::Linear)
                   .whenStarted([&] { journal.push_back("a start"); })
                   .whenCompleted([&] { journal.push_back("a done"); }))
        .appendCallback([&] { journal.push_back("between"); })
        .append(tweens.moveLocal(*piece, {2, 0, 0}, 0.4f)
                    .ease(Ease::Linear)
                    .whenStarted([&] { journal.push_back("b start at " + std::to_string(x())); })
                    .whenCompleted([&] { journal.push_back("b done"); }));
    seq.whenCompleted([&] { journal.push_back("sequence done"); });

    // 0.3 of 0.4 s is three quarters of the way to 1.
    world.step(0.3f);
    EXPECT_NEAR(x(), 0.75f, 1e-5);
    // This step crosses the border between the parts. Were the spare 0.2 s thrown away, the second
    // part would still stand at its start.
    world.step(0.3f);
    // a ended at 0.4 s; b has had the other 0.2 s, starting from where a left the piece.
    EXPECT_NEAR(x(), 1.5f, 1e-5);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a start", "a done", "between", "b start at 1.000000"}));
    world.step(0.1f);
    EXPECT_TRUE(seq.isAlive());
    world.step(0.1f);  // 0.8 s: both parts done
    EXPECT_EQ(x(), 2);
    EXPECT_EQ(journal.back(), "sequence done");
    // Two entries from each part, one from the callback between them and one from the sequence.
    EXPECT_EQ(journal.size(), 6u);
    EXPECT_FALSE(seq.isAlive());
}

TEST_F(TweenTest, StopAllLeavesValuesAndRunsNoCompletion) {
    SceneObject* other = SceneObject::create("other");
    int completions = 0;
    auto count = [&] { ++completions; };
    tweens.moveLocal(*piece, {1, 0, 0}, 1.0f).ease(Ease::Linear).whenCompleted(count);
    // A manual tween is included because stopAll has to reach those as well as the ones driven by
    // frames.
    TweenHandle manual =
        tweens.scale(*other, 3.0f, 1.0f).ease(Ease::Linear).manual().whenCompleted(count);
    TweenSequence seq = tweens.sequence();
    seq.append(tweens.moveLocal(*other, {0, 4, 0}, 1.0f).ease(Ease::Linear)).appendCallback(count);
    seq.whenCompleted(count);
    world.step(0.5f);
    tweens.advanceManual(0.5f);
    // Readings taken half way, before the stop, to compare with after it.
    const Vec3 pieceAt = piece->transform().localPosition();
    const Vec3 otherAt = other->transform().localPosition();
    const Vec3 otherScale = other->transform().localScale();

    tweens.stopAll();
    // Frames and manual time both run well past the old durations, so anything still alive would
    // have moved or completed.
    steps(3, 0.5f);
    tweens.advanceManual(1.0f);
    EXPECT_EQ(piece->transform().localPosition(), pieceAt);
    EXPECT_EQ(other->transform().localPosition(), otherAt);
    EXPECT_EQ(other->transform().localScale(), otherScale);
    EXPECT_NEAR(pieceAt.x, 0.5f, 1e-5);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(manual.isAlive());
    EXPECT_FALSE(seq.isAlive());
    EXPECT_EQ(tweens.count(), 0u);
}

TEST_F(TweenTest, StopOneWithOrWithoutCompletion) {
    SceneObject* other = SceneObject::create("other");
    int completions = 0;
    TweenHandle kept =
        tweens.moveLocal(*piece, {1, 0, 0}, 1.0f).whenCompleted([&] { ++completions; });
    TweenHandle finished =
        tweens.moveLocal(*other, {4, 0, 0}, 1.0f).whenCompleted([&] { ++completions; });
    world.step(0.5f);
    const float pieceAt = x();
    // A plain stop freezes the value where it is and runs no completion.
    kept.stop();
    // Stopping with true jumps to the end value and runs the completion at once, inside this call.
    finished.stop(true);
    EXPECT_EQ(other->transform().localPosition().x, 4);
    EXPECT_EQ(completions, 1);
    finished.stop(true);  // already ended: nothing more
    world.step(0.5f);
    EXPECT_EQ(x(), pieceAt);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, CompletingASequenceFinishesEverythingStillToComeInOrder) {
    TweenSequence seq = tweens.sequence();
    seq.append(tweens.moveLocal(*piece, {1, 0, 0}, 1.0f).whenCompleted([&] {
           journal.push_back("first");
       }))
        .appendCallback([&] { journal.push_back("callback"); })
        .append(
            tweens.scale(*piece, 0.0f, 1.0f).whenCompleted([&] { journal.push_back("second"); }));
    seq.whenCompleted([&] { journal.push_back("sequence"); });
    // Stopped early in the first part, so the callback and the second part have not begun yet and
    // must still be played through.
    world.step(0.2f);
    seq.stop(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "callback", "second", "sequence"}));
    EXPECT_EQ(x(), 1);
    EXPECT_EQ(piece->transform().localScale(), (Vec3{0, 0, 0}));
}

TEST_F(TweenTest, DestroyedTargetEndsTheTweenQuietly) {
    SceneObject* doomed = SceneObject::create("doomed");
    bool called = false;
    TweenHandle h =
        tweens.moveLocal(*doomed, {1, 0, 0}, 1.0f).whenCompleted([&] { called = true; });
    // A sequence whose last callback would reach into the destroyed object must not run it.
    TweenSequence seq = tweens.sequence();
    // The callback holds a plain pointer, which is no longer valid once the object is gone. The
    // sequence therefore has to end with the target of its part instead of moving on to the
    // callback.
    seq.append(tweens.moveLocal(*doomed, {0, 1, 0}, 1.0f)).appendCallback([&called, doomed] {
        called = true;
        doomed->transform().setLocalScale({2, 2, 2});
    });
    world.step(0.2f);
    doomed->destroy();
    world.step(0.2f);  // the object goes at the end of this frame
    // Goes past the one second both tweens would have needed, so a completion that was merely late
    // would be caught.
    steps(5, 0.2f);
    EXPECT_FALSE(called);
    EXPECT_FALSE(h.isAlive());
    EXPECT_FALSE(seq.isAlive());
    EXPECT_EQ(tweens.count(), 0u);
    h.stop(true);  // harmless on a gone tween
    EXPECT_FALSE(called);
}

TEST_F(TweenTest, ManualTweensMoveOnlyWhenAdvancedByHand) {
    tweens.moveLocal(*piece, {1, 0, 0}, 1.0f).ease(Ease::Linear).manual();
    TweenSequence seq = tweens.sequence();
    SceneObject* other = SceneObject::create("other");
    // The part itself isn't marked manual: the setting on the sequence decides how its parts
    // advance.
    seq.append(tweens.moveLocal(*other, {2, 0, 0}, 1.0f).ease(Ease::Linear));
    seq.manual();
    // Two seconds of frames, twice the duration, must leave both objects where they were.
    steps(4, 0.5f);
    EXPECT_EQ(x(), 0);
    EXPECT_EQ(other->transform().localPosition().x, 0);
    tweens.advanceManual(0.5f);
    EXPECT_NEAR(x(), 0.5f, 1e-6);
    EXPECT_NEAR(other->transform().localPosition().x, 1, 1e-6);
    tweens.advanceManual(0.5f);
    EXPECT_EQ(x(), 1);
    EXPECT_EQ(tweens.count(), 0u);
}

TEST_F(TweenTest, ManualAdvanceLeavesTheFrameTweensAlone) {
    tweens.moveLocal(*piece, {1, 0, 0}, 1.0f).ease(Ease::Linear);
    // The opposite case: time given by hand must not reach a tween that belongs to the frames.
    tweens.advanceManual(0.5f);
    EXPECT_EQ(x(), 0);
    world.step(0.5f);
    EXPECT_NEAR(x(), 0.5f, 1e-6);
}

TEST_F(TweenTest, ScaledTweensFollowTheTimeScaleAndRealTimeOnesDoNot) {
    SceneObject* other = SceneObject::create("other");
    world.clock().setTimeScale(0.5f);
    tweens.moveLocal(*piece, {1, 0, 0}, 1.0f).ease(Ease::Linear);
    bool realDone = false;
    tweens.moveLocal(*other, {1, 0, 0}, 1.0f).ease(Ease::Linear).inRealTime().whenCompleted([&] {
        realDone = true;
    });
    // One second of real time is half a second of scaled time, so one tween finishes while the
    // other is half way.
    steps(2, 0.5f);
    EXPECT_TRUE(realDone);
    EXPECT_EQ(other->transform().localPosition().x, 1);
    EXPECT_NEAR(x(), 0.5f, 1e-6);
}

TEST_F(TweenTest, CallbacksMayStartAndStopTweensWhileTweensAdvance) {
    SceneObject* other = SceneObject::create("other");
    // Lasts far longer than the test, so it can end here only by being stopped, and its completion
    // must stay out of the journal.
    TweenHandle victim = tweens.moveLocal(*other, {9, 0, 0}, 10.0f).whenCompleted([&] {
        journal.push_back("victim done");
    });
    tweens.moveLocal(*piece, {1, 0, 0}, 0.2f).whenCompleted([&] {
        journal.push_back("first done");
        // Stops a different tween while the manager is still going through its tweens.
        victim.stop();
        // The follow-up starts moving in the next advance.
        tweens.moveLocal(*piece, {2, 0, 0}, 0.2f).ease(Ease::Linear).whenCompleted([&] {
            journal.push_back("follow-up done");
        });
    });
    world.step(0.2f);
    EXPECT_EQ(x(), 1);
    // The follow-up reads its start value, 1, in this step; half of its 0.2 s brings it to 1.5.
    world.step(0.1f);
    EXPECT_NEAR(x(), 1.5f, 1e-6);
    world.step(0.1f);
    EXPECT_EQ(x(), 2);
    EXPECT_EQ(journal, (std::vector<std::string>{"first done", "follow-up done"}));
    EXPECT_FALSE(victim.isAlive());
}

TEST_F(TweenTest, StopAllFromACallbackEndsEverythingElseThatFrame) {
    SceneObject* other = SceneObject::create("other");
    int completions = 0;
    tweens.moveLocal(*piece, {1, 0, 0}, 0.2f).whenCompleted([&] {
        ++completions;
        // Ends the tweens that existed before this call, including those the current advance has
        // yet to reach.
        tweens.stopAll();
        tweens.moveLocal(*piece, {5, 0, 0}, 0.2f);  // made after the stop: it runs
    });
    // Later in the list: must not move once stopAll has run in the same advance.
    tweens.moveLocal(*other, {1, 0, 0}, 0.2f).whenCompleted([&] { ++completions; });
    TweenSequence seq = tweens.sequence();
    // This callback falls due in the very step that runs stopAll, so a count of 1 shows that the
    // sequence was cut off in time.
    seq.appendInterval(0.2f).appendCallback([&] { ++completions; });
    world.step(0.2f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(other->transform().localPosition().x, 0);
    // What remains is the tween made after the stop.
    EXPECT_EQ(tweens.count(), 1u);
    world.step(0.2f);
    EXPECT_EQ(x(), 5);
}

TEST_F(TweenTest, AStartCallbackMayStopItsOwnTween) {
    // Declared before the tween because the callback captures it by reference. The callback first
    // runs during a step, when the assignment below has already been made.
    TweenHandle h;
    h = tweens.moveLocal(*piece, {1, 0, 0}, 1.0f).whenStarted([&] { h.stop(); }).whenCompleted([&] {
        journal.push_back("done");
    });
    steps(3, 0.5f);
    // The start callback comes before the first change of value, so stopping there leaves the
    // piece untouched.
    EXPECT_EQ(x(), 0);
    EXPECT_TRUE(journal.empty());
}

TEST_F(TweenTest, ACallbackMayAdvanceTheManualTweens) {
    // The board's frame step does this from inside whatever frame it runs in.
    tweens.moveLocal(*piece, {1, 0, 0}, 1.0f).ease(Ease::Linear).manual();
    TweenSequence seq = tweens.sequence();
    // Advances the manual tweens from inside the advance of the frame tweens, so the manager must
    // allow one within the other. The piece moves by the 0.25 s given here, not by the 0.1 s of
    // the frame.
    seq.appendCallback([&] { tweens.advanceManual(0.25f); });
    world.step(0.1f);
    EXPECT_NEAR(x(), 0.25f, 1e-6);
}

}  // namespace
