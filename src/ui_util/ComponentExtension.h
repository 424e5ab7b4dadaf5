#pragma once

#include <functional>

#include "platform/objects/Routine.h"

namespace platform {
class Component;
}

namespace Vellum {

// Delayed, conditional and repeated actions measured in scaled game time (frames for
// WaitFrames), each a timed routine of the given host component. The returned handle stops
// it early; the host's destruction or deactivation stops it silently. Argument checks throw
// std::out_of_range whose text is the host object's name followed by the reason, and then
// nothing starts. Callbacks and repeat actions are optional; conditions are required
// (std::invalid_argument).
class ComponentExtension {
public:
    // Runs `callback` once `time` (> 0) seconds have passed.
    static platform::RoutineHandle Delay(platform::Component& component, float time,
                                         std::function<void()> callback);
    // Checks `condition` now and then every `delay` (> 0) seconds; runs `callback` once it
    // is false (inside this call when it already is).
    static platform::RoutineHandle WaitUntil(platform::Component& component,
                                             std::function<bool()> condition,
                                             std::function<void()> callback, float delay);
    // Runs `callback` in the `frames`-th (> 0) frame from now, never inside this call.
    static platform::RoutineHandle WaitFrames(platform::Component& component, int frames,
                                              std::function<void()> callback);
    // Runs `repeatAction` now and then every `delay` (> 0) seconds until stopped.
    static platform::RoutineHandle RepeatForever(platform::Component& component,
                                                 std::function<void()> repeatAction, float delay);
    // While `condition` holds, runs `repeatAction` and waits `delay` seconds (one frame when
    // `delay` is 0 or less); then runs `callback`. The first check happens inside this call.
    static platform::RoutineHandle RepeatUntil(platform::Component& component,
                                               std::function<bool()> condition,
                                               std::function<void()> repeatAction,
                                               std::function<void()> callback, float delay);
};

}  // namespace Vellum
