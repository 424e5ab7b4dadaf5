#pragma once

#include <functional>

#include "platform/time/TweenHandle.h"

namespace platform {

// A handle to a sequence: tweens, callbacks and pauses played one after another, each
// tween reading its start value when its turn comes. Time left over when one ends goes
// to the next, so a sequence lasts exactly the sum of its parts. The sequence is a tween
// itself (delay, callbacks, manual, real time, stop); inside it the sequence's clock
// drives every part, whatever their own manual or real-time settings (an endless loop
// holds it for ever). When the target of one of its tweens is destroyed the whole
// sequence ends quietly, callbacks still to come included.
class TweenSequence : public TweenHandle {
public:
    TweenSequence() = default;
    explicit TweenSequence(std::weak_ptr<TweenTrack> track) : TweenHandle(std::move(track)) {}

    // Appends a tween made just before (one that has not started and is in no other
    // sequence; others are left alone).
    TweenSequence append(const TweenHandle& tween) const;
    // Appends a callback, run when the sequence gets to it.
    TweenSequence appendCallback(std::function<void()> callback) const;
    // Appends a pause.
    TweenSequence appendInterval(float seconds) const;
};

}  // namespace platform
