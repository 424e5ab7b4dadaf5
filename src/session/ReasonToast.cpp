/*
 * Turns a refused press on the board into a short sentence in a panel, with the pieces concerned
 * marked on the board. hearBoard() hooks the board's PressRefused event, which leads to Show().
 * everyFrame() repeats the hook-up in case the session has a different board, then hides the panel
 * once its time is up or the position has moved on. The handle to the hooked board is shared by
 * all these steps: marks are set, checked and removed through it.
 */
#include "session/ReasonToast.h"

#include "base/Translation.h"
#include "board/CheckerBoard.h"
#include "persistence/PrefsKeys.h"
#include "platform/core/FrameClock.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/UiLabel.h"
#include "session/GameManager.h"

std::string ReasonToast::Describe(const Assets::Script::PressVerdict& verdict) {
    using Assets::Script::PressReason;
    using checkers::tr;
    // The plural wording starts at two marked pieces; none or one gets the singular.
    const bool many = verdict.pieces.size() > 1;
    switch (verdict.reason) {
        case PressReason::Legal:
            return tr("Legal.");
        case PressReason::ComputersTurn:
            return tr("It is the computer's turn.");
        case PressReason::EmptySquare:
            return tr("That square is empty.");
        case PressReason::OpponentsPiece:
            return tr("The marked piece belongs to the other side.");
        case PressReason::NoMove:
            return tr("The marked piece has no move.");
        case PressReason::CaptureCompulsory:
            return many ? tr("A capture is compulsory: the marked pieces can take.")
                        : tr("A capture is compulsory: the marked piece can take.");
        // Two numbers are at work here: the count of marked pieces picks the sentence, and the
        // capture's length goes to trn. Two marked pieces with a longest capture of 3 give "the
        // marked pieces" and pass on 3.
        case PressReason::LongestCaptureOnly:
            // TRANSLATORS: %d is the number of pieces the longest capture takes.
            return many ? checkers::trn("Take the most pieces: the marked pieces can take %d.",
                                        "Take the most pieces: the marked pieces can take %d.",
                                        static_cast<long>(verdict.longest))
                        : checkers::trn("Take the most pieces: the marked piece can take %d.",
                                        "Take the most pieces: the marked piece can take %d.",
                                        static_cast<long>(verdict.longest));
        case PressReason::KingCaptureFirst:
            return many ? tr("Kings capture first: the marked kings can take.")
                        : tr("Kings capture first: the marked king can take.");
        case PressReason::ManForwardOnly:
            return tr("The marked man moves forward only.");
        case PressReason::NotOnPath:
            return tr("That square is not on the marked piece's path.");
    }
    // Reached only by a value that matches none of the cases, so that every path returns a text.
    return tr("Legal.");
}

void ReasonToast::Show(const Assets::Script::PressVerdict& verdict) {
    // An absent setting counts as 1, so reasons are shown unless the stored value is something
    // else.
    if (world().prefs().getInt(PrefsKeys::showWhyNot, 1) != 1) return;
    if (platform::UiLabel* label = text.get()) label->setText(Describe(verdict));
    if (platform::SceneObject* p = panel.get()) p->setActive(true);
    // The marks of the reason before go with it.
    if (CheckerBoard* board = heard.get()) {
        board->PointAt(verdict.pieces);
        // Asks the board what it really marked. A verdict without pieces leaves this false; were
        // it true, everyFrame() would take the empty marks for an undo and hide the text on the
        // next frame.
        pointing = !board->PointedAt().empty();
    }
    // A new reason while one is showing restarts the full display time.
    shownAt = world().clock().realTime();
    showing = true;
}

bool ReasonToast::Showing() const {
    return showing;
}

void ReasonToast::Hide() {
    showing = false;
    if (platform::SceneObject* p = panel.get()) p->setActive(false);
    // Marks are removed only if this toast set them and they have not been cleared since by its
    // own Hide().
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
    // Comes before the showing test, so a new board is hooked even while no reason is up.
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
    // Compared each frame, so the handler is installed once per board and a missing board keeps
    // the earlier one.
    if (board == nullptr || board == heard.get()) return;
    // A reason given on the board before does not hold for this one.
    if (showing) Hide();
    // Changed only after Hide(), which needs the old handle to clear the marks on the board they
    // were put on.
    heard = board;
    const platform::Handle<ReasonToast> self(this);
    // The board keeps this callback and may outlast the toast, so it holds a handle and does
    // nothing once the toast is gone.
    board->PressRefused = [self](const Assets::Script::PressVerdict& verdict) {
        if (ReasonToast* toast = self.get()) toast->Show(verdict);
    };
}
