#include "session/ReasonToast.h"

#include "board/CheckerBoard.h"
#include "persistence/PrefsKeys.h"
#include "platform/core/FrameClock.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/UiLabel.h"
#include "session/GameManager.h"

void ReasonToast::Show(const Assets::Script::PressVerdict& verdict) {
    if (world().prefs().getInt(PrefsKeys::showWhyNot, 1) != 1) return;
    if (platform::UiLabel* label = text.get())
        label->setText(Assets::Script::DescribeVerdictForBoard(verdict));
    if (platform::SceneObject* p = panel.get()) p->setActive(true);
    // The marks of the reason before go with it.
    if (CheckerBoard* board = heard.get()) {
        board->PointAt(verdict.pieces);
        pointing = !board->PointedAt().empty();
    }
    shownAt = world().clock().realTime();
    showing = true;
}

bool ReasonToast::Showing() const {
    return showing;
}

void ReasonToast::Hide() {
    showing = false;
    if (platform::SceneObject* p = panel.get()) p->setActive(false);
    if (pointing) {
        if (CheckerBoard* board = heard.get()) board->StopPointing();
        pointing = false;
    }
}

void ReasonToast::beforeFirstFrame() {
    if (platform::SceneObject* p = panel.get()) p->setActive(false);
    hearBoard();
}

void ReasonToast::everyFrame() {
    hearBoard();
    if (!showing) return;
    const CheckerBoard* board = heard.get();
    // A turn under way, or marks gone with an undo: the reason was about another position.
    const bool moved =
        board == nullptr || board->IsAnimating() || (pointing && board->PointedAt().empty());
    if (moved || world().clock().realTime() - shownAt >= kShownSeconds) Hide();
}

void ReasonToast::hearBoard() {
    GameManager* m = manager.get();
    CheckerBoard* board = m != nullptr ? m->checkerBoard.get() : nullptr;
    if (board == nullptr || board == heard.get()) return;
    // A reason given on the board before does not hold for this one.
    if (showing) Hide();
    heard = board;
    const platform::Handle<ReasonToast> self(this);
    board->PressRefused = [self](const Assets::Script::PressVerdict& verdict) {
        if (ReasonToast* toast = self.get()) toast->Show(verdict);
    };
}
