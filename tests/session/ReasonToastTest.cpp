// The reason for a refused press on the game screen: shown for two seconds, then gone; never
// for a press the board takes; not at all with the switch off; and on the computer's turn.

#include <gtest/gtest.h>

#include "SessionFixture.h"
#include "session/ReasonToast.h"

namespace {

class ReasonToastTest : public SessionFixture {
protected:
    // A toast like the game screen's, listening to the session manager of the game.
    ReasonToast& addToast() {
        platform::SceneObject* holder = platform::SceneObject::create("Toast Holder");
        platform::SceneObject* panel = platform::SceneObject::create("Toast", holder);
        auto* label = panel->addComponent<platform::UiLabel>();
        auto* toast = holder->addComponent<ReasonToast>();
        toast->manager = scene.manager;
        toast->panel = panel;
        toast->text = label;
        backend->step();
        return *toast;
    }

    bool shown(const ReasonToast& toast) const {
        return toast.Showing() && toast.panel && toast.panel->activeSelf();
    }
};

TEST_F(ReasonToastTest, ARefusedPressShowsItsReasonForTwoSeconds) {
    enter("EASY");
    ASSERT_TRUE(untilPersonToMove());
    ReasonToast& toast = addToast();
    EXPECT_FALSE(shown(toast)) << "nothing to say before a press";

    // (3,3) is empty at the start of the game.
    board().GiveMeFakeRaycast(3, 3);
    EXPECT_TRUE(shown(toast));
    EXPECT_EQ(toast.text->text(), "that square is empty");
    EXPECT_FALSE(board().errorsHintObject().empty()) << "the error marker stays";

    backend->stepFrames(114);  // 1.9 s
    EXPECT_TRUE(shown(toast));
    backend->stepFrames(7);
    EXPECT_FALSE(shown(toast));
    EXPECT_FALSE(toast.panel->activeSelf());

    // A refused second press: a man of the start selected, then a square two rows ahead.
    board().GiveMeFakeRaycast(2, 2);
    board().GiveMeFakeRaycast(2, 4);
    EXPECT_TRUE(shown(toast));
    EXPECT_EQ(toast.text->text(), "that square is not on the piece's path");
    // A new refusal starts the two seconds again.
    backend->stepFrames(90);
    board().GiveMeFakeRaycast(1, 5);
    EXPECT_EQ(toast.text->text(), "that piece belongs to the other side");
    backend->stepFrames(90);
    EXPECT_TRUE(shown(toast));
}

TEST_F(ReasonToastTest, NeverForAPressTheBoardTakes) {
    enter("EASY");
    ASSERT_TRUE(untilPersonToMove());
    ReasonToast& toast = addToast();
    const CheckerBoard::Turn turn = board().legalsMoves().front();
    board().GiveMeFakeRaycast(turn.front().from.x, turn.front().from.y);
    backend->step();
    EXPECT_FALSE(shown(toast)) << "a piece selected";
    board().GiveMeFakeRaycast(turn.back().to.x, turn.back().to.y);
    backend->step();
    EXPECT_FALSE(shown(toast)) << "a turn played";
    EXPECT_TRUE(board().IsAnimating());
}

TEST_F(ReasonToastTest, TheSwitchOffKeepsItHidden) {
    enter("EASY");
    ASSERT_TRUE(untilPersonToMove());
    prefs().setInt(PrefsKeys::showWhyNot, 0);
    ReasonToast& toast = addToast();
    board().GiveMeFakeRaycast(3, 3);
    EXPECT_FALSE(shown(toast));
    EXPECT_FALSE(board().errorsHintObject().empty()) << "the error marker shows all the same";
    prefs().setInt(PrefsKeys::showWhyNot, 1);
    board().GiveMeFakeRaycast(3, 3);
    EXPECT_TRUE(shown(toast));
}

TEST_F(ReasonToastTest, APressOnTheComputersTurnSaysSo) {
    enter("EASY");
    ASSERT_TRUE(untilPersonToMove());
    ReasonToast& toast = addToast();
    playFirstLegalTurn();
    ASSERT_NE(board().CurrentTurn(), Role::Black);
    ASSERT_TRUE(board().isPlaying());
    // The stand-in cover of this small scene catches the pointer; the game's own lets it
    // through.
    if (screen().Fade) screen().Fade->setCatchesPointer(false);
    // A press in the middle of the board, while the computer waits or thinks.
    const platform::Vec3 middle = board().transform().position();
    const platform::Vec3 at = scene.camera->worldToScreen(middle);
    backend->input().pressMouse({at.x, at.y});
    backend->step();
    EXPECT_TRUE(shown(toast));
    EXPECT_EQ(toast.text->text(), "it is the computer's turn");
    backend->input().releaseMouse();
    backend->step();
}

}  // namespace
