/*
 * Queues each step with its own countdown and outcome, and completes it from tick() when the
 * countdown runs out.
 */
#include "platform/services/ScriptedReviewFlow.h"

namespace platform {

std::shared_ptr<ReviewTask> ScriptedReviewFlow::requestTicket() {
    ++ticketRequests_;
    // A ticket number is used up even when the outcome is an error, in which case the task drops
    // the ticket.
    return queue(ticketOutcome_, ReviewTicket{nextTicket_++});
}

std::shared_ptr<ReviewTask> ScriptedReviewFlow::launch(const ReviewTicket& ticket) {
    launched_.push_back(ticket);
    return queue(ReviewError::None, ticket);
}

std::shared_ptr<ReviewTask> ScriptedReviewFlow::queue(ReviewError outcome, ReviewTicket ticket) {
    auto task = std::make_shared<ReviewTask>();
    pending_.push_back(Pending{task, frames_, outcome, ticket});
    return task;
}

void ScriptedReviewFlow::tick() {
    // A completion callback may ask for the next step; it joins the list for a later tick.
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        // A step queued with 2 frames drops to 1 on the first tick and completes on the second.
        if (--it->framesLeft <= 0) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (Pending& p : due) p.task->complete(p.outcome, p.ticket);
}

}  // namespace platform
