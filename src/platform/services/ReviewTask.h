#pragma once

#include <functional>
#include <optional>

namespace platform {

// How a step of the store's review flow ended. The values are the codes the store reports.
enum class ReviewError {
    None = 0,
    // The store, or its review flow, is not there (the desktop, an old device).
    NotAvailable = 1,
    // The ticket was unknown, already used or expired.
    InvalidTicket = 2,
    // The store could not be reached.
    NetworkError = 3,
};

// Permission to show the review prompt once, handed out by a ticket request.
struct ReviewTicket {
    int id = 0;
};

// One asynchronous step of the review flow (a ticket request or a launch). It completes
// on a later frame than the one that asked, when the world's services tick; poll isDone()
// from a timed routine, or give whenDone a callback. Shared between the flow and the
// caller, so either may let go first.
class ReviewTask {
public:
    bool isDone() const { return done_; }
    // The error code once done (None while running).
    ReviewError error() const { return error_; }
    bool succeeded() const { return done_ && error_ == ReviewError::None; }
    // The ticket a successful ticket request handed out.
    const std::optional<ReviewTicket>& ticket() const { return ticket_; }
    // Runs `callback` when the task completes (at once when it already has).
    void whenDone(std::function<void()> callback);

    // Ends the task; called by the review flow that made it. Only the first call counts.
    void complete(ReviewError error, std::optional<ReviewTicket> ticket = std::nullopt);

private:
    bool done_ = false;
    ReviewError error_ = ReviewError::None;
    std::optional<ReviewTicket> ticket_;
    std::function<void()> whenDone_;
};

}  // namespace platform
