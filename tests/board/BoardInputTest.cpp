#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BoardPressFixture.h"
#include "board/Hint.h"
#include "board/InputManager.h"
#include "board/Tile.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/HitArea2D.h"
#include "platform/HitArea3D.h"
#include "platform/ImageRenderer.h"
#include "platform/Resources.h"
#include "platform/UiRect.h"
#include "platform/ui/UiButton.h"

using Assets::Script::CheckersLogic;
using Assets::Script::Position;
using Assets::Script::Role;
using Assets::Script::RuleSet;

namespace {

using BoardInputTest = BoardPressFixture;

TEST_F(BoardInputTest, SelectingAPieceShowsItsPathsAndPressingItsDestinationPlaysTheTurn) {
    CheckerBoard& b = startBoard(GameModeType::TWOPLAYER);
    ASSERT_EQ(b.CurrentTurn(), Role::White);
    // White's man on (1, 5) may go to (0, 4) or (2, 4).
    clickSquare(1, 5);
    EXPECT_EQ(b.moveFrom(), (Position{1, 5}));
    EXPECT_EQ(look(b, 1, 5), Look::Selected);
    EXPECT_EQ(look(b, 0, 4), Look::Selected);
    EXPECT_EQ(look(b, 2, 4), Look::Selected);
    // The other movable pieces keep their can-move markers.
    EXPECT_EQ(look(b, 3, 5), Look::CanMove);
    EXPECT_EQ(gameStartedCount, 1);

    // Pressing another movable piece moves the selection there.
    clickSquare(3, 5);
    EXPECT_EQ(b.moveFrom(), (Position{3, 5}));
    EXPECT_EQ(look(b, 0, 4), Look::Hidden);
    EXPECT_EQ(look(b, 1, 5), Look::CanMove);

    clickSquare(4, 4);
    EXPECT_EQ(b.logic->PieceAt(4, 4), Role::White);
    EXPECT_EQ(b.logic->PieceAt(3, 5), Role::NONE);
    ASSERT_TRUE(untilTurnShown(b));
    EXPECT_EQ(b.CurrentTurn(), Role::Black);
    EXPECT_EQ(b.moveFrom(), (Position{-1, -1}));

    // Black's first selection does not start the clock again.
    clickSquare(2, 2);
    EXPECT_EQ(b.moveFrom(), (Position{2, 2}));
    EXPECT_EQ(gameStartedCount, 1);
}

TEST_F(BoardInputTest, AWrongPressShowsTheErrorLookOnlyWhileItIsHeld) {
    CheckerBoard& b = startBoard(GameModeType::EASY);
    ASSERT_EQ(b.CurrentTurn(), Role::Black);
    // A piece with no turn (behind the front row), an opposing piece, an empty square.
    for (const Position at : {Position{0, 0}, Position{1, 5}, Position{3, 3}}) {
        SCOPED_TRACE(::testing::Message() << at.x << "," << at.y);
        press(centreOf(at.x, at.y));
        EXPECT_EQ(look(b, at.x, at.y), Look::Error);
        EXPECT_EQ(countLook(b, Look::Error), 1);
        EXPECT_EQ(countLook(b, Look::CanMove), 4);
        release();
        EXPECT_EQ(look(b, at.x, at.y), Look::Hidden);
        EXPECT_TRUE(b.errorsHintObject().empty());
    }
    EXPECT_EQ(gameStartedCount, 0);

    // Outside the grid but on the hit area: judged wrong, with no marker anywhere.
    press(screenOf({-4.25f, 0.5f}));
    EXPECT_EQ(countLook(b, Look::Error), 0);
    EXPECT_EQ(countLook(b, Look::CanMove), 4);
    release();

    // Off the hit area altogether: no press at all, the selection stays.
    clickSquare(2, 2);
    press(screenOf({4.75f, 0.5f}));
    EXPECT_EQ(b.moveFrom(), (Position{2, 2}));
    release();
}

TEST_F(BoardInputTest, ADoubleCaptureMarksItsPathAndIsChosenOnlyByItsFinalSquare) {
    CheckerBoard& b = startBoard(GameModeType::EASY, true,
                                 storedGame({{{2, 2}, Role::Black},
                                             {{3, 3}, Role::White},
                                             {{5, 5}, Role::White},
                                             {{1, 7}, Role::White}}));
    ASSERT_EQ(b.CurrentTurn(), Role::Black);
    clickSquare(2, 2);
    EXPECT_EQ(look(b, 2, 2), Look::Selected);
    EXPECT_EQ(look(b, 3, 3), Look::MovePath);
    EXPECT_EQ(look(b, 4, 4), Look::MovePath);
    EXPECT_EQ(look(b, 5, 5), Look::MovePath);
    EXPECT_EQ(look(b, 6, 6), Look::Selected);

    // The middle landing square is no destination: the selection drops and it is wrong.
    press(centreOf(4, 4));
    EXPECT_EQ(b.moveFrom(), (Position{-1, -1}));
    EXPECT_EQ(look(b, 4, 4), Look::Error);
    EXPECT_EQ(look(b, 6, 6), Look::Hidden);
    EXPECT_EQ(look(b, 2, 2), Look::CanMove);
    EXPECT_EQ(b.logic->PieceAt(2, 2), Role::Black);
    release();

    clickSquare(2, 2);
    clickSquare(6, 6);
    EXPECT_EQ(b.logic->PieceAt(6, 6), Role::Black);
    EXPECT_EQ(b.logic->PieceAt(3, 3), Role::NONE);
    EXPECT_EQ(b.logic->PieceAt(5, 5), Role::NONE);
}

TEST_F(BoardInputTest, AFlyingKingsCaptureMarksEverySquarePassedOver) {
    CheckerBoard& b = startBoard(
        GameModeType::EASY, true,
        storedGame({{{0, 0}, Role::KING_RED}, {{3, 3}, Role::White}, {{7, 1}, Role::White}}));
    clickSquare(0, 0);
    EXPECT_EQ(look(b, 0, 0), Look::Selected);
    for (const Position at : {Position{1, 1}, Position{2, 2}, Position{3, 3}})
        EXPECT_EQ(look(b, at.x, at.y), Look::MovePath) << at.x << "," << at.y;
    EXPECT_EQ(look(b, 4, 4), Look::Selected);
}

TEST_F(BoardInputTest, GetCellBetweenMoveListsTheSquaresPassedOverInOrder) {
    CheckerBoard& b = startBoard(GameModeType::TWOPLAYER);
    using Assets::Script::CheckersMove;
    EXPECT_TRUE(b.GetCellBetweenMove(CheckersMove(2, 2, 3, 3)).empty());
    EXPECT_EQ(b.GetCellBetweenMove(CheckersMove(2, 2, 3, 3, 4, 4)),
              (std::vector<Position>{{3, 3}}));
    // A flying king's capture passes over empty squares too, in either direction.
    EXPECT_EQ(b.GetCellBetweenMove(CheckersMove(6, 1, 4, 3, 2, 5)),
              (std::vector<Position>{{5, 2}, {4, 3}, {3, 4}}));
}

TEST_F(BoardInputTest, APressOnASquareBorderGoesToTheEvenSquare) {
    CheckerBoard& b = startBoard(GameModeType::EASY);
    // Each point lies exactly on a border; the playable square with the even index along
    // that axis gets the error marker (rounding halves up or away from zero would pick the
    // other neighbour).
    struct Case {
        platform::Vec2 world;
        Position square;
    };
    for (const Case& c : {Case{{-1.0f, 0.5f}, {2, 4}},     // x 2.5 -> 2
                          Case{{0.0f, 0.5f}, {4, 4}},      // x 3.5 -> 4
                          Case{{-1.5f, 1.0f}, {2, 4}},     // y 4.5 -> 4
                          Case{{-1.5f, 0.0f}, {2, 4}}}) {  // y 3.5 -> 4
        SCOPED_TRACE(::testing::Message() << c.world.x << "," << c.world.y);
        press(screenOf(c.world));
        EXPECT_EQ(look(b, c.square.x, c.square.y), Look::Error);
        EXPECT_EQ(countLook(b, Look::Error), 1);
        release();
    }
}

TEST_F(BoardInputTest, HintsOffHideCanMoveMarkersOnlyAgainstTheComputer) {
    {
        CheckerBoard& b = startBoard(GameModeType::EASY, false);
        EXPECT_EQ(countLook(b, Look::CanMove), 0);
        // Selection and error markers do not depend on the setting.
        clickSquare(2, 2);
        EXPECT_EQ(look(b, 2, 2), Look::Selected);
        EXPECT_EQ(look(b, 3, 3), Look::Selected);
        EXPECT_EQ(countLook(b, Look::CanMove), 0);
        press(centreOf(4, 4));
        EXPECT_EQ(look(b, 4, 4), Look::Error);
        release();
        EXPECT_EQ(look(b, 4, 4), Look::Hidden);
        boardObject->destroy();
        backend->step();
    }
    CheckerBoard& b = startBoard(GameModeType::TWOPLAYER, false);
    EXPECT_EQ(countLook(b, Look::CanMove), 4);
}

TEST_F(BoardInputTest, PressesOverTheInterfaceOrOnTheComputersTurnDoNotReachTheBoard) {
    CheckerBoard& b = startBoard(GameModeType::EASY);
    platform::SceneObject* canvas = platform::SceneObject::create("Canvas");
    canvas->addComponent<platform::Canvas>();
    platform::SceneObject* cover = platform::SceneObject::create("Cover", canvas);
    auto* rect = cover->addComponent<platform::UiRect>();
    rect->setAnchorMin({0, 0});
    rect->setAnchorMax({1, 1});
    rect->setSizeDelta({0, 0});
    cover->addComponent<platform::UiButton>();
    backend->step();

    clickSquare(2, 2);
    EXPECT_EQ(b.moveFrom(), (Position{-1, -1}));
    EXPECT_EQ(gameStartedCount, 0);

    cover->setActive(false);
    clickSquare(2, 2);
    clickSquare(3, 3);
    ASSERT_TRUE(untilTurnShown(b));
    ASSERT_EQ(b.CurrentTurn(), Role::White);
    // The computer's turn: presses are not judged, neither on a red man the person could
    // move last turn nor on a white one. Checked while the press is held, before a release
    // could clear what it did.
    for (const Position at : {Position{0, 2}, Position{1, 5}}) {
        SCOPED_TRACE(::testing::Message() << at.x << "," << at.y);
        ASSERT_EQ(b.CurrentTurn(), Role::White);
        press(centreOf(at.x, at.y));
        EXPECT_EQ(b.moveFrom(), (Position{-1, -1}));
        EXPECT_EQ(look(b, at.x, at.y), Look::Hidden);
        EXPECT_TRUE(b.errorsHintObject().empty());
        release();
    }
}

TEST_F(BoardInputTest, TilesPressTheirSquareAndAPressSeenByBothPathsIsJudgedOnce) {
    CheckerBoard& b = startBoard(GameModeType::TWOPLAYER);
    platform::SceneObject* manager = platform::SceneObject::create("Input manager");
    manager->addComponent<InputManager>();
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            platform::SceneObject* o = platform::SceneObject::create("Tile");
            o->transform().setPosition(
                {static_cast<float>(x) - 3.5f, static_cast<float>(y) - 3.5f, 0});
            o->addComponent<platform::HitArea3D>()->setSize({1, 1, 0});
            auto* tile = o->addComponent<Tile>();
            tile->checkerBoard = &b;
            tile->x = x;
            tile->y = y;
        }
    }
    // Both paths see these presses. Judged twice, the destination press would be judged
    // again for Black, on the square White just moved to, and flag an error there.
    press(centreOf(1, 5));
    EXPECT_EQ(b.moveFrom(), (Position{1, 5}));
    release();
    press(centreOf(2, 4));
    EXPECT_EQ(b.logic->PieceAt(2, 4), Role::White);
    EXPECT_TRUE(b.errorsHintObject().empty());
    release();
    ASSERT_TRUE(untilTurnShown(b));
    EXPECT_EQ(b.moveFrom(), (Position{-1, -1}));

    // Without the board's hit area only the tiles are left, and they still work.
    boardObject->component<platform::HitArea2D>()->setEnabled(false);
    clickSquare(2, 2);
    EXPECT_EQ(b.moveFrom(), (Position{2, 2}));
    EXPECT_EQ(look(b, 3, 3), Look::Selected);
}

