#include "session/WinController.h"

#include <memory>
#include <string>

#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/services/ReviewFlow.h"
#include "platform/services/Services.h"
#include "platform/store/PreferenceStore.h"
#include "platform/time/Tween.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/UiLabel.h"
#include "platform/view/ParticleEffect.h"
#include "session/LastLook.h"
#include "session/ResultDialog.h"
#include "shell/AdManager.h"
#include "shell/SoundController.h"

WinController* WinController::instance = nullptr;

WinController::~WinController() {
    if (instance == this) instance = nullptr;
}

void WinController::whenCreated() {
    instance = this;
    // Read here as well: the window may be opened before its first frame comes.
    winShowCounter = world().prefs().getInt(kWinCounterKey, 0);
}

void WinController::beforeFirstFrame() {
    // Reading again loses nothing if show came first, because show has already stored its
    // increase: a stored 4 becomes 5 there and is read back as 5.
    winShowCounter = world().prefs().getInt(kWinCounterKey, 0);
}

void WinController::show(int bestTime, int currentTime) {
    // Every win counts; the third asks the store for the player's review.
    ++winShowCounter;
    platform::PreferenceStore& prefs = world().prefs();
    prefs.setInt(kWinCounterKey, winShowCounter);
    prefs.save();
    if (winShowCounter == kReviewOnWin) requestReview();
    // An interstitial, and the board goes from under the window.
    if (AdManager::instance != nullptr) AdManager::instance->ShowInt();
    if (GameWindowsHost* game = host.get()) game->setBoardActive(false);
    // The panel fades and grows in.
    if (platform::FadeGroup* group = popup.get()) {
        platform::TweenManager& tweens = world().tweens();
        tweens.fade(*group, 1.0f, 0.3f);
        tweens.scale(group->object(), 1.0f, 0.5f);
    }
    if (SoundController* sound = SoundController::Instance()) sound->PlayWinSound();
    // The two times as plain milliseconds.
    if (platform::UiLabel* label = currentTimeTxt.get())
        label->setText(std::to_string(currentTime));
    if (platform::UiLabel* label = newTimeBest.get()) label->setText(std::to_string(bestTime));
    if (platform::UiLabel* label = currentClockTxt.get())
        label->setText(ResultDialog::FormatMilliseconds(currentTime));
    if (platform::UiLabel* label = bestClockTxt.get())
        label->setText(ResultDialog::FormatMilliseconds(bestTime));
    if (LastLook* look = component<LastLook>()) look->reset(host);
    if (platform::SceneObject* confetti = Confetti.get()) {
        confetti->setActive(true);
        if (auto* effect = confetti->component<platform::ParticleEffect>()) effect->play();
    }
}

void WinController::NewGame() {
    // The board comes back while the panel, its button and the confetti go, then a new game
    // starts on it.
    if (GameWindowsHost* game = host.get()) game->setBoardActive(true);
    platform::TweenManager& tweens = world().tweens();
    if (platform::FadeGroup* group = popup.get()) {
        tweens.fade(*group, 0.0f, 0.3f);
        tweens.scale(group->object(), 0.0f, 0.5f);
    }
    if (object().childCount() > 0) tweens.scale(*object().child(0), 0.0f, 0.25f);
    if (platform::SceneObject* confetti = Confetti.get()) {
        if (auto* effect = confetti->component<platform::ParticleEffect>()) effect->stop();
        confetti->setActive(false);
    }
    object().setActive(false);
    if (GameWindowsHost* game = host.get()) game->RegenBoard();
}

void WinController::requestReview() {
    platform::ReviewFlow& flow = world().services().review();
    reviewClient = &flow;
    const std::shared_ptr<platform::ReviewTask> request = flow.requestTicket();
    const platform::Handle<WinController> self(this);
    // This plain pointer may outlive its world, so the callback compares it with the current world
    // before using it.
    platform::World* home = &world();
    // The callbacks hold the task weakly: a task keeping its own callback would never go.
    const std::weak_ptr<platform::ReviewTask> asked = request;
    request->whenDone([self, home, asked] {
        const std::shared_ptr<platform::ReviewTask> done = asked.lock();
        // A failed request ends it; the counter stays, so there is no second attempt.
        if (!done || !done->succeeded() || !done->ticket()) return;
        if (platform::World::currentOrNull() != home) return;
        // A copy, so the ticket stays valid for the launch and the member after the request task
        // has gone.
        const platform::ReviewTicket ticket = *done->ticket();
        if (WinController* w = self.get()) w->reviewTicket = ticket;
        const std::shared_ptr<platform::ReviewTask> launch =
            home->services().review().launch(ticket);
        // The ticket is kept in the window while the review is being launched and dropped when the
        // launch is done, whether or not it succeeded.
        launch->whenDone([self] {
            if (WinController* w = self.get()) w->reviewTicket.reset();
        });
    });
}
