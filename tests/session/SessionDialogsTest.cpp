/*
 * Checks the windows that open over a running game: the yes/no message box, the result dialogs and
 * the win window. The tests start an Easy game, open a window directly or through the board, and
 * let backend time pass so that its opening and closing animations play out. Button handlers are
 * called directly, so their effects can be checked before another frame runs. MsgBox::isShow is
 * shared by all message boxes and has to follow the newest one, not one that is still closing.
 */
#include "SessionFixture.h"
#include "session/LoseDialog.h"
#include "session/ResultDialog.h"
#include "session/TwoResultDialog.h"

namespace {

using Assets::Script::Role;

class SessionDialogsTest : public SessionFixture {
protected:
    // A closed box stays in the world until its closing animation ends, so callers let that time
    // pass before they count.
    int boxes() { return static_cast<int>(world().findComponents<MsgBox>(true).size()); }
};

TEST_F(SessionDialogsTest, AMessageBoxGrowsInAndWithoutANoCallbackHasOneButton) {
    enter("EASY");
    int yes = 0;
    MsgBox::ShowDialogYesNo(scene.messageParent.get(), "", "Only this", [&yes] { ++yes; }, {});
    MsgBox* box = world().findComponent<MsgBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->object().parent(), scene.messageParent.get());
    // No frame has run since the box was created, so it is still at the start of its growth.
    EXPECT_FLOAT_EQ(box->transform().localScale().x, 0.0f);
    backend->run(0.5);
    EXPECT_NEAR(box->transform().localScale().x, 1.0f, 1e-4);
    EXPECT_FALSE(box->txtTile->text().empty()) << "an empty title keeps the template's";
    EXPECT_EQ(text(box->txtTexMessage), "Only this");
    EXPECT_FALSE(box->btnNo->object().activeSelf());
    // With the No button hidden, the Yes button sits at this place of its own.
    const platform::Vec3 at = box->btnYes->transform().localPosition();
    EXPECT_EQ(at.x, 30.0f);
    EXPECT_EQ(at.y, -280.0f);

    // The callback runs first; the box then shrinks, fades and goes.
    backend->audio().clear();
    box->btnYes->click();
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(backend->audio().playCount("click"), 1);
    // Checked before any frame runs: the click frees the flag and clears the parent's image at
    // once, while the box itself is still closing.
    EXPECT_FALSE(MsgBox::isShow);
    EXPECT_FLOAT_EQ(scene.messageParent->component<platform::UiImage>()->alpha(), 0.0f);
    // The close is checked in two halves because the box must still exist for its alpha to be
    // read: faded out after 0.2 s, gone after 0.4 s.
    backend->run(0.2);
    EXPECT_FLOAT_EQ(box->groupAlpha->alpha(), 0.0f);
    backend->run(0.2);
    EXPECT_EQ(boxes(), 0);
}

TEST_F(SessionDialogsTest, OneMessageBoxAtATimeAlsoAfterTheSceneWasLeftWithOneOpen) {
    enter("EASY");
    board().SuggestDrawGame();
    board().SuggestDrawGame();
    EXPECT_EQ(boxes(), 1) << "the second question is not shown";
    EXPECT_FALSE(board().isPlaying()) << "and the game stays paused";

    // Leaving the scene with the box still open: the next game can ask again.
    world().scenes().load("MenuScene");
    backend->step();
    EXPECT_EQ(boxes(), 0);
    EXPECT_FALSE(MsgBox::isShow);
    enter("EASY");
    board().SuggestDrawGame();
    EXPECT_EQ(boxes(), 1);
    EXPECT_TRUE(MsgBox::isShow);

    // A box closing while a new one opens does not clear the new one's flag as it goes.
    world().findComponent<MsgBox>()->onNoClick();
    board().SuggestDrawGame();
    EXPECT_TRUE(MsgBox::isShow);
    // Half a second outlasts the first box's 0.4 s close, so its removal falls inside this wait.
    // Were the flag cleared then, another box could open on top of the second.
    backend->run(0.5);
    EXPECT_TRUE(MsgBox::isShow);
    EXPECT_EQ(boxes(), 1);
}

