#pragma once

#include "platform/objects/Component.h"
#include "platform/time/TweenHandle.h"

// Makes the turn marker it sits on bob up and down, starting shortly after the scene
// starts: for kBobSeconds whenever the marker comes to a side's header (a new turn) or the
// game goes on after a pause, then it rests where it stands between bobs. It rests too while
// the game is paused (a page or the settings over it) or over. A marker bobbing for ever
// would have the whole screen drawn anew every frame while the person thinks (most of a
// core, a phone's battery) for a cue its first bobs give.
class Turn : public platform::Component {
public:
    // Seconds before the bobbing starts, and for each way up or down.
    static constexpr float kStartDelay = 0.1f;
    static constexpr float kHalfPeriod = 0.25f;
    // How long the marker bobs at a new turn: six ways, ending where it rests.
    static constexpr float kBobSeconds = 12 * kHalfPeriod;
    // How far the marker rises, in world units of the main camera.
    static constexpr float kRise = 0.05f;

    // How far the marker rises in its own (canvas) units: kRise seen through the main
    // camera and the canvas, or kRise itself without them.
    float riseInLocalUnits() const;
    // Whether the marker is bobbing now.
    bool bobbing() const { return bob_.isAlive(); }

protected:
    void beforeFirstFrame() override;
    void everyFrame() override;

private:
    // Whether the game goes on (without a session manager, always).
    static bool gameGoesOn();
    // Starts or ends the bobbing as the turn and the game have it.
    void update();
    void startBobbing();
    void rest();

    // The start delay is over.
    bool ready_ = false;
    platform::TweenHandle bob_;
    // The marker's height between bobs, from the moment it first bobbed.
    float restY_ = 0;
    bool restKnown_ = false;
    // Where the marker stood and whether the game went on at the last look, and the
    // scaled time until which it bobs.
    float lastX_ = 0;
    bool wentOn_ = false;
    bool looked_ = false;
    double bobUntil_ = 0;
};
