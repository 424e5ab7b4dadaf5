/*
 * Hands the host a coroutine that owns the action by value, sleeps in real time and then calls it.
 */
#include "ui_util/WaitExtantion.h"

#include <stdexcept>
#include <utility>

#include "platform/objects/Routine.h"
#include "platform/objects/SceneObject.h"

namespace {

platform::Routine runAfterRealTime(float delay, std::function<void()> action) {
    co_await platform::waitRealSeconds(delay);
    action();
}

}  // namespace

void WaitExtantion::Wait(platform::Component& host, float delay, std::function<void()> action) {
    // Tested before the routine starts, because runAfterRealTime calls the action without a check.
    if (!action)
        throw std::invalid_argument(host.object().name() + ": Action argument is required");
    host.startRoutine(runAfterRealTime(delay, std::move(action)));
}
