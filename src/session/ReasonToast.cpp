/*
 * Shows the reason a board gives for refusing a press, and hides it again after a fixed time.
 * Every frame hearBoard checks whether the manager has a different board and, if so, hooks Show
 * into its PressRefused; the same frame then checks whether the time is up.
 */
#include "session/ReasonToast.h"

#include "board/CheckerBoard.h"
#include "persistence/PrefsKeys.h"
#include "platform/FrameClock.h"
#include "platform/PreferenceStore.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "platform/ui/UiLabel.h"
#include "session/GameManager.h"

void ReasonToast::Show(const std::string& reason) {
    // A missing setting counts as 1, so reasons are shown until the setting holds another value.
    if (world().prefs().getInt(PrefsKeys::showWhyNot, 1) != 1) return;
    if (platform::UiLabel* label = text.get()) label->setText(reason);
    if (platform::SceneObject* p = panel.get()) p->setActive(true);
    shownAt = world().clock().realTime();
    showing = true;
}

bool ReasonToast::Showing() const {
    return showing;
}

void ReasonToast::beforeFirstFrame() {
    if (platform::SceneObject* p = panel.get()) p->setActive(false);
    hearBoard();
}

void ReasonToast::everyFrame() {
    hearBoard();
    // Shown at 10.0, the reason goes in the first frame at 12.0 or later.
    if (showing && world().clock().realTime() - shownAt >= kShownSeconds) {
        showing = false;
        if (platform::SceneObject* p = panel.get()) p->setActive(false);
    }
}

void ReasonToast::hearBoard() {
    GameManager* m = manager.get();
    CheckerBoard* board = m != nullptr ? m->checkerBoard.get() : nullptr;
    // The callback is set once per board; without a board the last one heard is kept.
    if (board == nullptr || board == heard.get()) return;
    heard = board;
    const platform::Handle<ReasonToast> self(this);
    board->PressRefused = [self](const std::string& reason) {
        if (ReasonToast* toast = self.get()) toast->Show(reason);
    };
}
