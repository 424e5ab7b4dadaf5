/*
 * Makes tweens, advances them and drops the ended ones. A new track waits in incoming_ until an
 * outermost run moves it to tracks_, which that run then walks. Callbacks may call back into the
 * manager, so depth_ counts the runs and completing stops in progress, and both lists are emptied
 * or swept only while it is 0. Otherwise tracks merely change state, and a later sweep releases
 * them.
 */
#include "platform/time/TweenManager.h"

#include <algorithm>

#include "platform/objects/SceneObject.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"

namespace platform {

using Kind = TweenTrack::Kind;

namespace {
Vec3 flat(Vec2 v) {
    return {v.x, v.y, 0};
}
}  // namespace

TweenManager::TweenManager() = default;

TweenManager::~TweenManager() {
    // Handles may outlive the manager; they must find their tracks ended, not half alive.
    for (const auto& t : tracks_) t->halt();
    for (const auto& t : incoming_) t->halt();
}

// Every end value travels as a Vec3, and single numbers sit in x: a fade to 0.5 arrives as {0.5,
// 0, 0}.
template <typename T>
TweenHandle TweenManager::make(Kind kind, T& target, Vec3 end, float seconds) {
    auto track = std::make_shared<TweenTrack>(*this, kind, seconds);
    track->setTarget(target);
    track->setEnd(end);
    return keep(std::move(track));
}

// The handle is made before the move, which leaves `track` empty. It is only a weak reference, so
// incoming_ becomes the owner. As nothing advances before the next outermost run, the caller has
// time to chain setters.
TweenHandle TweenManager::keep(std::shared_ptr<TweenTrack> track) {
    TweenHandle handle{track};
    incoming_.push_back(std::move(track));
    return handle;
}

TweenHandle TweenManager::moveLocal(SceneObject& target, Vec3 to, float seconds) {
    return make(Kind::MoveLocal, target, to, seconds);
}

TweenHandle TweenManager::move(SceneObject& target, Vec3 to, float seconds) {
    return make(Kind::Move, target, to, seconds);
}

TweenHandle TweenManager::moveLocalAxis(SceneObject& target, Axis axis, float to, float seconds) {
    TweenHandle h = make(Kind::MoveLocalAxis, target, {to, 0, 0}, seconds);
    // The track cannot be gone yet, since incoming_ holds it, so the result of track() needs no
    // check.
    h.track()->setAxis(static_cast<int>(axis));
    return h;
}

TweenHandle TweenManager::moveAxis(SceneObject& target, Axis axis, float to, float seconds) {
    TweenHandle h = make(Kind::MoveAxis, target, {to, 0, 0}, seconds);
    h.track()->setAxis(static_cast<int>(axis));
    return h;
}

TweenHandle TweenManager::scale(SceneObject& target, Vec3 to, float seconds) {
    return make(Kind::Scale, target, to, seconds);
}

TweenHandle TweenManager::scale(SceneObject& target, float to, float seconds) {
    return make(Kind::Scale, target, {to, to, to}, seconds);
}

TweenHandle TweenManager::rotateLocal(SceneObject& target, Vec3 degrees, float seconds) {
    return make(Kind::RotateLocal, target, degrees, seconds);
}

TweenHandle TweenManager::rotate(SceneObject& target, Vec3 degrees, float seconds) {
    return make(Kind::Rotate, target, degrees, seconds);
}

TweenHandle TweenManager::fade(FadeGroup& target, float alpha, float seconds) {
    return make(Kind::FadeGroupAlpha, target, {alpha, 0, 0}, seconds);
}

TweenHandle TweenManager::fade(UiImage& target, float alpha, float seconds) {
    return make(Kind::ImageAlpha, target, {alpha, 0, 0}, seconds);
}

TweenHandle TweenManager::fill(UiImage& target, float amount, float seconds) {
    return make(Kind::ImageFill, target, {amount, 0, 0}, seconds);
}

TweenHandle TweenManager::moveAnchorMin(UiRect& target, Vec2 to, float seconds) {
    return make(Kind::AnchorMin, target, flat(to), seconds);
}

TweenHandle TweenManager::moveAnchorMax(UiRect& target, Vec2 to, float seconds) {
    return make(Kind::AnchorMax, target, flat(to), seconds);
}

TweenHandle TweenManager::moveAnchoredPosition(UiRect& target, Vec2 to, float seconds) {
    return make(Kind::AnchoredPosition, target, flat(to), seconds);
}

// Starts with a length of 0 and no target, and queues like any other tween.
TweenSequence TweenManager::sequence() {
    return TweenSequence{keep(std::make_shared<TweenTrack>(*this, Kind::Sequence, 0.0f)).track()};
}

void TweenManager::advance(float scaledDelta, float realDelta) {
    run(false, scaledDelta, realDelta);
}

void TweenManager::advanceManual(float delta) {
    // Both deltas are the same, so inRealTime() makes no difference to a manual tween.
    run(true, delta, delta);
}

void TweenManager::run(bool manual, float scaledDelta, float realDelta) {
    // New tweens join, unless this advance is nested in another one's callback
    // (the outer one is walking tracks_).
    if (depth_ == 0 && !incoming_.empty()) {
        for (auto& t : incoming_) {
            // A track that ended or became nested before its first run does not join; the clear
            // below lets go of it.
            if (!t->nested && !t->ended()) tracks_.push_back(std::move(t));
        }
        incoming_.clear();
    }

    // Advance. Callbacks only append to incoming_ and flip states, so tracks_
    // holds still (and keeps every track alive) while it is walked.
    ++depth_;
    bool finished = false;
    const std::size_t count = tracks_.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenTrack& t = *tracks_[i];
        // Checked before the manual filter, so either kind of run notices ended tracks of both
        // kinds and sweeps them.
        if (t.ended() || t.nested) {
            finished = true;
            continue;
        }
        if (t.manual != manual) continue;
        // tick needs somewhere to put this; at the top level nothing uses it.
        double leftover = 0;
        t.tick(t.realTime ? realDelta : scaledDelta, leftover);
        if (t.ended()) finished = true;
    }
    --depth_;

