/*
 * Builds the result dialog and turns its button presses into messages. show makes the dialog from
 * its template, fills in both times and plays the win sound, in that order. Each button handler
 * first notifies the listeners and then closes through SessionDialogs::dismiss, which destroys the
 * object after a short shrink.
 */
#include "session/ResultDialog.h"

#include <cstdio>

#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiRect.h"
#include "session/SessionDialogs.h"
#include "shell/SoundController.h"

ResultDialog* ResultDialog::show(platform::SceneObject* parantLayout, int bestTime,
                                 int currentTime) {
    ResultDialog* dialog = SessionDialogs::create<ResultDialog>(kTemplate, parantLayout);
    // A missing template, or one without a ResultDialog on it, ends here, so no win sound plays
    // without a dialog.
    if (dialog == nullptr) return nullptr;
    dialog->updateInfo(bestTime, currentTime);
    if (SoundController* sound = SoundController::Instance()) sound->PlayWinSound();
    return dialog;
}

std::string ResultDialog::FormatMilliseconds(std::int64_t milliseconds) {
    // Whole seconds are cut, not rounded, and zero or negative input gives 00:00: 65,999 becomes
    // 65 and shows as 01:05.
    const std::int64_t seconds = milliseconds > 0 ? milliseconds / 1000 : 0;
    char text[32];
    // Minutes wrap at the hour, so 3,665,000 ms (61 minutes 5 seconds) also shows as 01:05.
    std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>((seconds / 60) % 60),
                  static_cast<long long>(seconds % 60));
    return text;
}

void ResultDialog::updateInfo(int secondOld, int secondnew) {
    mSecondOld = secondOld;
    mSecondnew = secondnew;
    if (platform::UiLabel* label = currentTimeTxt.get())
        label->setText(FormatMilliseconds(secondnew));
    if (platform::UiLabel* label = newTimeBest.get()) label->setText(FormatMilliseconds(secondOld));
}

void ResultDialog::onMenuClick() {
    SessionDialogs::clickAndBroadcast([](auto& l) { l.onGoToHome(); });
    close();
}

void ResultDialog::onPlayAgain() {
    SessionDialogs::clickAndBroadcast([](auto& l) { l.onPlayAgainPlay(); });
    close();
}

void ResultDialog::onPlayNextStage() {
    SessionDialogs::clickAndBroadcast([](auto& l) { l.onPlayNextStagePlay(); });
    close();
}

void ResultDialog::onClosePopup() {
    hide();
}

void ResultDialog::hide() {
    close();
}

void ResultDialog::close() {
    SessionDialogs::dismiss(*this);
}
