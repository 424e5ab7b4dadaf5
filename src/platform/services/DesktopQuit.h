#pragma once

#include "platform/services/QuitService.h"

namespace platform {

class Log;

// The desktop's quit service: the SDL frame loop polls quitRequested() after every frame
// and leaves its loop, so the world is taken down on the frame thread like at a window close.
class DesktopQuit : public QuitService {
public:
    explicit DesktopQuit(Log& log) : log_(&log) {}
    void requestQuit() override;
    bool quitRequested() const override { return requested_; }

private:
    Log* log_;
    bool requested_ = false;
};

}  // namespace platform
