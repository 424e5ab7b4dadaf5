#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Easing.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace platform {

class TweenManager;

// One tween as a small value with an explicit state: what it changes, towards what, how
// far it has got. The manager owns the tracks; code outside holds weak TweenHandles. A
// sequence is a track whose children play one after another; a callback or a pause inside
// a sequence is a track too. Only the manager and the handles touch tracks.
class TweenTrack {
public:
    // What a track changes.
    enum class Kind : std::uint8_t {
        MoveLocal,
        Move,
        MoveLocalAxis,
        MoveAxis,
        Scale,
        RotateLocal,
        Rotate,
        FadeGroupAlpha,
        ImageAlpha,
        ImageFill,
        AnchorMin,
        AnchorMax,
        AnchoredPosition,
        Sequence,
        Callback,
        Interval,
    };
    // Waiting: not started yet (or in its delay); Playing: start value read, changing;
    // Ended: finished, stopped or lost its target — it never changes anything again.
    enum class Phase : std::uint8_t { Waiting, Playing, Ended };
    // What a tick did.
    enum class Outcome : std::uint8_t { Running, Finished, Stopped };

    TweenTrack(TweenManager& manager, Kind kind, float duration)
        : manager_(&manager), kind_(kind), duration_(duration < 0 ? 0 : duration) {}

    // Targets: a scene object for moves, scales and turns, a component for the others.
    template <typename T>
    void setTarget(T& target) {
        target_ = &target;
        life_ = target.lifeToken();
        hasTarget_ = true;
    }
    void setEnd(Vec3 end) { end_ = end; }
    void setAxis(int axis) { axis_ = static_cast<std::uint8_t>(axis); }

    // Plays the track on by `dt` seconds. On Finished, `leftover` is the part of `dt` after
    // the end (a sequence hands it to its next child). Ends quietly, without callbacks, when
    // the target has gone.
    Outcome tick(double dt, double& leftover);
    // Jumps to the end value and runs the completion callback (for a sequence: completes
    // every child still to come, in order). Quiet when the target has gone.
    void completeNow();
    // Ends without completing: values stay where they are, no callbacks.
    void halt();
    // Whether the target (if any) still exists.
    bool targetAlive() const { return !hasTarget_ || !life_.expired(); }

    // Appends a child to a sequence; false when `child` cannot join (already started, in a
    // sequence, or this very track).
    bool append(const std::shared_ptr<TweenTrack>& child);

    TweenManager& manager() const { return *manager_; }
    Kind kind() const { return kind_; }
    Phase phase() const { return phase_; }
    bool ended() const { return phase_ == Phase::Ended; }

    // Settings, made through a TweenHandle right after creation.
    EasingCurve ease = Ease::Default;
    float delay = 0;
    bool yoyo = false;
    // Advanced only by TweenManager::advanceManual.
    bool manual = false;
    // Follows real time rather than scaled time.
    bool realTime = false;
    // Owned by a sequence rather than by the manager's list.
    bool nested = false;
    std::function<void()> onStart;
    std::function<void()> onComplete;

private:
    Outcome tickSequence(double dt, double& leftover);
    // Reads the start value from the target.
    void begin();
    // Sets the target to the value at `share` of the way (eased already).
    void apply(float share);
    // Sets the target to the exact end value.
    void applyEnd();
    // Writes a value (a position, a scale, an alpha in x, a 2D anchor in x and y).
    void put(Vec3 value);
    // Runs a callback once; it may end or restart other tracks, even this one.
    static void fire(std::function<void()>& callback);

    TweenManager* manager_;
    Kind kind_;
    Phase phase_ = Phase::Waiting;
    std::uint8_t axis_ = 0;
    bool hasTarget_ = false;
    // Guards against a callback making the manager tick this track while it ticks.
    bool ticking_ = false;
    float duration_;
    // Seconds of delay left, then seconds played.
    double waited_ = 0;
    double played_ = 0;
    void* target_ = nullptr;
    std::weak_ptr<LifeToken> life_;
    Vec3 start_;
    Vec3 end_;
    // Turns go from start_ by this much (the shortest way on each axis).
    Vec3 turn_;
    std::vector<std::shared_ptr<TweenTrack>> children_;
    std::size_t next_ = 0;
};

}  // namespace platform
