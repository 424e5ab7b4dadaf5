#pragma once

#include "platform/services/QuitService.h"

namespace platform {

// The quit service of tests: counts the requests and ends nothing.
class RecordingQuit : public QuitService {
public:
    void requestQuit() override { ++requests_; }
    bool quitRequested() const override { return requests_ > 0; }
    // How many times an end was asked for.
    int requests() const { return requests_; }

private:
    int requests_ = 0;
};

}  // namespace platform
