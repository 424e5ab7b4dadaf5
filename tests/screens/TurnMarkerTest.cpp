// Which side is to move, as the game screen shows it: the card of the side to move lit (its
// glow on, at full strength), the other dimmed, and the star centred in the gap between that
// card and the board's frame, clear of both while it bobs. Against the computer, with two
// players, after an undo, and with the high-contrast board.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "board/AiHandOff.h"
#include "board/CheckerBoard.h"
#include "persistence/GameInfo.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiPlacement.h"
#include "platform/ui/UiRect.h"
#include "screens/GameScreensFixture.h"
#include "session/Turn.h"

using Assets::Script::Role;
using platform::CanvasRect;
using platform::SceneObject;

namespace {

// A gap this many canvas units wide at least is kept between the star and its neighbours.
constexpr float kMargin = 8;

CanvasRect shown(const SceneObject& o) {
    return platform::UiPlacement::shownRect(*o.component<platform::UiRect>());
}

class TurnMarkerTest : public GameScreensFixture {
protected:
    CheckerBoard& board() { return *session().checkerBoard; }
    SceneObject& card(bool player) { return *(player ? game().PlayerCard : game().AICard); }
    SceneObject& marker() { return game().TurnImg->object(); }
    float alphaOf(bool player) { return card(player).component<platform::FadeGroup>()->alpha(); }
    bool glows(bool player) { return under(&card(player), "Glow")->activeSelf(); }

    // What the screen shows now: which card is lit, the other dimmed, the star beside it.
    void expectShown(bool playerToMove, float dimmed = 0.55f) {
        SCOPED_TRACE(playerToMove ? "the player's side to move" : "the opponent's side to move");
        EXPECT_FLOAT_EQ(alphaOf(playerToMove), 1.0f);
        EXPECT_TRUE(glows(playerToMove));
        EXPECT_FLOAT_EQ(alphaOf(!playerToMove), dimmed);
        EXPECT_FALSE(glows(!playerToMove));
        const CanvasRect star = shown(marker());
        const CanvasRect lit = shown(card(playerToMove));
        EXPECT_NEAR(star.center().x, lit.center().x, 0.5f) << "centred under the card";
        // The star stands in the gap on the lit card's side of the board, clear of the card
        // and of the frame even at the top of its bob.
        // The star bobs up from where its holder stands.
        const float rest = shown(*marker().parent()).center().y;
        const float rise = marker().component<Turn>()->riseInLocalUnits();
        const float bottom = rest - star.height / 2;
        const float top = rest + star.height / 2 + rise;
        if (playerToMove) {
            EXPECT_GE(bottom, lit.y + lit.height + kMargin) << "above the person's card";
            EXPECT_LE(top, frameBottom() - kMargin) << "below the board's frame";
        } else {
            EXPECT_LE(top, lit.y - kMargin) << "below the opponent's card";
            EXPECT_GE(bottom, frameTop() + kMargin) << "above the board's frame";
        }
    }
    // The board's frame in canvas units, whatever the board size (the camera shows the grid's
    // n squares across the width): the grid and the frame's rim around it.
    static float frameHeight() {
        const float grid = 1080.0f * GameScene::kBoardScale;
        return grid / (1 - 2 * GameScene::kFrameRimShare);
    }
    float frameTop() { return 960 + frameHeight() / 2; }
    float frameBottom() { return 960 - frameHeight() / 2; }

    // Plays the first legal turn of the side to move by pressing its squares, and lets it
    // slide.
    void play() {
        CheckerBoard& b = board();
        ASSERT_FALSE(b.legalsMoves().empty());
        const CheckerBoard::Turn t = b.legalsMoves().front();
        b.GiveMeFakeRaycast(t.front().from.x, t.front().from.y);
        b.GiveMeFakeRaycast(t.back().to.x, t.back().to.y);
        ASSERT_TRUE(backend->runUntil([&b] { return !b.IsAnimating(); }, 10));
        backend->step();
    }
    // Runs until the computer has answered and the person may press again.
    void untilPersonToMove() {
        for (int i = 0; i < 20000; ++i) {
            CheckerBoard& b = board();
            if (b.InputOpen() && b.CurrentTurn() == Role::Black && !b.IsAnimating()) break;
            const auto& block = b.aiHandOff();
            if (block && !block->isDone())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            else
                backend->step();
        }
        backend->step();
        ASSERT_EQ(board().CurrentTurn(), Role::Black);
    }
};

TEST_F(TurnMarkerTest, AgainstTheComputerTheLitCardAndTheStarFollowTheSideToMove) {
    startGame("EASY");
    ASSERT_EQ(board().CurrentTurn(), Role::Black);
    expectShown(true);
    play();
    ASSERT_EQ(board().CurrentTurn(), Role::White);
    expectShown(false);
    untilPersonToMove();
    expectShown(true);
    // Undo takes back both turns: the person is to move again.
    play();
    untilPersonToMove();
    clickOn(find("Undo"));
    backend->step();
    ASSERT_EQ(board().CurrentTurn(), Role::Black);
    expectShown(true);
}

TEST_F(TurnMarkerTest, WithTwoPlayersTheLitCardGoesWithEveryTurnAndAnUndo) {
    startGame("TWOPLAYER");
    ASSERT_EQ(board().CurrentTurn(), Role::White) << "player two opens";
    expectShown(false);
    for (const bool playerOne : {true, false, true}) {
        play();
        expectShown(playerOne);
    }
    // Undo takes back the last two turns: player one is to move again.
    clickOn(find("Undo"));
    backend->step();
    ASSERT_EQ(board().CurrentTurn(), Role::Black);
    expectShown(true);
    play();
    expectShown(false);
    // A new game starts with player two again.
    game().regenBoard();
    backend->step();
    ASSERT_EQ(board().CurrentTurn(), Role::White);
    expectShown(false);
}

TEST_F(TurnMarkerTest, TheStarKeepsClearOfCardAndFrameOnEveryBoardSize) {
    for (const GameBoardSizeType size :
         {GameBoardSizeType::Size6x6, GameBoardSizeType::Size8x8, GameBoardSizeType::Size10x10}) {
        SCOPED_TRACE(static_cast<int>(size));
        controller().MyGameInfo().CurrentBoardSize(size);
        startGame("TWOPLAYER");
        expectShown(false);
        play();
        expectShown(true);
    }
}

TEST_F(TurnMarkerTest, TheHighContrastBoardDimsTheOtherCardMoreAndLightsInYellow) {
    prefs().setInt(PrefsKeys::highContrastBoard, 1);
    startGame("EASY");
    expectShown(true, 0.35f);
    const platform::Colour glow =
        under(&card(true), "Glow")->component<platform::UiImage>()->colour();
    const platform::Colour star = game().TurnImg->colour();
    EXPECT_FLOAT_EQ(glow.b, 0.0f) << "pure yellow";
    EXPECT_FLOAT_EQ(star.b, 0.0f);
    play();
    expectShown(false, 0.35f);
}

}  // namespace
