/*
 * Bobs the marker by checking, on each frame after the start delay, what changed since the last
 * look. A change moves the deadline bobUntil_ on, and update then starts or ends the tween to
 * match. The tween loops without an end of its own, so rest has to stop it.
 */
#include "session/Turn.h"

#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/time/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/view/Camera.h"
#include "session/GameManager.h"
#include "ui_util/WaitExtantion.h"

void Turn::beforeFirstFrame() {
    const platform::Handle<Turn> self(this);
    WaitExtantion::Wait(*this, kStartDelay, [self] {
        Turn* turn = self.get();
        if (turn == nullptr) return;
        turn->ready_ = true;
        turn->update();
    });
}

void Turn::everyFrame() {
    if (ready_) update();
}

bool Turn::gameGoesOn() {
    return GameManager::instnace == nullptr || GameManager::instnace->isPlaying;
}

void Turn::update() {
    const double now = world().clock().time();
    const bool goesOn = gameGoesOn();
    // Only x is compared: the bob itself moves y, which would count as a new turn on every frame.
    const float x = transform().position().x;
    // A new turn's header, or the game going on again: a few bobs draw the eye there.
    if (!looked_ || x != lastX_ || (goesOn && !wentOn_)) bobUntil_ = now + kBobSeconds;
    looked_ = true;
    lastX_ = x;
    wentOn_ = goesOn;
    // A change at 10.0 s gives a deadline of 13.0; another at 12.0 moves it to 15.0 while the same
    // tween runs on.
    const bool bob = goesOn && now < bobUntil_;
    if (bob && !bobbing()) startBobbing();
    if (!bob && bobbing()) rest();
}

void Turn::rest() {
    // Stopping can catch the marker halfway up, so its height is put back. Its x stays as it is.
    bob_.stop();
    platform::Vec3 at = transform().localPosition();
    at.y = restY_;
    transform().setLocalPosition(at);
}

// With 100 pixels per unit and a canvas scale of 2, the rise is 0.05 * 100 / 2 = 2.5 local units.
float Turn::riseInLocalUnits() const {
    const platform::Camera* camera = platform::Camera::main(world());
    const auto* canvas = world().findComponent<platform::Canvas>();
    if (camera == nullptr || canvas == nullptr || canvas->scaleFactor() <= 0) return kRise;
    return kRise * camera->pixelsPerUnit() / canvas->scaleFactor();
}

void Turn::startBobbing() {
    // Always from where it rests, so that bobs begun and ended at any moment never drift.
    if (!restKnown_) {
        restY_ = transform().localPosition().y;
        restKnown_ = true;
    }
    platform::Vec3 at = transform().localPosition();
    at.y = restY_;
    transform().setLocalPosition(at);
    bob_ = world()
               .tweens()
               .moveLocalAxis(object(), platform::TweenManager::Axis::Y,
                              restY_ + riseInLocalUnits(), kHalfPeriod)
               .loopsYoyo();
}
