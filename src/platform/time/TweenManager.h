#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/time/TweenHandle.h"
#include "platform/time/TweenSequence.h"
#include "platform/time/TweenTrack.h"

namespace platform {

class FadeGroup;
class SceneObject;
class UiImage;
class UiRect;

// Runs the world's tweens: values animated towards an end value over some seconds along an
// easing curve. Each maker below starts a tween on a target and returns its handle for
// setting it up; the tween reads its start value when it starts playing (at its first
// advance, after any delay, or when its turn in a sequence comes). Targets are held
// weakly: a tween whose target is destroyed ends quietly, without callbacks.
//
// The world advances the tweens once a frame after the timed routines, by the scaled
// frame time (real time for tweens made inRealTime); manual tweens only move when
// advanceManual is called. Tweens made while the tweens are being advanced (by a callback)
// first move in the next advance. Callbacks may make, stop or complete any tween, stopAll
// included, at any time.
class TweenManager {
public:
    // One axis of a position.
    enum class Axis { X, Y, Z };

    TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;
    ~TweenManager();

    // Moves the local position, the world position, or one axis of either (the other axes
    // stay free for others to change meanwhile).
    TweenHandle moveLocal(SceneObject& target, Vec3 to, float seconds);
    TweenHandle move(SceneObject& target, Vec3 to, float seconds);
    TweenHandle moveLocalAxis(SceneObject& target, Axis axis, float to, float seconds);
    TweenHandle moveAxis(SceneObject& target, Axis axis, float to, float seconds);
    // Scales the local scale to `to`, or to `to` on all three axes.
    TweenHandle scale(SceneObject& target, Vec3 to, float seconds);
    TweenHandle scale(SceneObject& target, float to, float seconds);
    // Turns the local or world rotation to the given Euler angles (degrees), each axis the
    // short way round from where it starts.
    TweenHandle rotateLocal(SceneObject& target, Vec3 degrees, float seconds);
    TweenHandle rotate(SceneObject& target, Vec3 degrees, float seconds);
    // Fades a fade group's or an image's alpha.
    TweenHandle fade(FadeGroup& target, float alpha, float seconds);
    TweenHandle fade(UiImage& target, float alpha, float seconds);
    // Fills an image to the given amount.
    TweenHandle fill(UiImage& target, float amount, float seconds);
    // Moves a user-interface rectangle's anchors or anchored position.
    TweenHandle moveAnchorMin(UiRect& target, Vec2 to, float seconds);
    TweenHandle moveAnchorMax(UiRect& target, Vec2 to, float seconds);
    TweenHandle moveAnchoredPosition(UiRect& target, Vec2 to, float seconds);
    // An empty sequence, to append tweens, callbacks and pauses to.
    TweenSequence sequence();

    // One frame: every tween not left to manual advancing moves on.
    void advance(float scaledDelta, float realDelta);
    // Moves the manual tweens on by `delta` seconds.
    void advanceManual(float delta);

    // Stops every tween, manual ones and sequences included, without completing them: the
    // values stay where they are and no callback runs.
    void stopAll();
    // Stops one tween (see TweenHandle::stop).
    void stop(const TweenHandle& tween, bool complete = false);

    // Tweens and sequences that have not ended (those inside sequences not counted).
    std::size_t count() const;

private:
    template <typename T>
    TweenHandle make(TweenTrack::Kind kind, T& target, Vec3 end, float seconds);
    TweenHandle keep(std::shared_ptr<TweenTrack> track);
    void run(bool manual, float scaledDelta, float realDelta);

    // Tweens the advances walk; only changed while no advance runs.
    std::vector<std::shared_ptr<TweenTrack>> tracks_;
    // Tweens made since the last advance began; they join tracks_ at the next one.
    std::vector<std::shared_ptr<TweenTrack>> incoming_;
    // How many advances (or completions) are under way, nested through callbacks.
    int depth_ = 0;
};

}  // namespace platform
