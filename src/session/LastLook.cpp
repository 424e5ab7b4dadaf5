/*
 * Swaps a closing window for the board behind it and back again. look() shows the board through
 * the host, fades the popup and backdrop to 0 and turns on the catcher, while back() undoes those
 * steps. The catcher's active flag is the only record of which state holds, so both methods test
 * it through looking() and a repeated call does nothing. The window calls reset() when it opens,
 * which supplies the host.
 */
#include "session/LastLook.h"

#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/time/Tween.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/UiImage.h"
#include "shell/SoundController.h"

void LastLook::look() {
    if (looking()) return;
    if (SoundController* sound = SoundController::Instance()) sound->ClickPlaySound();
    if (GameWindowsHost* game = host.get()) game->setBoardActive(true);
    platform::TweenManager& tweens = world().tweens();
    if (platform::FadeGroup* group = popup.get()) tweens.fade(*group, 0.0f, kFadeSeconds);
    if (platform::UiImage* shade = backdrop.get()) {
        // Stored once only: a second look begun while the backdrop is still fading in would
        // otherwise record a half-faded value as its full opacity.
        if (!backdropAlpha) backdropAlpha = shade->alpha();
        tweens.fade(*shade, 0.0f, kFadeSeconds);
    }
    if (platform::SceneObject* press = catcher.get()) press->setActive(true);
}

void LastLook::back() {
    if (!looking()) return;
    if (platform::SceneObject* press = catcher.get()) press->setActive(false);
    if (GameWindowsHost* game = host.get()) game->setBoardActive(false);
    platform::TweenManager& tweens = world().tweens();
    if (platform::FadeGroup* group = popup.get()) tweens.fade(*group, 1.0f, kFadeSeconds);
    if (platform::UiImage* shade = backdrop.get(); shade != nullptr && backdropAlpha)
        tweens.fade(*shade, *backdropAlpha, kFadeSeconds);
}

bool LastLook::looking() const {
    const platform::SceneObject* press = catcher.get();
    // Without a catcher this stays false, so back() returns at once.
    return press != nullptr && press->activeSelf();
}

void LastLook::reset(platform::Handle<GameWindowsHost> game) {
    host = game;
    if (platform::SceneObject* press = catcher.get()) press->setActive(false);
    // Set directly, without a fade; before the first look nothing is stored and the backdrop keeps
    // its own opacity.
    if (platform::UiImage* shade = backdrop.get(); shade != nullptr && backdropAlpha)
        shade->setAlpha(*backdropAlpha);
}
