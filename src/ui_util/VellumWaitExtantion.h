#pragma once

#include <functional>

namespace platform {
class Component;
}

namespace Vellum {

// The utility set's own copy of the global WaitExtantion, with the same behaviour: one
// action after a delay of real time, dropped if the host goes or is deactivated first.
class WaitExtantion {
public:
    // Starts the wait on `host`; `action` (required) runs in a later frame.
    static void Wait(platform::Component& host, float delay, std::function<void()> action);
};

}  // namespace Vellum
