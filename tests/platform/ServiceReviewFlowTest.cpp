/*
 * Checks a review flow that answers later, through task objects, instead of inside the call.
 * ReviewTask is tested alone first; then the ReviewAsker component runs the sequence as a routine
 * inside a HeadlessBackend world. The routine polls each task frame by frame and stores errors and
 * frame numbers in public fields, which the tests read after stepping the backend. A flow is taken
 * from the world's services, so a test that needs other behaviour must configure or replace it
 * before asking.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/headless/HeadlessBackend.h"
#include "platform/objects/Component.h"
#include "platform/objects/Routine.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/services/DesktopReviewFlow.h"
#include "platform/services/ScriptedReviewFlow.h"
#include "platform/services/Services.h"

using namespace platform;

namespace {

// The review routine as a game screen writes it: ask for a ticket, wait for it, stop on an
// error, else launch and wait again. Records what happened and in which frame.
class ReviewAsker : public Component {
public:
    // Empty means no answer yet, which is different from ReviewError::None, an answer that reports
    // success.
    std::optional<ReviewError> ticketError;
    // Stays empty when the ticket request fails, because the routine then ends before it launches.
    std::optional<ReviewError> launchError;
    // The frame fields start at -1, so a step that was not reached can't be mistaken for a real
    // frame number.
    std::int64_t askedIn = -1;
    std::int64_t ticketIn = -1;
    std::int64_t launchedIn = -1;
    bool finished = false;

    void ask() { startRoutine(review()); }

private:
    // Looks the flow up once and keeps the reference across its waits, so the flow must not be
    // replaced while the routine runs.
    Routine review() {
        ReviewFlow& flow = world().services().review();
        askedIn = world().clock().frameCount();
        auto request = flow.requestTicket();
        while (!request->isDone()) co_await nextFrame();
        ticketIn = world().clock().frameCount();
        ticketError = request->error();
        // A failed task has an empty ticket, so the dereference at the launch depends on this
        // early exit.
        if (!request->succeeded()) {
            finished = true;
            co_return;
        }
        auto launch = flow.launch(*request->ticket());
        while (!launch->isDone()) co_await nextFrame();
        launchedIn = world().clock().frameCount();
        launchError = launch->error();
        finished = true;
    }
};

TEST(ServiceReviewTaskTest, CompletesOnceAndRunsItsCallbackOnce) {
    ReviewTask task;
    int calls = 0;
    task.whenDone([&calls] { ++calls; });
    EXPECT_FALSE(task.isDone());
    task.complete(ReviewError::None, ReviewTicket{7});
    // The first result wins: this second completion changes neither the error nor the ticket, and
    // runs no callback.
    task.complete(ReviewError::NotAvailable);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(task.succeeded());
    EXPECT_EQ(task.ticket()->id, 7);
    // A callback given after the end runs at once.
    task.whenDone([&calls] { ++calls; });
    EXPECT_EQ(calls, 2);
}

TEST(ServiceReviewTaskTest, AFailedTaskCarriesNoTicket) {
    ReviewTask task;
    // A ticket passed along with an error is dropped, so callers can't pick one up from a failed
    // request.
    task.complete(ReviewError::NetworkError, ReviewTicket{3});
    EXPECT_TRUE(task.isDone());
    EXPECT_FALSE(task.succeeded());
    EXPECT_EQ(task.error(), ReviewError::NetworkError);
    EXPECT_FALSE(task.ticket().has_value());
}

// The asker is made after the backend, so it lives in the backend's world.
class ServiceReviewFlowTest : public ::testing::Test {
protected:
    HeadlessBackend backend;
    ReviewAsker* asker = SceneObject::create("asker")->addComponent<ReviewAsker>();
};

TEST_F(ServiceReviewFlowTest, TheDoubleHandsOutATicketAndLaunchesItEachOnALaterFrame) {
    auto& flow = static_cast<ScriptedReviewFlow&>(backend.world().services().review());
    backend.step();
    asker->ask();  // between frames, as a button handler would between two frames' work
    backend.stepFrames(4);
    ASSERT_TRUE(asker->finished);
    EXPECT_EQ(asker->ticketError, ReviewError::None);
    EXPECT_EQ(asker->launchError, ReviewError::None);
    // Strictly greater, so neither answer may arrive in the frame that asked for it; the exact
    // number of frames is left open.
    EXPECT_GT(asker->ticketIn, asker->askedIn);
    EXPECT_GT(asker->launchedIn, asker->ticketIn);
    EXPECT_EQ(flow.ticketRequests(), 1);
    ASSERT_EQ(flow.launched().size(), 1u);
    EXPECT_EQ(flow.launched()[0].id, 1);
}

TEST_F(ServiceReviewFlowTest, AFailedTicketRequestEndsTheFlowWithoutALaunch) {
    auto& flow = static_cast<ScriptedReviewFlow&>(backend.world().services().review());
    flow.setTicketOutcome(ReviewError::NotAvailable);
    // With three frames to complete, the answer is still out after two steps and has arrived after
    // four.
    flow.setFramesToComplete(3);
    asker->ask();
    backend.stepFrames(2);
    EXPECT_FALSE(asker->ticketError.has_value());
    backend.stepFrames(2);
    ASSERT_TRUE(asker->finished);
    EXPECT_EQ(asker->ticketError, ReviewError::NotAvailable);
    EXPECT_TRUE(flow.launched().empty());
    EXPECT_EQ(flow.pending(), 0u);
}

TEST_F(ServiceReviewFlowTest, TheDesktopFlowIsNotAvailableAndSaysSoOnce) {
    backend.world().services().setReview(
        std::make_unique<DesktopReviewFlow>(backend.world().log()));
    asker->ask();
    EXPECT_FALSE(asker->ticketError.has_value());  // never inside the asking call
    backend.stepFrames(2);
    ASSERT_TRUE(asker->finished);
    EXPECT_EQ(asker->ticketError, ReviewError::NotAvailable);
    // Asked again to show that a repeated failure adds no second log line.
    asker->ask();
    backend.stepFrames(2);
    int lines = 0;
    for (const auto& line : backend.logLines())
        lines += line.text.find("not available") != std::string::npos;
    EXPECT_EQ(lines, 1);

    // A launch (with a ticket from elsewhere) fails the same way.
    auto launch = backend.world().services().review().launch(ReviewTicket{5});
    backend.step();
    EXPECT_EQ(launch->error(), ReviewError::NotAvailable);
}

TEST_F(ServiceReviewFlowTest, ACallbackMayAskForTheNextStepWhichCompletesOnALaterTick) {
    ReviewFlow& flow = backend.world().services().review();
    std::shared_ptr<ReviewTask> launch;
    auto request = flow.requestTicket();
    // The callback runs inside the step below, so both captured locals are still alive. The launch
    // it requests joins the flow in the middle of a tick and must wait for the next one.
    request->whenDone([&] { launch = flow.launch(*request->ticket()); });
    backend.step();
    ASSERT_NE(launch, nullptr);
    EXPECT_FALSE(launch->isDone());
    backend.step();
    EXPECT_TRUE(launch->succeeded());
}

}  // namespace