TEST_F(BoardInputTest, AFinishedGameJudgesNoMorePressesEvenBeforeItIsPaused) {
    CheckerBoard& b = startBoard(GameModeType::EASY, true,
                                 storedGame({{{2, 2}, Role::Black}, {{4, 4}, Role::White}}));
    // Black steps in front of the White man, which must capture back onto (2, 2): Black has
    // nothing left.
    clickSquare(2, 2);
    clickSquare(3, 3);
    ASSERT_TRUE(untilTurnShown(b));
    ASSERT_TRUE(backend->runUntil([&b] { return b.aiHandOff() != nullptr; }, 1.0));
    ASSERT_TRUE(waitForWorker(*b.aiHandOff()));
    backend->step();
    ASSERT_TRUE(untilTurnShown(b));
    ASSERT_EQ(events.back(), "end(1,0)");
    EXPECT_FALSE(b.isPlaying());

    // Black's turn from the last open position started on (2, 2) too.
    events.clear();
    const std::size_t played = b.logic->histories.size();
    clickSquare(2, 2);
    clickSquare(1, 3);
    backend->run(1.0);
    EXPECT_EQ(b.logic->histories.size(), played);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(b.logic->PieceAt(2, 2), Role::White);
    EXPECT_EQ(countLook(b, Look::Error), 0);
}

}  // namespace
