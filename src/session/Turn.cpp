/*
 * Moves its object up and down in an endless tween after a short delay. The height is worked out
 * once, when the movement starts, so a later change of camera or canvas does not alter it.
 */
#include "session/Turn.h"

#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/SceneObject.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "ui_util/WaitExtantion.h"

void Turn::beforeFirstFrame() {
    const platform::Handle<Turn> self(this);
    WaitExtantion::Wait(*this, kStartDelay, [self] {
        if (Turn* turn = self.get()) turn->startBobbing();
    });
}

float Turn::riseInLocalUnits() const {
    const platform::Camera* camera = platform::Camera::main(world());
    const auto* canvas = world().findComponent<platform::Canvas>();
    if (camera == nullptr || canvas == nullptr || canvas->scaleFactor() <= 0) return kRise;
    // World units become pixels and then canvas units: at 100 pixels per unit and a scale factor
    // of 2, the rise is 0.05 * 100 / 2 = 2.5.
    return kRise * camera->pixelsPerUnit() / canvas->scaleFactor();
}

void Turn::startBobbing() {
    const float top = transform().localPosition().y + riseInLocalUnits();
    world()
        .tweens()
        .moveLocalAxis(object(), platform::TweenManager::Axis::Y, top, kHalfPeriod)
        .loopsYoyo();
}
