// The session manager places the board it plays on: it remembers where the board stood when
// its views were placed, puts it back there while an undo places them again, and shows it on
// its display placement.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>

#include "board/BoardPressFixture.h"
#include "platform/objects/Transform.h"
#include "platform/view/HitArea2D.h"
#include "session/GameManager.h"

using Assets::Script::CheckersLogic;
using Assets::Script::CheckersMove;
using Assets::Script::Position;
using Assets::Script::Role;
using Assets::Script::RuleSet;

namespace {

void expectNear(platform::Vec3 got, platform::Vec3 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-4) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4) << what;
}

// Before its history: the person's man on (5, 5) is about to capture the computer's king on
// (6, 6) and be crowned on (7, 7). History: that capture, then the computer's man (1, 5) to
// (0, 4).
std::unique_ptr<CheckersLogic> captureGame() {
    auto logic = storedGame({{{0, 0}, Role::Black},
                             {{2, 2}, Role::Black},
                             {{5, 5}, Role::Black},
                             {{6, 6}, Role::KING_BLACK},
                             {{1, 5}, Role::White},
                             {{3, 7}, Role::White}});
    logic->MakeMoveSeq({CheckersMove(5, 5, 6, 6, 7, 7)});
    logic->MakeMoveSeq({CheckersMove(Position{1, 5}, Position{0, 4})});
    return logic;
}

// A board made from its template, as the session manager makes it, before its first turn.
class SessionBoardPlacementTest : public BoardPressFixture {
protected:
    CheckerBoard& configure(GameModeType mode, std::unique_ptr<CheckersLogic> stored, int red,
                            int black) {
        CheckerBoard& b = makeBoard(8);
        boardObject->component<platform::HitArea2D>()->setSize({9, 9});
        b.Set(mode, RuleSet{}, Role::Black, std::move(stored), red, black);
        return b;
    }
};

TEST_F(SessionBoardPlacementTest, SessionManagerStoresResetsAndAdjustsTheBoardPlacement) {
    platform::SceneObject* session = platform::SceneObject::create("GamePlay");
    auto* manager = session->addComponent<GameManager>();
    EXPECT_EQ(GameManager::instnace, manager);
    manager->boardPosition = {1, 2, 3};
    manager->boardRoration = {0, 0, 90};
    manager->boardScale = {2, 2, 1};

    CheckerBoard& board = makeBoard(8);
    manager->ConnectBoard(board);
    EXPECT_EQ(board.myGameManager.get(), manager);
    manager->myBoard = boardObject;
    boardObject->transform().setPosition({5, 0, 0});
    board.Set(GameModeType::EASY, RuleSet{}, Role::Black, nullptr, 0, 0);
    board.GenerateBoard();  // remembers the placement before the views go on it

    boardObject->setActive(false);
    manager->AdjustBoard();
    EXPECT_TRUE(boardObject->activeSelf());
    const platform::Vec3 p = boardObject->transform().position();
    EXPECT_FLOAT_EQ(p.x, 1);
    EXPECT_FLOAT_EQ(p.y, 2);
    EXPECT_FLOAT_EQ(p.z, 3);
    const platform::Quat want = platform::Quat::fromEuler({0, 0, 90});
    const platform::Quat got = boardObject->transform().rotation();
    EXPECT_NEAR(std::abs(want.w * got.w + want.x * got.x + want.y * got.y + want.z * got.z), 1.0,
                1e-5);
    EXPECT_FLOAT_EQ(boardObject->transform().localScale().x, 2);
    // The views are children: they follow the board to its display placement.
    const platform::Vec3 local = board.getPiece(0, 0)->transform().localPosition();
    const platform::Vec3 expectedWorld = boardObject->transform().transformPoint(local);
    EXPECT_FLOAT_EQ(board.getPiece(0, 0)->transform().position().x, expectedWorld.x);
    EXPECT_FLOAT_EQ(board.getPiece(0, 0)->transform().position().y, expectedWorld.y);

    manager->ResetBoardTransform();
    const platform::Vec3 back = boardObject->transform().position();
    EXPECT_FLOAT_EQ(back.x, 5);
    EXPECT_FLOAT_EQ(back.y, 0);
    EXPECT_FLOAT_EQ(boardObject->transform().localScale().x, 1);
    EXPECT_NEAR(boardObject->transform().rotation().w, 1.0, 1e-6);
    // Back where the view was placed: its square in world coordinates.
    EXPECT_FLOAT_EQ(board.getPiece(0, 0)->transform().position().x, -3.5f);
}

TEST_F(SessionBoardPlacementTest, OnABoardShownThroughADisplayPlacementTheViewsLandOnTheirSquares) {
    platform::SceneObject* session = platform::SceneObject::create("GamePlay");
    auto* manager = session->addComponent<GameManager>();
    manager->boardPosition = {1, 2, 3};
    manager->boardRoration = {0, 0, 90};
    manager->boardScale = {0.5f, 0.5f, 1};

    CheckerBoard& b = configure(GameModeType::EASY, captureGame(), 1, 1);
    manager->ConnectBoard(b);
    ASSERT_EQ(b.myGameManager.get(), manager);
    manager->myBoard = boardObject;
    b.GenerateBoard();
    manager->AdjustBoard();

    b.Undo();
    platform::Transform& board = boardObject->transform();
    expectNear(board.position(), {1, 2, 3}, "board position");
    const platform::Quat want = platform::Quat::fromEuler({0, 0, 90});
    const platform::Quat got = board.rotation();
    EXPECT_NEAR(std::abs(want.w * got.w + want.x * got.x + want.y * got.y + want.z * got.z), 1.0,
                1e-5);
    expectNear(board.localScale(), {0.5f, 0.5f, 1}, "board scale");

    expectViewsMatchEngine(b);
    ASSERT_NE(b.getPiece(6, 6), nullptr);
    for (const auto* list : {&b.redPieces(), &b.blackPieces()}) {
        for (const Piece* p : *list) {
            const Position at = p->currentPosOnBoard;
            SCOPED_TRACE(::testing::Message() << at.x << "," << at.y);
            const platform::Vec3 local{static_cast<float>(at.x) - 3.5f,
                                       static_cast<float>(at.y) - 3.5f, 0};
            expectNear(p->transform().localPosition(), local, "board-local point");
            expectNear(p->transform().position(), board.transformPoint(local), "on display");
        }
    }
}

}  // namespace