TEST_F(SessionDialogsTest, ResultDialogsSpreadOverTheirParentAndShowTheirLines) {
    enter("EASY");
    platform::SceneObject* parent = scene.messageParent.get();
    backend->audio().clear();

    // The old time comes first, then the new one, both in milliseconds. 59000 is 59 s, shown as
    // 00:59; 3725000 is 3725 s, or 1 h 2 min 5 s, and shows as 02:05 because the label leaves out
    // whole hours.
    ResultDialog* win = ResultDialog::show(parent, 59000, 3725000);
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(text(win->currentTimeTxt), "02:05");
    EXPECT_EQ(text(win->newTimeBest), "00:59");
    EXPECT_EQ(win->mSecondOld, 59000);
    EXPECT_EQ(win->mSecondnew, 3725000);
    EXPECT_EQ(backend->audio().playCount("winmaster"), 1);

    LoseDialog* lose = LoseDialog::show(parent);
    ASSERT_NE(lose, nullptr);
    EXPECT_EQ(backend->audio().playCount("lose"), 1);

    struct Case {
        int type;
        const char* top;
        const char* bottom;
    };
    // Type 1 gives the win to the bottom player and type 0 to the top one; each side reads its own
    // line.
    for (const Case& c : {Case{1, "You Lose !", "You Win !"}, Case{0, "You Win !", "You Lose !"}}) {
        TwoResultDialog* two = TwoResultDialog::show(parent, c.type);
        ASSERT_NE(two, nullptr);
        EXPECT_EQ(text(two->topTitleImage), c.top) << c.type;
        EXPECT_EQ(text(two->bottitleImage), c.bottom) << c.type;
        two->onClosePopup();
    }
    // One for each two-player dialog; the other two dialogs play sounds under different names and
    // add nothing here.
    EXPECT_EQ(backend->audio().playCount("win"), 2);

    backend->run(1.0);
    for (platform::Component* d :
         {static_cast<platform::Component*>(win), static_cast<platform::Component*>(lose)}) {
        const auto& r = *d->object().component<platform::UiRect>();
        EXPECT_NEAR(r.anchorMin().x, 0, 1e-4);
        EXPECT_NEAR(r.anchorMin().y, 0, 1e-4);
        EXPECT_NEAR(r.anchorMax().x, 1, 1e-4);
        EXPECT_NEAR(r.anchorMax().y, 1, 1e-4);
        EXPECT_FLOAT_EQ(d->transform().localScale().x, 1.0f);
        // The anchors only say that the dialog stretches with its parent; the shown rectangles
        // confirm that the sizes really match.
        const auto shown = platform::UiPlacement::shownRect(r);
        const auto whole = platform::UiPlacement::shownRect(*parent->component<platform::UiRect>());
        EXPECT_NEAR(shown.width, whole.width, 0.01f);
        EXPECT_NEAR(shown.height, whole.height, 0.01f);
    }
    EXPECT_TRUE(world().findComponents<TwoResultDialog>(true).empty()) << "closed ones are gone";

    win->onClosePopup();
    lose->onClosePopup();
    backend->run(0.35);
    EXPECT_TRUE(world().findComponents<ResultDialog>(true).empty());
    EXPECT_TRUE(world().findComponents<LoseDialog>(true).empty());
}

TEST_F(SessionDialogsTest, DialogButtonsTellTheGameThroughTheBus) {
    struct Case {
        const char* name;
        std::function<void(platform::SceneObject*)> press;
        bool newGame;
        bool home;
    };
    const Case cases[] = {
        {"win: again", [](auto* p) { ResultDialog::show(p, 1, 1)->onPlayAgain(); }, true, false},
        {"win: next stage", [](auto* p) { ResultDialog::show(p, 1, 1)->onPlayNextStage(); }, true,
         false},
        {"win: menu", [](auto* p) { ResultDialog::show(p, 1, 1)->onMenuClick(); }, false, true},
        {"lose: again", [](auto* p) { LoseDialog::show(p)->onPlayAgain(); }, true, false},
        {"lose: menu", [](auto* p) { LoseDialog::show(p)->onMenuClick(); }, false, true},
        {"two: again", [](auto* p) { TwoResultDialog::show(p, 1)->onPlayAgain(); }, true, false},
        {"two: menu", [](auto* p) { TwoResultDialog::show(p, 1)->onMenuClick(); }, false, true},
        {"two: close", [](auto* p) { TwoResultDialog::show(p, 1)->onClosePopup(); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again for each case, because a menu case leaves MenuScene behind and the check below
        // must see only this press.
        GameController::Instance().CurrentSceneName(ScenceName::MainPlayGame);
        enter("EASY");
        // Kept only to compare addresses: a new game replaces the board, so this pointer must not
        // be dereferenced after the press.
        const CheckerBoard* before = &board();
        c.press(scene.messageParent.get());
        EXPECT_EQ(&board() != before, c.newGame);
        EXPECT_EQ(GameController::Instance().CurrentSceneName() == ScenceName::MenuScene, c.home);
        backend->run(0.35);
        EXPECT_TRUE(world().findComponents<ResultDialog>(true).empty());
        EXPECT_TRUE(world().findComponents<LoseDialog>(true).empty());
        EXPECT_TRUE(world().findComponents<TwoResultDialog>(true).empty());
    }
}

TEST_F(SessionDialogsTest, WinWindowShowsTimesAsMillisecondsAndConfetti) {
    struct Case {
        int best, current;
    };
    enter("EASY");
    for (const Case c : {Case{59000, 59000}, Case{40000, 61000}}) {
        SCOPED_TRACE(c.current);
        scene.win->setActive(true);
        WinController::instance->show(c.best, c.current);
        // Unlike ResultDialog, this window prints the bare number: 61000 appears as "61000", not
        // as minutes and seconds.
        EXPECT_EQ(text(WinController::instance->currentTimeTxt), std::to_string(c.current));
        EXPECT_EQ(text(WinController::instance->newTimeBest), std::to_string(c.best));
        platform::SceneObject* confetti = WinController::instance->Confetti.get();
        EXPECT_TRUE(confetti->activeSelf());
        // The effect needs a frame to emit its first particles.
        backend->step();
        EXPECT_FALSE(confetti->component<platform::ParticleEffect>()->particles().empty());
        WinController::instance->NewGame();
        EXPECT_FALSE(confetti->activeSelf());
        // The confetti goes off at once, but the popup fades and needs this time to reach zero.
        backend->run(0.6);
        EXPECT_FLOAT_EQ(WinController::instance->popup->alpha(), 0.0f);
    }
}

}  // namespace
