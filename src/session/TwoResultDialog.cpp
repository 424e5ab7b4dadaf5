/*
 * Shows a two-player result and passes its button presses on to the listeners. show builds the
 * dialog, fills both lines and plays the sound; the buttons and hide all end in close.
 */
#include "session/TwoResultDialog.h"

#include "platform/objects/SceneObject.h"
#include "platform/ui/UiLabel.h"
#include "session/SessionDialogs.h"
#include "shell/SoundController.h"

TwoResultDialog* TwoResultDialog::show(platform::SceneObject* parantLayout, int typeWin) {
    TwoResultDialog* dialog = SessionDialogs::create<TwoResultDialog>(kTemplate, parantLayout);
    if (dialog == nullptr) return nullptr;
    dialog->updateWin(typeWin);
    if (SoundController* sound = SoundController::Instance()) sound->PlayWin2Sound();
    return dialog;
}

// The halves get opposite lines: type 1 puts kYouLose on top and kYouWin below, 0 the reverse.
void TwoResultDialog::updateWin(int type) {
    platform::UiLabel* top = topTitleImage.get();
    platform::UiLabel* bottom = bottitleImage.get();
    if (top != nullptr) top->setMessage(type != 0 ? kYouLose : kYouWin);
    if (bottom != nullptr) bottom->setMessage(type != 0 ? kYouWin : kYouLose);
}

void TwoResultDialog::onMenuClick() {
    SessionDialogs::clickAndBroadcast([](auto& l) { l.onGoToHome(); });
    close();
}

void TwoResultDialog::onPlayAgain() {
    SessionDialogs::clickAndBroadcast([](auto& l) { l.onPlayAgainPlay(); });
    close();
}

void TwoResultDialog::onClosePopup() {
    // Goes through the virtual hide, so an override changes this way out but not the two buttons'.
    hide();
}

void TwoResultDialog::hide() {
    close();
}

void TwoResultDialog::close() {
    SessionDialogs::dismiss(*this);
}
