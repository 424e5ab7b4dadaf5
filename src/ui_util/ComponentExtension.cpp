/*
 * Turns delays and polling into coroutines that a component runs. Each public method tests its
 * arguments in plain code, then moves the callables into a coroutine of the unnamed namespace and
 * passes that to the host's startRoutine, so a bad argument throws at the caller and not inside a
 * running routine. The coroutines take their parameters by value because their frames outlive the
 * call that made them. They share no state with one another.
 */
#include "ui_util/ComponentExtension.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "platform/objects/SceneObject.h"

namespace Vellum {

namespace {

using platform::Routine;

// `literal` starts with a colon and a space because it is joined straight onto the object's name.
// `ok` is the condition that must hold, such as time > 0, which a NaN fails too.
void check(bool ok, const platform::Component& host, const char* literal) {
    if (!ok) throw std::out_of_range(host.object().name() + literal);
}

void requireCondition(const std::function<bool()>& condition, const platform::Component& host) {
    if (!condition)
        throw std::invalid_argument(host.object().name() + ": Condition argument is required");
}

Routine delayThenRun(float time, std::function<void()> callback) {
    co_await platform::waitSeconds(time);
    if (callback) callback();
}

// The condition means "keep waiting". It is only polled, so the callback can lag by about one
// delay: with delay 0.5, a condition that turns false at 1.2 s is noticed at the check near 1.5 s.
Routine waitWhileTrue(std::function<bool()> condition, std::function<void()> callback,
                      float delay) {
    while (condition()) co_await platform::waitSeconds(delay);
    if (callback) callback();
}

Routine countFrames(int frames, std::function<void()> callback) {
    // With frames = 3 this suspends three times, and the callback runs on the third resume.
    for (int counter = 0; counter < frames; ++counter) co_await platform::nextFrame();
    if (callback) callback();
}

Routine repeatWhileTrue(std::function<bool()> condition, std::function<void()> repeatAction,
                        std::function<void()> callback, float delay) {
    while (condition()) {
        if (repeatAction) repeatAction();
        // Both branches suspend; without that, a condition that stays true would never let this
        // loop yield. This branch is also why RepeatUntil accepts a delay of 0 or less.
        if (delay > 0) {
            co_await platform::waitSeconds(delay);
        } else {
            co_await platform::nextFrame();
        }
    }
    if (callback) callback();
}

Routine repeatAlways(std::function<void()> repeatAction, float delay) {
    for (;;) {
        if (repeatAction) repeatAction();
        co_await platform::waitSeconds(delay);
    }
}

}  // namespace

platform::RoutineHandle ComponentExtension::Delay(platform::Component& component, float time,
                                                  std::function<void()> callback) {
    check(time > 0, component, ": Time argument must be greater than 0");
    return component.startRoutine(delayThenRun(time, std::move(callback)));
}

platform::RoutineHandle ComponentExtension::WaitUntil(platform::Component& component,
                                                      std::function<bool()> condition,
                                                      std::function<void()> callback, float delay) {
    check(delay > 0, component, ": Delay argument must be greater than 0");
    requireCondition(condition, component);
    return component.startRoutine(waitWhileTrue(std::move(condition), std::move(callback), delay));
}

platform::RoutineHandle ComponentExtension::WaitFrames(platform::Component& component, int frames,
                                                       std::function<void()> callback) {
    check(frames > 0, component, ": Frames argument must be greater than 0");
    return component.startRoutine(countFrames(frames, std::move(callback)));
}

platform::RoutineHandle ComponentExtension::RepeatForever(platform::Component& component,
                                                          std::function<void()> repeatAction,
                                                          float delay) {
    check(delay > 0, component, ": Delay argument must be greater than 0");
    return component.startRoutine(repeatAlways(std::move(repeatAction), delay));
}

platform::RoutineHandle ComponentExtension::RepeatUntil(platform::Component& component,
                                                        std::function<bool()> condition,
                                                        std::function<void()> repeatAction,
                                                        std::function<void()> callback,
                                                        float delay) {
    requireCondition(condition, component);
    return component.startRoutine(
        repeatWhileTrue(std::move(condition), std::move(repeatAction), std::move(callback), delay));
}

}  // namespace Vellum
