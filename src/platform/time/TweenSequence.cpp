/*
 * Hands child tracks to the track behind the handle, doing nothing when there is none, and returns
 * a copy of the handle so calls chain.
 */
#include "platform/time/TweenSequence.h"

#include "platform/time/TweenTrack.h"

namespace platform {

TweenSequence TweenSequence::append(const TweenHandle& tween) const {
    if (auto t = track()) t->append(tween.track());
    return *this;
}

TweenSequence TweenSequence::appendCallback(std::function<void()> callback) const {
    if (auto t = track()) {
        // Lasting no time, it passes all the time left to the next child.
        auto step = std::make_shared<TweenTrack>(t->manager(), TweenTrack::Kind::Callback, 0.0f);
        step->onComplete = std::move(callback);
        t->append(step);
    }
    return *this;
}

TweenSequence TweenSequence::appendInterval(float seconds) const {
    if (auto t = track())
        t->append(std::make_shared<TweenTrack>(t->manager(), TweenTrack::Kind::Interval, seconds));
    return *this;
}

}  // namespace platform
