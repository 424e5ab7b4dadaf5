// The move-hint setting as the game plays it: the stored setting decides whether the
// can-move markers show at the start of the person's turn, and a change made on the
// settings screen over a game holds from the game's resumption on.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "board/CheckerBoard.h"
#include "board/Hint.h"
#include "platform/objects/SceneObject.h"
#include "screens/MenuAndGameFixture.h"

namespace {

class GameHintSettingTest : public MenuAndGameFixture {
public:
    // The markers showing on the board.
    int markersShown() {
        int shown = 0;
        for (const Hint* h : board()->hints()) shown += h != nullptr && h->object().activeSelf();
        return shown;
    }
    // The pieces of the side to move that have a legal turn: the can-move markers hints on.
    int movablePieces() {
        std::set<std::pair<int, int>> from;
        for (const CheckerBoard::Turn& t : board()->legalsMoves())
            from.insert({t.front().from.x, t.front().from.y});
        return static_cast<int>(from.size());
    }
    // The settings over the game, the move-hint switch pressed, and back to the game.
    void switchHintsInTheSettings() {
        clickOn(under(find("Play Bar"), "Settings"));
        ASSERT_TRUE(backend->runUntil([this] { return find("Move hints Switch") != nullptr; }, 2));
        run(0.5);
        clickOn(find("Move hints Switch"));
        clickOn(find("Resume Button"));
        ASSERT_TRUE(backend->runUntil([this] { return !open(kSettingsScene) && gameReady(); }, 2));
    }
};

TEST_F(GameHintSettingTest, TheStoredSettingDecidesTheCanMoveMarkersOfThePersonsTurn) {
    struct Case {
        const char* stored;  // the text under "kShowHint"; null for none
        bool shown;
    };
    for (const Case c : {Case{"0", false}, Case{"1", true}, Case{nullptr, true}}) {
        SCOPED_TRACE(c.stored != nullptr ? c.stored : "none stored");
        toMenu();
        if (c.stored != nullptr) {
            prefs().setString("kShowHint", c.stored);
        } else {
            prefs().deleteKey("kShowHint");
        }
        // The settings as the game reads them when it starts.
        controller().MyGameInfo().LoadData();
        menuPopup("Easy");
        if (HasFatalFailure()) return;
        ASSERT_GT(movablePieces(), 0);
        EXPECT_EQ(markersShown(), c.shown ? movablePieces() : 0);
        // A piece pressed shows its paths either way.
        const CheckerBoard::Turn turn = board()->legalsMoves().front();
        board()->GiveMeFakeRaycast(turn.front().from.x, turn.front().from.y);
        EXPECT_GE(markersShown(), 2);
    }
}

TEST_F(GameHintSettingTest, AChangeInTheSettingsOverAGameHoldsFromTheResumption) {
    menuPopup("Easy");
    if (HasFatalFailure()) return;
    ASSERT_EQ(markersShown(), movablePieces());

    switchHintsInTheSettings();
    if (HasFatalFailure()) return;
    EXPECT_EQ(controller().MyGameInfo().ShowHint(), 0);
    EXPECT_EQ(markersShown(), 0) << "hints off on the turn the settings were opened over";
    playATurn();
    if (HasFatalFailure()) return;
    EXPECT_EQ(markersShown(), 0) << "hints off at the next turn of the person's";

    switchHintsInTheSettings();
    if (HasFatalFailure()) return;
    playATurn();
    if (HasFatalFailure()) return;
    ASSERT_GT(movablePieces(), 0);
    EXPECT_EQ(markersShown(), movablePieces()) << "and on again";
}

}  // namespace
