#include "platform/time/TweenTrack.h"

#include <algorithm>
#include <cmath>

#include "platform/objects/SceneObject.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"

namespace platform {

namespace {

// Frame times are floats; ten frames of 0.1 s add up to a hair under 1 s. A track this
// close to its end counts as there, so a tween lasts exactly the frames one expects.
constexpr double kEndSlack = 1e-5;

float& along(Vec3& v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

// The turn from one angle to another the short way round, in (-180, 180].
float shortestTurn(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r > 180.0f) r -= 360.0f;
    if (r <= -180.0f) r += 360.0f;
    return r;
}

Vec3 flat(Vec2 v) {
    return {v.x, v.y, 0};
}

// Clears `ticking` however the tick ends.
struct TickGuard {
    bool& flag;
    explicit TickGuard(bool& f) : flag(f) { flag = true; }
    ~TickGuard() { flag = false; }
    TickGuard(const TickGuard&) = delete;
    TickGuard& operator=(const TickGuard&) = delete;
};

}  // namespace

void TweenTrack::fire(std::function<void()>& callback) {
    // Taken out first: it runs once, and whatever it does to this track cannot touch the
    // function while it runs.
    std::function<void()> run = std::move(callback);
    callback = nullptr;
    if (run) run();
}

bool TweenTrack::append(const std::shared_ptr<TweenTrack>& child) {
    if (kind_ != Kind::Sequence || !child || child.get() == this || child->nested ||
        child->phase_ != Phase::Waiting || child->waited_ > 0 || ended())
        return false;
    child->nested = true;
    children_.push_back(child);
    return true;
}

TweenTrack::Outcome TweenTrack::tick(double dt, double& leftover) {
    leftover = 0;
    if (phase_ == Phase::Ended) return Outcome::Stopped;
    if (ticking_) return Outcome::Running;
    if (!targetAlive()) {
        halt();
        return Outcome::Stopped;
    }
    TickGuard guard(ticking_);

    // The delay, then the start: the start value is read now, not at creation.
    if (phase_ == Phase::Waiting) {
        waited_ += dt;
        if (waited_ + kEndSlack < delay) return Outcome::Running;
        dt = std::max(0.0, waited_ - delay);
        begin();
        phase_ = Phase::Playing;
        fire(onStart);
        if (phase_ == Phase::Ended) return Outcome::Stopped;
        if (!targetAlive()) {
            halt();
            return Outcome::Stopped;
        }
    }
    if (kind_ == Kind::Sequence) return tickSequence(dt, leftover);

    // Play on; the last frame lands exactly on the end value.
    played_ += dt;
    if (duration_ <= 0 || (!yoyo && played_ + kEndSlack >= duration_)) {
        leftover = std::max(0.0, played_ - duration_);
        applyEnd();
        phase_ = Phase::Ended;
        fire(onComplete);
        return Outcome::Finished;
    }
    double share = played_ / duration_;
    if (yoyo) {
        // There and back again: the way back retraces the way there.
        share = std::fmod(played_, 2.0 * duration_) / duration_;
        if (share > 1) share = 2 - share;
    }
    apply(ease(static_cast<float>(share)));
    return Outcome::Running;
}

TweenTrack::Outcome TweenTrack::tickSequence(double dt, double& leftover) {
    double remaining = dt;
    // By index: a callback may append to this very sequence.
    while (next_ < children_.size()) {
        const std::shared_ptr<TweenTrack> child = children_[next_];
        double rest = 0;
        const Outcome outcome = child->tick(remaining, rest);
        if (phase_ == Phase::Ended) return Outcome::Stopped;
        if (outcome == Outcome::Running) return Outcome::Running;
        if (outcome == Outcome::Stopped && !child->targetAlive()) {
            // What comes after a vanished target (usually callbacks about that object) must
            // not run: the whole sequence goes quietly.
            halt();
            return Outcome::Stopped;
        }
        ++next_;
        if (outcome == Outcome::Finished) remaining = rest;
    }
    leftover = remaining;
    phase_ = Phase::Ended;
    fire(onComplete);
    return Outcome::Finished;
}

void TweenTrack::completeNow() {
    if (phase_ == Phase::Ended) return;
    if (kind_ == Kind::Sequence) {
        phase_ = Phase::Playing;
        while (next_ < children_.size()) {
            const std::shared_ptr<TweenTrack> child = children_[next_++];
            child->completeNow();
            if (phase_ == Phase::Ended) return;  // a callback stopped the sequence
        }
    } else {
        if (!targetAlive()) {
            halt();
            return;
        }
        applyEnd();
    }
    phase_ = Phase::Ended;
    fire(onComplete);
}

void TweenTrack::halt() {
    phase_ = Phase::Ended;
    for (const auto& child : children_) child->halt();
}

void TweenTrack::begin() {
    auto* object = static_cast<SceneObject*>(target_);
    switch (kind_) {
        case Kind::MoveLocal:
            start_ = object->transform().localPosition();
            break;
        case Kind::Move:
            start_ = object->transform().position();
            break;
        case Kind::MoveLocalAxis: {
            Vec3 p = object->transform().localPosition();
            start_.x = along(p, axis_);
            break;
        }
        case Kind::MoveAxis: {
            Vec3 p = object->transform().position();
            start_.x = along(p, axis_);
            break;
        }
        case Kind::Scale:
            start_ = object->transform().localScale();
            break;
        case Kind::RotateLocal:
        case Kind::Rotate:
            start_ = kind_ == Kind::RotateLocal ? object->transform().localEulerAngles()
                                                : object->transform().eulerAngles();
            turn_ = {shortestTurn(end_.x - start_.x), shortestTurn(end_.y - start_.y),
                     shortestTurn(end_.z - start_.z)};
            break;
        case Kind::FadeGroupAlpha:
            start_.x = static_cast<FadeGroup*>(target_)->alpha();
            break;
        case Kind::ImageAlpha:
            start_.x = static_cast<UiImage*>(target_)->alpha();
            break;
        case Kind::ImageFill:
            start_.x = static_cast<UiImage*>(target_)->fillAmount();
            break;
        case Kind::AnchorMin:
            start_ = flat(static_cast<UiRect*>(target_)->anchorMin());
            break;
        case Kind::AnchorMax:
            start_ = flat(static_cast<UiRect*>(target_)->anchorMax());
            break;
        case Kind::AnchoredPosition:
            start_ = flat(static_cast<UiRect*>(target_)->anchoredPosition());
            break;
        case Kind::Sequence:
        case Kind::Callback:
        case Kind::Interval:
            break;
    }
}

void TweenTrack::apply(float share) {
    if (kind_ == Kind::RotateLocal || kind_ == Kind::Rotate) {
        const Vec3 angles = start_ + turn_ * share;
        auto& t = static_cast<SceneObject*>(target_)->transform();
        if (kind_ == Kind::RotateLocal) {
            t.setLocalEulerAngles(angles);
        } else {
            t.setEulerAngles(angles);
        }
        return;
    }
    put(lerp(start_, end_, share));
}

void TweenTrack::applyEnd() {
    switch (kind_) {
        case Kind::RotateLocal:
            static_cast<SceneObject*>(target_)->transform().setLocalEulerAngles(end_);
            break;
        case Kind::Rotate:
            static_cast<SceneObject*>(target_)->transform().setEulerAngles(end_);
            break;
        default:
            // lerp(a, b, 1) can miss b by a rounding step; the end value is set as given.
            put(end_);
            break;
    }
}

void TweenTrack::put(Vec3 value) {
    auto* object = static_cast<SceneObject*>(target_);
    switch (kind_) {
        case Kind::MoveLocal:
            object->transform().setLocalPosition(value);
            break;
        case Kind::Move:
            object->transform().setPosition(value);
            break;
        case Kind::MoveLocalAxis: {
            // Only the one axis: the others may be moved by someone else meanwhile.
            Vec3 p = object->transform().localPosition();
            along(p, axis_) = value.x;
            object->transform().setLocalPosition(p);
            break;
        }
        case Kind::MoveAxis: {
            Vec3 p = object->transform().position();
            along(p, axis_) = value.x;
            object->transform().setPosition(p);
            break;
        }
        case Kind::Scale:
            object->transform().setLocalScale(value);
            break;
        case Kind::FadeGroupAlpha:
            static_cast<FadeGroup*>(target_)->setAlpha(value.x);
            break;
        case Kind::ImageAlpha:
            static_cast<UiImage*>(target_)->setAlpha(value.x);
            break;
        case Kind::ImageFill:
            static_cast<UiImage*>(target_)->setFillAmount(value.x);
            break;
        case Kind::AnchorMin:
            static_cast<UiRect*>(target_)->setAnchorMin(value.xy());
            break;
        case Kind::AnchorMax:
            static_cast<UiRect*>(target_)->setAnchorMax(value.xy());
            break;
        case Kind::AnchoredPosition:
            static_cast<UiRect*>(target_)->setAnchoredPosition(value.xy());
            break;
        case Kind::RotateLocal:
        case Kind::Rotate:
        case Kind::Sequence:
        case Kind::Callback:
        case Kind::Interval:
            break;
    }
}

}  // namespace platform
