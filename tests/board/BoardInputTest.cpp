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
#include "board/AiHandOff.h"
#include "board/Hint.h"
#include "board/InputManager.h"
#include "board/Tile.h"
#include "platform/media/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiRect.h"
#include "platform/view/Camera.h"
#include "platform/view/HitArea2D.h"
#include "platform/view/HitArea3D.h"
#include "platform/view/ImageRenderer.h"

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

// The man on (2,2) takes (3,3) and then either (5,5) to end on (6,6) or (3,5) to end on
// (2,6); or it takes (1,3) alone and ends on (0,4). The White man on (7,7) stays out of
// reach.
std::unique_ptr<CheckersLogic> branchingCapture() {
    return storedGame({{{2, 2}, Role::Black},
                       {{3, 3}, Role::White},
                       {{5, 5}, Role::White},
                       {{3, 5}, Role::White},
                       {{1, 3}, Role::White},
                       {{7, 7}, Role::White}});
}

TEST_F(BoardInputTest, ADoubleCaptureMarksItsPathAndItsFinalSquareAtOncePlaysIt) {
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

    clickSquare(6, 6);
    EXPECT_EQ(b.logic->PieceAt(6, 6), Role::Black);
    EXPECT_EQ(b.logic->PieceAt(3, 3), Role::NONE);
    EXPECT_EQ(b.logic->PieceAt(5, 5), Role::NONE);
}