    // Ended ones go, which makes their handles read as gone.
    if (depth_ == 0 && finished) {
        std::erase_if(tracks_,
                      [](const std::shared_ptr<TweenTrack>& t) { return t->ended() || t->nested; });
    }
}

// Called from a callback, this only halts the tracks; the lists keep them until a later sweep.
void TweenManager::stopAll() {
    for (const auto& t : tracks_) t->halt();
    for (const auto& t : incoming_) t->halt();
    if (depth_ == 0) {
        // Moved out first: releasing the callbacks may run destructors that make tweens.
        auto gone = std::move(tracks_);
        auto alsoGone = std::move(incoming_);
        tracks_.clear();
        incoming_.clear();
    }
}

void TweenManager::stop(const TweenHandle& tween, bool complete) {
    auto t = tween.track();
    if (!t || t->ended()) return;
    if (!complete) {
        // The halted track stays listed until the next outermost run, but its handle already reads
        // as not alive.
        t->halt();
        return;
    }
    // The completion callback may stopAll; the lists must hold still meanwhile.
    ++depth_;
    // The local `t` keeps the track alive until its completion has returned.
    t->completeNow();
    --depth_;
}

std::size_t TweenManager::count() const {
    auto live = [](const std::shared_ptr<TweenTrack>& t) {
        return !t->ended() && !t->nested && t->targetAlive();
    };
    // Waiting tweens count too, so a new one shows up before its first run.
    return static_cast<std::size_t>(std::count_if(tracks_.begin(), tracks_.end(), live) +
                                    std::count_if(incoming_.begin(), incoming_.end(), live));
}

}  // namespace platform
