#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "platform/core/Handle.h"

namespace platform {

class Component;
class FrameClock;
class RoutineScheduler;
struct RoutinePromise;

// What a timed routine waits for between two of its steps.
enum class RoutineWaitKind { None, ScaledSeconds, RealSeconds, NextFrame, EndOfFrame };

// The one thing a timed routine may co_await: built by waitSeconds, waitRealSeconds,
// nextFrame and endOfFrame. Awaiting anything else does not compile, so a routine can never
// suspend on something the scheduler would not know how to resume.
struct RoutineWait {
    RoutineWaitKind kind = RoutineWaitKind::NextFrame;
    float seconds = 0;

    bool await_ready() const noexcept { return false; }
    // Defined below, once the promise type is complete.
    void await_suspend(std::coroutine_handle<RoutinePromise> frame) const noexcept;
    void await_resume() const noexcept {}
};

// Waits `seconds` of scaled game time (follows the clock's time scale).
inline RoutineWait waitSeconds(float seconds) {
    return {RoutineWaitKind::ScaledSeconds, seconds};
}
// Waits `seconds` of real time (ignores the time scale).
inline RoutineWait waitRealSeconds(float seconds) {
    return {RoutineWaitKind::RealSeconds, seconds};
}
// Waits until the next frame's routine pass.
inline RoutineWait nextFrame() {
    return {RoutineWaitKind::NextFrame, 0};
}
// Waits until the end of the current frame (after tweens advance); outside a frame, the end
// of the next one.
inline RoutineWait endOfFrame() {
    return {RoutineWaitKind::EndOfFrame, 0};
}

// The coroutine bookkeeping of a timed routine; lives in the routine's coroutine frame.
struct RoutinePromise {
    RoutineWaitKind waitKind = RoutineWaitKind::None;
    // Clock reading (scaled or real seconds) from which a time wait is over.
    double waitUntil = 0;
    // Frame count at the moment a next-frame wait began.
    std::int64_t waitFrame = 0;
    // Set by the scheduler before the first step; waits read the time from it.
    const FrameClock* clock = nullptr;
    std::exception_ptr failure;

    class Routine get_return_object() noexcept;
    // Nothing runs until the host starts the routine, which then runs the first step itself.
    std::suspend_always initial_suspend() const noexcept { return {}; }
    // Stays suspended at the end so the scheduler sees it finished and frees the frame.
    std::suspend_always final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() noexcept { failure = std::current_exception(); }
    RoutineWait await_transform(RoutineWait wait) const noexcept { return wait; }

    void beginWait(RoutineWait wait) noexcept;
};

// A timed routine: a coroutine that runs across frames, waiting between steps. Write one as
// a function returning Routine that co_awaits waitSeconds / waitRealSeconds / nextFrame /
// endOfFrame, and hand it to Component::startRoutine. Take arguments by value: a routine
// outlives the call that made it (a capturing lambda's captures do not live in the frame).
class Routine {
public:
    using promise_type = RoutinePromise;

    Routine(Routine&& other) noexcept : frame_(other.frame_) { other.frame_ = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    // A routine never started is simply freed.
    ~Routine();

private:
    friend struct RoutinePromise;
    friend class RoutineScheduler;
    explicit Routine(std::coroutine_handle<RoutinePromise> frame) : frame_(frame) {}
    std::coroutine_handle<RoutinePromise> release() noexcept {
        auto f = frame_;
        frame_ = nullptr;
        return f;
    }

    std::coroutine_handle<RoutinePromise> frame_;
};

// Names a started routine so its host (or anyone) can stop it early or ask whether it still
// runs. Never dangles: after the routine ends, or the world goes, it simply reads as ended.
class RoutineHandle {
public:
    RoutineHandle() = default;

    // True from the start until the routine finishes, fails, or is stopped.
    bool isRunning() const;
    // Ends the routine silently; nothing after its current wait runs. No effect once ended.
    void stop() const;

private:
    friend class Component;
    friend class RoutineScheduler;
    RoutineHandle(RoutineScheduler* scheduler, const std::shared_ptr<LifeToken>& alive,
                  std::uint64_t id)
        : scheduler_(scheduler), alive_(alive), id_(id) {}
    RoutineScheduler* live() const { return alive_.expired() ? nullptr : scheduler_; }

    RoutineScheduler* scheduler_ = nullptr;
    std::weak_ptr<LifeToken> alive_;
    std::uint64_t id_ = 0;
};

// The world's timed routines, resumed at two points of every frame (see World::step):
//  - resumeTimed, after the everyFrame pass: next-frame waits begun in an earlier frame, and
//    time waits whose time has come (a wait of 0 or less is over the first time it is looked
//    at);
//  - resumeEndOfFrame, after tweens advance: end-of-frame waits.
// Within a pass routines resume in the order they were started. A pass only looks at the
// routines that were waiting when it began: one started, or one that begins a new wait,
// during the pass waits for a later pass (an end-of-frame wait begun in the timed pass still
// resumes at this frame's end). A routine belongs to its host component and ends silently
// (its frame destroyed) when the host goes or the host's object is deactivated; it is never
// resumed after its host is gone. An exception escaping a routine is logged as an error and
// ends that routine only.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Runs the routine's first step now (up to its first wait) and keeps it if it waits.
    // A host whose object is inactive, or that is being destroyed, starts nothing (a warning
    // is logged) and the handle reads as ended.
    RoutineHandle start(Component& host, Routine routine);

    void resumeTimed(const FrameClock& clock);
    void resumeEndOfFrame();
    // Ends every routine of `host`.
    void stopHost(const Component* host);
    // Ends one routine; with `onlyHost` set, only if that component hosts it.
    void stop(std::uint64_t id, const Component* onlyHost = nullptr);
    bool isRunning(std::uint64_t id) const;
    // Routines that have not ended.
    std::size_t runningCount() const;

private:
    struct Entry {
        std::coroutine_handle<RoutinePromise> frame;  // null once ended
        Handle<Component> host;
        std::uint64_t id = 0;
        bool stepping = false;   // its step is on the stack right now
        bool stopAsked = false;  // stopped while stepping: ended when the step suspends
    };

    Entry* find(std::uint64_t id);
    const Entry* find(std::uint64_t id) const;
    // Runs one step of the routine with this id and ends it if it finished, failed or was
    // stopped meanwhile.
    void runStep(std::uint64_t id);
    void end(Entry& entry);
    void compact();

    // Ordered by id (start order); ended entries stay until a pass is over so that indices
    // stay valid while steps start and stop routines.
    std::vector<Entry> entries_;
    std::uint64_t nextId_ = 1;
    std::size_t ended_ = 0;
    int busy_ = 0;
    std::shared_ptr<LifeToken> token_ = std::make_shared<LifeToken>();
};

inline void RoutineWait::await_suspend(std::coroutine_handle<RoutinePromise> frame) const noexcept {
    frame.promise().beginWait(*this);
}

inline Routine RoutinePromise::get_return_object() noexcept {
    return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this));
}

}  // namespace platform
