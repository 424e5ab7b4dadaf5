#pragma once

#include <memory>
#include <vector>

#include "platform/services/ReviewFlow.h"

namespace platform {

// The review flow of tests: every step completes after a set number of frames. Ticket
// requests end with the error code the test chose (none by default: tickets are handed
// out); launches succeed. It counts the requests and keeps the tickets launched.
class ScriptedReviewFlow : public ReviewFlow {
public:
    std::shared_ptr<ReviewTask> requestTicket() override;
    std::shared_ptr<ReviewTask> launch(const ReviewTicket& ticket) override;
    void tick() override;

    // How ticket requests asked for from now on end.
    void setTicketOutcome(ReviewError error) { ticketOutcome_ = error; }
    // How many ticks a step takes to complete (at least 1: never within the asking call).
    void setFramesToComplete(int frames) { frames_ = frames < 1 ? 1 : frames; }

    int ticketRequests() const { return ticketRequests_; }
    // The tickets launched, oldest first.
    const std::vector<ReviewTicket>& launched() const { return launched_; }
    // Steps not completed yet.
    std::size_t pending() const { return pending_.size(); }

private:
    struct Pending {
        std::shared_ptr<ReviewTask> task;
        int framesLeft;
        ReviewError outcome;
        ReviewTicket ticket;
    };
    std::shared_ptr<ReviewTask> queue(ReviewError outcome, ReviewTicket ticket);

    ReviewError ticketOutcome_ = ReviewError::None;
    int frames_ = 1;
    int ticketRequests_ = 0;
    int nextTicket_ = 1;
    std::vector<ReviewTicket> launched_;
    std::vector<Pending> pending_;
};

}  // namespace platform
