#pragma once

#include <functional>
#include <memory>

#include "platform/core/Easing.h"

namespace platform {

class TweenTrack;

// A weak reference to a tween, returned when it is made and used to set it up right away
// (the setters return the handle, so they chain) or to stop it later. It never keeps the
// tween alive: once the tween has ended every call is a harmless no-op.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<TweenTrack> track) : track_(std::move(track)) {}

    // The easing curve (Ease::Default unless set).
    TweenHandle ease(EasingCurve curve) const;
    // Seconds to wait before starting; the start value is read when the wait is over.
    TweenHandle delay(float seconds) const;
    // Runs once when the tween starts, after the start value is read and before the first
    // change.
    TweenHandle whenStarted(std::function<void()> callback) const;
    // Runs once when the tween reaches its end (or is stopped with completion). Not run
    // when it is stopped otherwise or its target is destroyed.
    TweenHandle whenCompleted(std::function<void()> callback) const;
    // Goes there and back again for ever: never completes on its own. Not for sequences.
    TweenHandle loopsYoyo() const;
    // Leaves the tween to TweenManager::advanceManual; the frame loop does not advance it.
    TweenHandle manual() const;
    // Follows real time, ignoring the clock's time scale.
    TweenHandle inRealTime() const;

    // Stops the tween where it is; with `complete`, jumps to the end value first and runs
    // the completion callback (a sequence completes everything still to come, in order).
    void stop(bool complete = false) const;
    // Not ended yet (waiting, in its delay or playing) and its target still exists.
    bool isAlive() const;
    // Started: past its delay, start value read.
    bool isPlaying() const;

    // The tween itself, for the tween code; empty once it has ended and gone.
    std::shared_ptr<TweenTrack> track() const { return track_.lock(); }

private:
    std::weak_ptr<TweenTrack> track_;
};

}  // namespace platform