TEST_F(BoardInputTest, AMultiCaptureIsPressedHopByHopOrByItsFinalSquare) {
    struct Case {
        const char* what;
        std::vector<Position> presses;  // after the piece on (2,2)
        Position lands;
        std::vector<Position> taken;
        std::vector<Position> kept;
    };
    const Case cases[] = {
        {"hop by hop, the right-hand branch",
         {{4, 4}, {6, 6}},
         {6, 6},
         {{3, 3}, {5, 5}},
         {{3, 5}, {1, 3}}},
        {"hop by hop, the left-hand branch",
         {{4, 4}, {2, 6}},
         {2, 6},
         {{3, 3}, {3, 5}},
         {{5, 5}, {1, 3}}},
        {"the final square at once", {{6, 6}}, {6, 6}, {{3, 3}, {5, 5}}, {{3, 5}, {1, 3}}},
        {"the single capture at once", {{0, 4}}, {0, 4}, {{1, 3}}, {{3, 3}, {5, 5}, {3, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CheckerBoard& b = startBoard(GameModeType::EASY, true, branchingCapture());
        clickSquare(2, 2);
        for (const Position& at : c.presses) {
            ASSERT_FALSE(b.IsAnimating()) << "played before " << at.x << "," << at.y;
            clickSquare(at.x, at.y);
        }
        ASSERT_TRUE(b.IsAnimating()) << "the turn is played";
        ASSERT_TRUE(untilTurnShown(b));
        EXPECT_EQ(b.CurrentTurn(), Role::White);
        EXPECT_EQ(b.logic->PieceAt(2, 2), Role::NONE);
        EXPECT_EQ(b.logic->PieceAt(c.lands.x, c.lands.y), Role::Black);
        for (const Position& p : c.taken) EXPECT_EQ(b.logic->PieceAt(p.x, p.y), Role::NONE);
        for (const Position& p : c.kept) EXPECT_EQ(b.logic->PieceAt(p.x, p.y), Role::White);
        // The views agree: the man stands where it landed, the taken are gone.
        expectViewsMatchEngine(b);
        EXPECT_EQ(b.logic->histories.size(), 1u) << "one turn";
        boardObject->destroy();
        backend->step();
    }
}

TEST_F(BoardInputTest, EachHopNarrowsTheMarkersToTheTurnsStillPossible) {
    CheckerBoard& b = startBoard(GameModeType::EASY, true, branchingCapture());
    clickSquare(2, 2);
    // Every turn of the piece: the landings where a turn ends as destinations.
    EXPECT_EQ(look(b, 2, 2), Look::Selected);
    EXPECT_EQ(look(b, 4, 4), Look::MovePath);
    EXPECT_EQ(look(b, 6, 6), Look::Selected);
    EXPECT_EQ(look(b, 2, 6), Look::Selected);
    EXPECT_EQ(look(b, 0, 4), Look::Selected);
    EXPECT_EQ(look(b, 1, 3), Look::MovePath);

    const int clicks = backend->audio().playCount("click");
    clickSquare(4, 4);
    EXPECT_EQ(b.moveFrom(), (Position{2, 2})) << "still selected";
    EXPECT_FALSE(b.IsAnimating());
    EXPECT_EQ(b.logic->PieceAt(2, 2), Role::Black);
    EXPECT_EQ(backend->audio().playCount("click"), clicks + 1);
    EXPECT_EQ(backend->audio().playCount("error"), 0);
    // The hop is marked as passed; both branches through it are still shown.
    EXPECT_EQ(look(b, 2, 2), Look::Selected);
    EXPECT_EQ(look(b, 3, 3), Look::MovePath);
    EXPECT_EQ(look(b, 4, 4), Look::Passed);
    EXPECT_EQ(look(b, 5, 5), Look::MovePath);
    EXPECT_EQ(look(b, 6, 6), Look::Selected);
    EXPECT_EQ(look(b, 3, 5), Look::MovePath);
    EXPECT_EQ(look(b, 2, 6), Look::Selected);
    // The single capture over (1,3) is not possible any more: its markers went.
    EXPECT_EQ(look(b, 1, 3), Look::Hidden);
    EXPECT_EQ(look(b, 0, 4), Look::Hidden);
    EXPECT_EQ(countLook(b, Look::Passed), 1);
    EXPECT_TRUE(b.errorsHintObject().empty());
}

TEST_F(BoardInputTest, AHopOffTheRemainingPathsDropsTheSelectionLikeAWrongDestination) {
    CheckerBoard& b = startBoard(GameModeType::EASY, true, branchingCapture());
    clickSquare(2, 2);
    clickSquare(4, 4);
    ASSERT_EQ(look(b, 4, 4), Look::Passed);
    // (2,4) is no landing of the turns through (4,4); (3,3) is a captured piece's square.
    for (const Position at : {Position{2, 4}, Position{3, 3}}) {
        SCOPED_TRACE(::testing::Message() << at.x << "," << at.y);
        if (b.moveFrom() != Position{2, 2}) {
            clickSquare(2, 2);
            clickSquare(4, 4);
        }
        press(centreOf(at.x, at.y));
        EXPECT_EQ(b.moveFrom(), (Position{-1, -1}));
        EXPECT_FALSE(b.IsAnimating());
        EXPECT_EQ(countLook(b, Look::Passed), 0);
        EXPECT_EQ(look(b, 6, 6), Look::Hidden);
        EXPECT_EQ(look(b, 2, 2), Look::CanMove);
        release();
    }
    // The empty square is judged as a new selection: wrong, with the error marker while held.
    clickSquare(2, 2);
    clickSquare(4, 4);
    press(centreOf(2, 4));
    EXPECT_EQ(look(b, 2, 4), Look::Error);
    release();
    // The square a narrowed-away turn lands on is no landing any more either.
    clickSquare(2, 2);
    clickSquare(4, 4);
    clickSquare(0, 4);
    EXPECT_EQ(b.moveFrom(), (Position{-1, -1}));
    EXPECT_FALSE(b.IsAnimating());
    // Starting again from the piece: every turn is open again, and the single capture plays.
    clickSquare(2, 2);
    EXPECT_EQ(look(b, 0, 4), Look::Selected);
    EXPECT_EQ(countLook(b, Look::Passed), 0);
    clickSquare(0, 4);
    ASSERT_TRUE(untilTurnShown(b));
    EXPECT_EQ(b.logic->PieceAt(0, 4), Role::Black);
    EXPECT_EQ(b.logic->PieceAt(1, 3), Role::NONE);
    EXPECT_EQ(b.logic->PieceAt(3, 3), Role::White);
}

TEST_F(BoardInputTest, AFlyingKingsHopMayBeAnyLandingBehindTheTakenPieceThatGoesOn) {
    // The king on (0,0) takes (2,2) and may land on (3,3) to take (2,4) next, on (4,4) to
    // take (5,3) next, or on (5,5), (6,6) or (7,7) and stop.
    const std::vector<PlacedPiece> pieces = {{{0, 0}, Role::KING_RED},
                                             {{2, 2}, Role::White},
                                             {{2, 4}, Role::White},
                                             {{5, 3}, Role::White}};
    struct Case {
        const char* what;
        std::vector<Position> presses;  // after the king
        Position lands;
        std::vector<Position> taken;
    };
    const Case cases[] = {
        {"a landing that goes on, then the far square", {{4, 4}, {7, 1}}, {7, 1}, {{2, 2}, {5, 3}}},
        {"the other landing that goes on, then its end",
         {{3, 3}, {0, 6}},
         {0, 6},
         {{2, 2}, {2, 4}}},
        {"a landing where the capture stops", {{5, 5}}, {5, 5}, {{2, 2}}},
        {"the final square of a double at once", {{6, 2}}, {6, 2}, {{2, 2}, {5, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CheckerBoard& b = startBoard(GameModeType::EASY, true, storedGame(pieces));
        clickSquare(0, 0);
        for (std::size_t i = 0; i < c.presses.size(); ++i) {
            const Position at = c.presses[i];
            clickSquare(at.x, at.y);
            if (i + 1 < c.presses.size()) {
                EXPECT_EQ(b.moveFrom(), (Position{0, 0}));
                EXPECT_EQ(look(b, at.x, at.y), Look::Passed);
                // Only the turns through the hop are still marked.
                for (const Position other : {Position{5, 5}, Position{6, 6}, Position{7, 7}})
                    EXPECT_EQ(look(b, other.x, other.y), Look::Hidden);
            }
        }
        ASSERT_TRUE(untilTurnShown(b));
        EXPECT_EQ(b.logic->PieceAt(c.lands.x, c.lands.y), Role::KING_RED);
        EXPECT_EQ(b.logic->PieceAt(0, 0), Role::NONE);
        for (const Position& p : c.taken) EXPECT_EQ(b.logic->PieceAt(p.x, p.y), Role::NONE);
        expectViewsMatchEngine(b);
        boardObject->destroy();
        backend->step();
    }
    // A square the king only passes over is no landing: the selection drops.
    CheckerBoard& b = startBoard(GameModeType::EASY, true, storedGame(pieces));
    clickSquare(0, 0);
    clickSquare(1, 1);
    EXPECT_EQ(b.moveFrom(), (Position{-1, -1}));
    EXPECT_FALSE(b.IsAnimating());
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

TEST_F(BoardInputTest, NoMarkersShowWhileTheComputerThatOpensWaits) {
    CheckerBoard& b = makeBoard(8);
    boardObject->component<platform::HitArea2D>()->setSize({9, 9});
    b.ShowHint(true);
    b.Set(GameModeType::EASY, RuleSet{}, Role::White, nullptr, 0, 0);
    b.GenerateBoard();
    ASSERT_EQ(b.CurrentTurn(), Role::White);
    const auto noMarker = [&b] {
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                if (look(b, x, y) != Look::Hidden) return false;
        return true;
    };
    EXPECT_TRUE(noMarker());
    // Frame by frame through the wait, with a press on a piece of either side in it.
    for (int frame = 0; b.aiHandOff() == nullptr; ++frame) {
        ASSERT_LT(frame, 60) << "the computer never started";
        if (frame == 3) backend->input().pressMouse(centreOf(2, 2));
        if (frame == 6) backend->input().releaseMouse();
        if (frame == 9) backend->input().pressMouse(centreOf(1, 5));
        if (frame == 12) backend->input().releaseMouse();
        backend->step();
        ASSERT_TRUE(noMarker()) << "frame " << frame;
    }
    // Once the computer has played, the person's markers come.
    ASSERT_TRUE(waitForWorker(*b.aiHandOff()));
    backend->step();
    ASSERT_TRUE(untilTurnShown(b));
    EXPECT_EQ(b.CurrentTurn(), Role::Black);
    EXPECT_GT(countLook(b, Look::CanMove), 0);
}

TEST_F(BoardInputTest, OfSeveralTouchesAtOnceTheFirstThatHitsTheBoardIsJudged) {
    CheckerBoard& b = startBoard(GameModeType::EASY);
    platform::ScriptedInput& input = backend->input();
    const platform::Vec2 offBoard = screenOf({4.75f, 0.5f});

    // A finger off the board and one on a piece: the one on the board is judged.
    input.pressFinger(0, offBoard);
    input.pressFinger(1, centreOf(2, 2));
    backend->step();
    EXPECT_EQ(b.moveFrom(), (Position{2, 2}));
    EXPECT_EQ(backend->audio().playCount("click"), 1);
    input.releaseFinger(0);
    input.releaseFinger(1);
    backend->stepFrames(2);

    // Two fingers on the board: only the first that went down is judged, the wrong one.
    backend->audio().clear();
    input.pressFinger(2, centreOf(5, 3));
    input.pressFinger(3, centreOf(4, 2));
    backend->step();
    EXPECT_EQ(b.moveFrom(), (Position{-1, -1})) << "the empty square dropped the selection";
    EXPECT_EQ(look(b, 5, 3), Look::Error);
    EXPECT_EQ(look(b, 4, 2), Look::CanMove) << "the second finger selected nothing";
    EXPECT_EQ(backend->audio().playCount("click"), 1);
    EXPECT_EQ(backend->audio().playCount("error"), 1);

    // The error marker goes when the finger that made it lifts, though another stays down;
    // in that same frame a third finger comes down on a piece, and it is judged.
    input.releaseFinger(2);
    input.pressFinger(4, centreOf(6, 2));
    backend->step();
    EXPECT_TRUE(b.errorsHintObject().empty());
    EXPECT_EQ(look(b, 5, 3), Look::Selected) << "now a landing of the piece selected";
    EXPECT_EQ(b.moveFrom(), (Position{6, 2}));
    input.releaseFinger(3);
    input.releaseFinger(4);
    backend->stepFrames(2);
    EXPECT_EQ(b.moveFrom(), (Position{6, 2}));
}

}  // namespace

// New rules over a turn already open to the person (the settings were changed over the game)
// decide that very turn: its legal turns, its markers and what a press plays.
TEST_F(BoardInputTest, RulesChangedDuringAnOpenTurnDecideThatTurn) {
    // Black's man on (3, 3) could take White's man on (2, 2) only backwards.
    CheckerBoard& b = startBoard(
        GameModeType::EASY, true,
        storedGame({{{3, 3}, Role::Black}, {{2, 2}, Role::White}, {{7, 7}, Role::White}}));
    Assets::Script::RuleSet forwardOnly;
    forwardOnly.captureBackward = false;
    b.ApplyNewRules(forwardOnly);
    ASSERT_EQ(b.CurrentTurn(), Role::Black);
    for (const auto& turn : b.legalsMoves()) EXPECT_FALSE(turn.front().IsJump());

    // A selection made under the old rules goes with them.
    clickSquare(3, 3);
    EXPECT_EQ(look(b, 4, 4), Look::Selected);
    Assets::Script::RuleSet backward = forwardOnly;
    backward.captureBackward = true;
    b.ApplyNewRules(backward);
    EXPECT_EQ(b.moveFrom(), (Position{-1, -1}));
    ASSERT_EQ(b.legalsMoves().size(), 1u);
    EXPECT_TRUE(b.legalsMoves().front().front().IsJump());
    EXPECT_EQ(look(b, 3, 3), Look::CanMove);
    EXPECT_EQ(look(b, 4, 4), Look::Hidden);

    // The same rules again change nothing: the selection stays.
    clickSquare(3, 3);
    b.ApplyNewRules(backward);
    EXPECT_EQ(b.moveFrom(), (Position{3, 3}));
    clickSquare(1, 1);
    ASSERT_TRUE(untilTurnShown(b));
    EXPECT_EQ(b.logic->PieceAt(1, 1), Role::Black);
    EXPECT_EQ(b.logic->PieceAt(2, 2), Role::NONE);
}

// On the computer's turn new rules wait for the next turn: nothing of the person's last turn
// is listed again or shown.
TEST_F(BoardInputTest, RulesChangedOnTheComputersTurnShowNothing) {
    CheckerBoard& b = startBoard(GameModeType::EASY);
    b.AiThreadStart = [](std::shared_ptr<AiHandOff>) {};  // the computer never answers
    clickSquare(2, 2);
    clickSquare(3, 3);
    ASSERT_TRUE(untilTurnShown(b));
    ASSERT_EQ(b.CurrentTurn(), Role::White);
    Assets::Script::RuleSet other;
    other.flyingKing = false;
    b.ApplyNewRules(other);
    EXPECT_EQ(countLook(b, Look::CanMove), 0);
    EXPECT_EQ(b.CurrentTurn(), Role::White);
}
