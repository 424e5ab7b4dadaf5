/*
 * Runs the splash as a chain of steps: a routine uncovers the screen and starts the menu's load
 * with activation held back, the end of the bar's fill starts the cover, and the end of the cover
 * starts a second routine that lets the menu in. Past the first routine the chain hangs on tween
 * callbacks, so each link has to start the next or the menu stays held back.
 */
#include "shell/SplashManager.h"

#include "platform/core/FrameClock.h"
#include "platform/core/Handle.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/time/TweenHandle.h"
#include "platform/time/TweenManager.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLabel.h"

using namespace platform;

void SplashManager::whenCreated() {
    // The game paces itself instead of waiting for the display.
    world().clock().setVsync(false);
    world().clock().setTargetFrameRate(kFrameRate);
}

void SplashManager::beforeFirstFrame() {
    startRoutine(showSplash());
}

Routine SplashManager::showSplash() {
    // The menu is always what follows, whatever the scene was set up with.
    sceneName = kMenuScene;
    if (Fade != nullptr) world().tweens().fade(*Fade, 0, kUncoverSeconds);
    // The uncovering is not awaited: the load and the bar start 0.1 s in, while the cover goes on
    // clearing.
    co_await waitSeconds(kPauseSeconds);

    asyncOperation = world().scenes().loadInBackground(sceneName, SceneLoadMode::Single);
    // Held back so the splash finishes its bar and cover before the menu replaces it.
    asyncOperation->setAllowActivation(false);

    pulseLoadingText();
    fillThenCover();
}

void SplashManager::pulseLoadingText() {
    if (LoadingTxt == nullptr) return;
    SceneObject& textObject = LoadingTxt->object();
    auto* group = textObject.component<FadeGroup>();
    if (group == nullptr) group = textObject.addComponent<FadeGroup>();
    world().tweens().fade(*group, 0, kPulseSeconds).loopsYoyo();
}

void SplashManager::fillThenCover() {
    // The callbacks run seconds later, so they hold a handle and test it before touching the
    // component.
    Handle<SplashManager> self(this);
    auto cover = [self] {
        if (!self) return;
        if (self->Fade == nullptr) {
            self->startRoutine(self->activateWhenReady());
            return;
        }
        self->world().tweens().fade(*self->Fade, 1, kCoverSeconds).whenCompleted([self] {
            if (self) self->startRoutine(self->activateWhenReady());
        });
    };
    if (Fill == nullptr) {
        cover();
        return;
    }
    world().tweens().fill(*Fill, 1, kFillSeconds).whenCompleted(cover);
}

// Polls once a frame. With both images set it starts no sooner than 0.1 + 3 + 0.5 s in, however
// fast the load was.
Routine SplashManager::activateWhenReady() {
    for (;;) {
        co_await nextFrame();
        if (asyncOperation->isDone()) co_return;
        if (asyncOperation->progress() >= SceneLoad::kActivationProgress)
            asyncOperation->setAllowActivation(true);
    }
}
