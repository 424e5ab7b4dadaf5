/*
 * Creates a dialog for a lost game, sends its button presses to listeners and removes it with a
 * shrinking tween. Each button handler ends in DismissAnimation(), whose completion runs
 * OnDismissDialog() to destroy the object.
 */
#include "session/LoseDialog.h"

#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/time/Tween.h"
#include "platform/ui/UiImage.h"
#include "session/SessionDialogs.h"
#include "shell/SoundController.h"

LoseDialog* LoseDialog::show(platform::SceneObject* parantLayout) {
    LoseDialog* dialog = SessionDialogs::create<LoseDialog>(kTemplate, parantLayout, true);
    // No dialog means no losing sound either.
    if (dialog == nullptr) return nullptr;
    if (SoundController* sound = SoundController::Instance()) sound->PlayLoseSound();
    return dialog;
}

void LoseDialog::onMenuClick() {
    SessionDialogs::clickAndBroadcast([](auto& l) { l.onGoToHome(); });
    DismissAnimation();
}

void LoseDialog::onPlayAgain() {
    SessionDialogs::clickAndBroadcast([](auto& l) { l.onPlayAgainPlay(); });
    DismissAnimation();
}

void LoseDialog::onClosePopup() {
    DismissAnimation();
}

void LoseDialog::DismissAnimation() {
    // The tween may finish after the dialog has gone with its scene, so the callback holds a
    // handle and checks it instead of using a raw pointer.
    const platform::Handle<LoseDialog> self(this);
    world().tweens().scale(object(), 0.0f, SessionDialogs::kCloseSeconds).whenCompleted([self] {
        if (LoseDialog* dialog = self.get()) dialog->OnDismissDialog();
    });
    // The parent's image turns transparent at once, without waiting for the dialog to finish
    // shrinking.
    if (platform::SceneObject* parent = object().parent()) {
        if (auto* image = parent->component<platform::UiImage>()) image->setAlpha(0);
    }
}

void LoseDialog::OnDismissDialog() {
    object().setActive(false);
    object().destroy();
}
