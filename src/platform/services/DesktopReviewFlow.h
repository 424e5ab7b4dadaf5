#pragma once

#include <memory>
#include <vector>

#include "platform/services/ReviewFlow.h"

namespace platform {

class Log;

// The desktop has no store: every step completes on the next frame with
// ReviewError::NotAvailable, and the first one says so in the log.
class DesktopReviewFlow : public ReviewFlow {
public:
    explicit DesktopReviewFlow(Log& log) : log_(&log) {}
    std::shared_ptr<ReviewTask> requestTicket() override;
    std::shared_ptr<ReviewTask> launch(const ReviewTicket& ticket) override;
    void tick() override;

private:
    std::shared_ptr<ReviewTask> notAvailable(const char* step);

    Log* log_;
    bool told_ = false;
    std::vector<std::shared_ptr<ReviewTask>> pending_;
};

}  // namespace platform
