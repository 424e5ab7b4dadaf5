/*
 * Each call locks the weak reference, then reads or writes the fields of the track behind it. The
 * setters ask only that the track still exists and return a copy of the handle, while stopping
 * goes through the manager that owns the track.
 */
#include "platform/time/TweenHandle.h"

#include "platform/time/TweenManager.h"
#include "platform/time/TweenTrack.h"

namespace platform {

TweenHandle TweenHandle::ease(EasingCurve curve) const {
    // A null curve falls back to the default, so a null is never stored here.
    if (auto t = track()) t->ease = curve != nullptr ? curve : Ease::Default;
    return *this;
}

TweenHandle TweenHandle::delay(float seconds) const {
    if (auto t = track()) t->delay = seconds < 0 ? 0 : seconds;
    return *this;
}

TweenHandle TweenHandle::whenStarted(std::function<void()> callback) const {
    if (auto t = track()) t->onStart = std::move(callback);
    return *this;
}

TweenHandle TweenHandle::whenCompleted(std::function<void()> callback) const {
    if (auto t = track()) t->onComplete = std::move(callback);
    return *this;
}

TweenHandle TweenHandle::loopsYoyo() const {
    // A sequence ignores this silently, and the chain goes on.
    if (auto t = track(); t && t->kind() != TweenTrack::Kind::Sequence) t->yoyo = true;
    return *this;
}

TweenHandle TweenHandle::manual() const {
    if (auto t = track()) t->manual = true;
    return *this;
}

TweenHandle TweenHandle::inRealTime() const {
    if (auto t = track()) t->realTime = true;
    return *this;
}

void TweenHandle::stop(bool complete) const {
    // An ended track may have outlived its manager (a caller kept track()): leave it be.
    if (auto t = track(); t && !t->ended()) t->manager().stop(*this, complete);
}

bool TweenHandle::isAlive() const {
    auto t = track();
    // A destroyed target reads as dead at once, even while the track itself has not ended.
    return t && !t->ended() && t->targetAlive();
}

bool TweenHandle::isPlaying() const {
    auto t = track();
    return t && t->phase() == TweenTrack::Phase::Playing && t->targetAlive();
}

}  // namespace platform
