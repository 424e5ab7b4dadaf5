#pragma once

#include <functional>

namespace platform {
class Component;
}

// Runs an action once after a delay of real time (the time scale does not stretch it). The
// wait is a timed routine of the host component: if the host goes or its object is
// deactivated first, the action never runs.
class WaitExtantion {
public:
    // Starts the wait on `host`; `action` runs in a later frame, never inside this call. A
    // delay of 0 or less is over at the first routine pass. `action` is required
    // (std::invalid_argument otherwise).
    static void Wait(platform::Component& host, float delay, std::function<void()> action);
};
