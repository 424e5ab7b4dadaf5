/*
 * Checks how the settings screen lets a player pick skins and pictures: through drop-down lists,
 * through sliding windows and through pop-up dialogs. The ways differ in when a choice is kept, so
 * the tests compare the game's record from info() with the stored values from prefs() before and
 * after the screen closes. Stored values are set before open(), because the screen takes its
 * starting choice from them. Animations advance only as the backend runs, and several checks stand
 * just before and just after the moment a movement should end.
 */
#include <string>
#include <vector>

#include "SettingFixture.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiScrollView.h"
#include "screens/SelectBackgroundItem.h"
#include "screens/SelectBoardItem.h"
#include "screens/SkinListView.h"

namespace {

using platform::SceneObject;

class SkinPickersTest : public SettingFixture {
protected:
    // Position relative to the parent. The tests compare an item's x with the scroll content's x,
    // which is its negative when that item stands at the scroll origin.
    static float localX(const platform::Handle<SceneObject>& o) {
        return o->transform().localPosition().x;
    }
    static float contentX(const platform::UiScrollView& scroll) {
        return scroll.contentPosition().x;
    }
};

// A change of either piece list never leaves both lists on the same skin.
TEST_F(SkinPickersTest, ThePieceListsNeverHoldTheSameSkin) {
    struct Row {
        const char* change;
        int player, opponent;  // before
        bool playerList;       // which list the player changes
        int to;
        int playerAfter, opponentAfter;
    };
    // When the changed list lands on the other's skin, the other list gives way: it goes to 0, or
    // to 1 if the clash is on 0 itself. With player 1 and opponent 3, moving the player to 3 sends
    // the opponent to 0; with 2 and 0, moving the player to 0 sends the opponent to 1.
    const Row rows[] = {
        {"player onto the opponent's 0", 2, 0, true, 0, 0, 1},
        {"player onto the opponent's 3", 1, 3, true, 3, 3, 0},
        {"player elsewhere", 0, 1, true, 4, 4, 1},
        {"opponent onto the player's 0", 0, 2, false, 0, 1, 0},
        {"opponent onto the player's 5", 5, 1, false, 5, 0, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.change);
        // The record is set before open() because the lists take their values from it as the
        // screen opens.
        info().SkinPlayer(row.player);
        info().SkinOpponent(row.opponent);
        SettingController& s = open();
        ASSERT_EQ(s.skinPlayerDrop->value(), row.player) << "the lists open on the record";
        ASSERT_EQ(s.skinEnemyDrop->value(), row.opponent);
        // The click check below expects an absolute 1 or 2, so sounds made so far must be dropped
        // first.
        backend->audio().clear();
        (row.playerList ? s.skinPlayerDrop : s.skinEnemyDrop)->setValue(row.to);
        EXPECT_EQ(s.skinPlayerDrop->value(), row.playerAfter);
        EXPECT_EQ(s.skinEnemyDrop->value(), row.opponentAfter);
        // True only if both lists changed. Row one goes from 2 and 0 to 0 and 1, two clicks;
        // "player elsewhere" leaves the opponent on 1, one click.
        const bool moved = row.playerAfter != row.player && row.opponentAfter != row.opponent;
        EXPECT_EQ(clicks(), moved ? 2 : 1) << "the other list's handler clicks as it moves";
        // Only closing takes the pieces into the record.
        EXPECT_EQ(info().SkinPlayer(), row.player);
        close(s);
        EXPECT_EQ(info().SkinPlayer(), row.playerAfter);
        EXPECT_EQ(info().SkinOpponent(), row.opponentAfter);
    }
}

TEST_F(SkinPickersTest, TheBoardSkinListSetsTheRecordAtOnceButSavesOnClosing) {
    SettingController& s = open();
    s.skinBoardDrop->setValue(2);
    EXPECT_EQ(info().SkinBoard(), 2);
    // The record already holds 2 while nothing is stored yet; the stored form, written on closing,
    // is the text "2" and not an integer.
    EXPECT_FALSE(prefs().hasString(PrefsKeys::kSkinBoard));
    close(s);
    EXPECT_EQ(prefs().getString(PrefsKeys::kSkinBoard), "2");
}

TEST_F(SkinPickersTest, TheBoardWindowOpensOnTheStoredPictureAndClosesOnASecondPress) {
    // The window's picture is an integer key, apart from the text key of the board skin list.
    prefs().setInt(PrefsKeys::Board, 2);
    SettingController& s = open();
    ASSERT_EQ(s.boards.size(), 4u);
    ASSERT_FALSE(s.boardsWindow->activeSelf());
    // A positive step makes the scroll checks meaningful: if all items shared one x, any picture
    // would seem to stand at the origin.
    const float step = localX(s.boards[1]) - localX(s.boards[0]);
    ASSERT_GT(step, 0.0f) << "the items go along x";

    s.showBoardsWindow();
    EXPECT_TRUE(s.boardsWindow->activeSelf());
    // Item 2 stands at the scroll origin at once; the panel grows from nothing.
    EXPECT_FLOAT_EQ(contentX(*s.boardscroll), -localX(s.boards[2]));
    EXPECT_FLOAT_EQ(s.boardsWindowPopup->transform().localScale().x, 0.0f);
    EXPECT_NE(s.selectedBoard->parent(), s.boards[2].get()) << "the marker waits";
    // Two runs bracket the end of the opening: at 0.45 s the marker has not moved, at 0.55 s it
    // has and the panel is at full size.
    backend->run(0.45);
    EXPECT_NE(s.selectedBoard->parent(), s.boards[2].get());
    backend->run(0.1);
    EXPECT_FLOAT_EQ(s.boardsWindowPopup->transform().localScale().x, 1.0f);
    EXPECT_EQ(s.selectedBoard->parent(), s.boards[2].get());
    // The marker becomes a child of the chosen item, so its local x must be 0 to sit on that item
    // and not at an offset from its former parent.
    EXPECT_FLOAT_EQ(s.selectedBoard->transform().localPosition().x, 0.0f);

    // A second press closes it in 0.2 s.
    s.showBoardsWindow();
    // At 0.15 s the window must still be active, at 0.25 s it must be gone.
    backend->run(0.15);
    EXPECT_TRUE(s.boardsWindow->activeSelf());
    backend->run(0.1);
    EXPECT_FALSE(s.boardsWindow->activeSelf());
}

TEST_F(SkinPickersTest, ChoosingAPictureStoresItMovesTheMarkerAndSlidesTheList) {
    SettingController& s = open();
    s.showBgWindow();
    // Long enough for the opening to finish, since the marker reaches the stored item only then.
    backend->run(0.6);
    ASSERT_EQ(s.selectedBg->parent(), s.Bgs[0].get());
    ASSERT_FLOAT_EQ(contentX(*s.Bgscroll), 0.0f);

    s.selectBg(1);
    EXPECT_EQ(prefs().getInt(PrefsKeys::Bg), 1);
    EXPECT_FALSE(prefs().hasInt(PrefsKeys::Board));
    EXPECT_EQ(s.selectedBg->parent(), s.Bgs[1].get()) << "the marker moves at once";
    // Checked partway through the slide, where the content must lie strictly between the old and
    // new positions; after 0.55 s in all it must have arrived.
    backend->run(0.25);
    const float halfway = contentX(*s.Bgscroll);
    EXPECT_LT(halfway, 0.0f);
    EXPECT_GT(halfway, -localX(s.Bgs[1]));
    backend->run(0.3);
    EXPECT_FLOAT_EQ(contentX(*s.Bgscroll), -localX(s.Bgs[1]));

    // A picture the window does not offer changes nothing.
    s.selectBg(9);
    s.selectBoard(-1);
    EXPECT_EQ(prefs().getInt(PrefsKeys::Bg), 1);
    EXPECT_FALSE(prefs().hasInt(PrefsKeys::Board));

    // The board window keeps its own key and list.
    s.selectBoard(3);
    EXPECT_EQ(prefs().getInt(PrefsKeys::Board), 3);
    EXPECT_EQ(prefs().getInt(PrefsKeys::Bg), 1);
    EXPECT_EQ(s.selectedBoard->parent(), s.boards[3].get());
}

TEST_F(SkinPickersTest, AListDialogOpensOnceFillsItsIconsAndClosesOnAPick) {
    SettingController& s = open();
    SceneObject* parent = &s.object();
    // The parent needs an image because closing the dialog sets that image's alpha to 0, which is
    // checked after the pick.
    parent->addComponent<platform::UiImage>();
    // A dialog opens inside a layout; without one there is nowhere to open it.
    EXPECT_EQ(DialogShowListChangeBoard::show(nullptr), nullptr);
    EXPECT_FALSE(DialogShowListChangeBoard::isShow);
    EXPECT_TRUE(world().findComponents<DialogShowListChangeBoard>(true).empty());
    auto* dialog = DialogShowListChangeBoard::show(parent);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(DialogShowListChangeBoard::isShow);
    // The open flag is kept per kind of dialog, so an open board dialog does not mark the
    // background one as open.
    EXPECT_FALSE(DialogShowListChangeBackground::isShow);
    EXPECT_EQ(DialogShowListChangeBoard::show(parent), nullptr) << "one at a time";
    EXPECT_EQ(world().findComponents<DialogShowListChangeBoard>().size(), 1u);
    EXPECT_EQ(dialog->object().parent(), parent);
    EXPECT_FLOAT_EQ(dialog->transform().localScale().x, 0.0f);
    backend->run(0.55);
    EXPECT_NEAR(dialog->transform().localScale().x, 1.0f, 1e-4);

    // Two icons, numbered in order, showing the board icons.
    std::vector<SelectBoardItem*> items = world().findComponents<SelectBoardItem>();
    ASSERT_EQ(items.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(items[static_cast<std::size_t>(i)]->id, i);
        // The test pictures are told apart by width: icon 0 is 20 wide and icon 1 is 21.
        EXPECT_EQ(widthOf(items[static_cast<std::size_t>(i)]->component<platform::UiImage>()),
                  20 + i);
    }

    items[1]->onSelectackGround();
    EXPECT_EQ(info().SkinBoard(), 1);
    EXPECT_EQ(prefs().getString(PrefsKeys::kSkinBoard), "1") << "saved at once";
    EXPECT_FALSE(DialogShowListChangeBoard::isShow);
    EXPECT_FLOAT_EQ(parent->component<platform::UiImage>()->alpha(), 0.0f);
    // The flag drops at the pick, but the object lives on while it fades: alpha is 0 after 0.2 s
    // and the object is gone by 0.35 s. The `dialog` pointer must not be used after that.
    backend->run(0.2);
    EXPECT_FLOAT_EQ(dialog->groupAlpha->alpha(), 0.0f);
    backend->run(0.15);
    EXPECT_TRUE(world().findComponents<DialogShowListChangeBoard>(true).empty());
    EXPECT_NE(DialogShowListChangeBoard::show(parent), nullptr) << "it may open again";
}

TEST_F(SkinPickersTest, TheBackgroundDialogSetsTheSkinIdAndClosesFromItsOwnButton) {
    SettingController& s = open();
    auto* dialog = DialogShowListChangeBackground::show(&s.object());
    ASSERT_NE(dialog, nullptr);
    std::vector<SelectBackgroundItem*> items = world().findComponents<SelectBackgroundItem>();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(widthOf(items[1]->component<platform::UiImage>()), 41);
    items[1]->onSelectackGround();
    EXPECT_EQ(info().SkinId(), 1);
    EXPECT_EQ(prefs().getString(PrefsKeys::kSkinId), "1");

    // No frames run between the pick and this call, so a new dialog can open without waiting for
    // the last one to fade out.
    auto* second = DialogShowListChangeBackground::show(&s.object());
    ASSERT_NE(second, nullptr);
    second->onClosePopup();
    EXPECT_FALSE(DialogShowListChangeBackground::isShow);
    EXPECT_EQ(info().SkinId(), 1) << "closing picks nothing";
    // A dialog that goes with its scene while open does not keep its kind shut.
    auto* third = DialogShowListChangeBackground::show(&s.object());
    ASSERT_NE(third, nullptr);
    close(s);
    EXPECT_FALSE(DialogShowListChangeBackground::isShow);
}

}  // namespace
