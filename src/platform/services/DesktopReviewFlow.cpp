/*
 * Both steps end in notAvailable(), which queues a task that tick() later completes with an error.
 */
#include "platform/services/DesktopReviewFlow.h"

#include <string>

#include "platform/core/Log.h"

namespace platform {

std::shared_ptr<ReviewTask> DesktopReviewFlow::requestTicket() {
    return notAvailable("review ticket requested");
}

std::shared_ptr<ReviewTask> DesktopReviewFlow::launch(const ReviewTicket&) {
    return notAvailable("review launched");
}

std::shared_ptr<ReviewTask> DesktopReviewFlow::notAvailable(const char* step) {
    if (!told_) log_->info(std::string(step) + ": the store's review flow is not available here");
    told_ = true;
    auto task = std::make_shared<ReviewTask>();
    pending_.push_back(task);
    return task;
}

void DesktopReviewFlow::tick() {
    // A step requested while these complete joins the emptied pending_ and waits for the next
    // tick, so the vector being walked never changes.
    auto due = std::move(pending_);
    pending_.clear();
    for (auto& task : due) task->complete(ReviewError::NotAvailable);
}

}  // namespace platform
