#pragma once

#include <memory>

#include "platform/services/ReviewTask.h"

namespace platform {

// The store's in-app review flow: first a ticket is requested, then the review prompt is
// launched with it. Both steps complete asynchronously, on a later frame, with an error code.
class ReviewFlow {
public:
    virtual ~ReviewFlow() = default;
    // Asks the store for a review ticket; the task carries it on success.
    virtual std::shared_ptr<ReviewTask> requestTicket() = 0;
    // Shows the review prompt that `ticket` allows; the task ends when the prompt is gone
    // (its outcome says nothing about whether the player wrote a review).
    virtual std::shared_ptr<ReviewTask> launch(const ReviewTicket& ticket) = 0;
    // Completes the tasks whose time has come; the services call it once a frame.
    virtual void tick() = 0;
};

}  // namespace platform
