#include "platform/services/ReviewTask.h"

#include <utility>

namespace platform {

void ReviewTask::whenDone(std::function<void()> callback) {
    if (done_) {
        if (callback) callback();
        return;
    }
    whenDone_ = std::move(callback);
}

void ReviewTask::complete(ReviewError error, std::optional<ReviewTicket> ticket) {
    if (done_) return;
    done_ = true;
    error_ = error;
    ticket_ = error == ReviewError::None ? ticket : std::nullopt;
    // The callback may drop the last reference to this task: move it out first.
    auto callback = std::move(whenDone_);
    whenDone_ = nullptr;
    if (callback) callback();
}

}  // namespace platform
