#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <memory>
#include <utility>
#include <vector>

#include "BoardFixture.h"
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

namespace fs = std::filesystem;

enum class Look { Hidden, CanMove, Selected, MovePath, Error, Other };

// The four hint pictures, told apart by their widths (1 ... 4 in the order of Look); only
// the PNG header is written, which is all the resource loader reads.
class HintPictures {
public:
    HintPictures() {
        static int counter = 0;
        root_ = fs::temp_directory_path() / ("checkers-board-input-" + std::to_string(::getpid()) +
                                             "-" + std::to_string(counter++));
        int width = 1;
        for (const char* name : {"can_move", "selected_destination", "move_path", "error"})
            write(std::string("skin/hints/") + name, width++);
    }
    HintPictures(const HintPictures&) = delete;
    HintPictures& operator=(const HintPictures&) = delete;
    ~HintPictures() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    const fs::path& root() const { return root_; }

private:
    void write(const std::string& path, int width) const {
        const fs::path file = root_ / (path + ".png");
        fs::create_directories(file.parent_path());
        std::array<unsigned char, 33> h{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                        0,    0,   0,   13,  'I',  'H',  'D',  'R'};
        auto put32 = [&](std::size_t at, std::uint32_t v) {
            for (int i = 0; i < 4; ++i)
                h[at + static_cast<std::size_t>(i)] =
                    static_cast<unsigned char>(v >> (24 - 8 * i));
        };
        put32(16, static_cast<std::uint32_t>(width));
        put32(20, 1);
        h[24] = 8;
        h[25] = 6;
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(h.data()), static_cast<std::streamsize>(h.size()));
    }
    fs::path root_;
};

// A board pressed through the real path: an 800 x 800 screen seen by a main camera of
// half-height 5, so one square is 80 pixels and square borders fall on whole pixels.
class BoardInputTest : public BoardFixture {
protected:
    BoardInputTest() {
        world().resources().setRoot(pictures.root());
        backend->setScreenSize(800, 800);
        platform::SceneObject* eye = platform::SceneObject::create("Main camera");
        eye->transform().setPosition({0, 0, -10});
        camera = eye->addComponent<platform::Camera>();
        camera->setMain(true);
        camera->setOrthographicSize(5);
    }

    // An 8 x 8 board, wider hit area than the grid as in the game screen.
    CheckerBoard& startBoard(GameModeType mode, bool hints = true,
                             std::unique_ptr<CheckersLogic> stored = nullptr) {
        CheckerBoard& b = makeBoard(8);
        b.GameStarted = [this] { ++gameStartedCount; };
        b.ShowHint(hints);
        boardObject->getComponent<platform::HitArea2D>()->setSize({9, 9});
        b.Set(mode, RuleSet{}, Role::Black, std::move(stored), 0, 0);
        b.GenerateBoard();
        return b;
    }

    platform::Vec2 screenOf(platform::Vec2 world) {
        const platform::Vec3 s = camera->worldToScreen({world.x, world.y, 0});
        return {s.x, s.y};
    }
    platform::Vec2 centreOf(int x, int y) {
        return screenOf({static_cast<float>(x) - 3.5f, static_cast<float>(y) - 3.5f});
    }

    // Press and hold (one frame), then release (one frame).
    void press(platform::Vec2 at) {
        backend->input().pressMouse(at);
        backend->step();
    }
    void release() {
        backend->input().releaseMouse();
        backend->step();
    }
    void clickSquare(int x, int y) {
        press(centreOf(x, y));
        release();
    }

    static Look look(const CheckerBoard& b, int x, int y) {
        const Hint* h = b.hintAt(x, y);
        if (h == nullptr || !h->object().activeSelf()) return Look::Hidden;
        const platform::PictureRef& p = h->Renderer()->picture();
        if (p == nullptr || p->width < 1 || p->width > 4) return Look::Other;
        return static_cast<Look>(p->width);
    }

    static int countLook(const CheckerBoard& b, Look wanted) {
        int n = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) n += look(b, x, y) == wanted ? 1 : 0;
        return n;
    }

    HintPictures pictures;
    platform::Camera* camera = nullptr;
    int gameStartedCount = 0;
};

TEST_F(BoardInputTest, SelectingAPieceShowsItsPathsAndPressingItsDestinationPlaysTheTurn) {
    CheckerBoard& b = startBoard(GameModeType::TWOPLAYER);
    ASSERT_EQ(b.CurrentTurn, Role::White);
    // White's man on (1, 5) may go to (0, 4) or (2, 4).
    clickSquare(1, 5);
    EXPECT_EQ(b.moveFrom, (Position{1, 5}));
    EXPECT_EQ(look(b, 1, 5), Look::Selected);
    EXPECT_EQ(look(b, 0, 4), Look::Selected);
    EXPECT_EQ(look(b, 2, 4), Look::Selected);
    // The other movable pieces keep their can-move markers.
    EXPECT_EQ(look(b, 3, 5), Look::CanMove);
    EXPECT_EQ(gameStartedCount, 1);

    // Pressing another movable piece moves the selection there.
    clickSquare(3, 5);
    EXPECT_EQ(b.moveFrom, (Position{3, 5}));
    EXPECT_EQ(look(b, 0, 4), Look::Hidden);
    EXPECT_EQ(look(b, 1, 5), Look::CanMove);

    clickSquare(4, 4);
    EXPECT_EQ(b.logic->PieceAt(4, 4), Role::White);
    EXPECT_EQ(b.logic->PieceAt(3, 5), Role::NONE);
    ASSERT_TRUE(untilTurnShown(b));
    EXPECT_EQ(b.CurrentTurn, Role::Black);
    EXPECT_EQ(b.moveFrom, (Position{-1, -1}));

    // Black's first selection does not start the clock again.
    clickSquare(2, 2);
    EXPECT_EQ(b.moveFrom, (Position{2, 2}));
    EXPECT_EQ(gameStartedCount, 1);
}

TEST_F(BoardInputTest, AWrongPressShowsTheErrorLookOnlyWhileItIsHeld) {
    CheckerBoard& b = startBoard(GameModeType::EASY);
    ASSERT_EQ(b.CurrentTurn, Role::Black);
    // A piece with no turn (behind the front row), an opposing piece, an empty square.
    for (const Position at : {Position{0, 0}, Position{1, 5}, Position{3, 3}}) {
        SCOPED_TRACE(::testing::Message() << at.x << "," << at.y);
        press(centreOf(at.x, at.y));
        EXPECT_EQ(look(b, at.x, at.y), Look::Error);
        EXPECT_EQ(countLook(b, Look::Error), 1);
        EXPECT_EQ(countLook(b, Look::CanMove), 4);
        release();
        EXPECT_EQ(look(b, at.x, at.y), Look::Hidden);
        EXPECT_TRUE(b.errorsHintObject.empty());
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
    EXPECT_EQ(b.moveFrom, (Position{2, 2}));
    release();
}

TEST_F(BoardInputTest, ADoubleCaptureMarksItsPathAndIsChosenOnlyByItsFinalSquare) {
    CheckerBoard& b = startBoard(
        GameModeType::EASY, true,
        storedGame({{{2, 2}, Role::Black}, {{3, 3}, Role::White}, {{5, 5}, Role::White},
                    {{1, 7}, Role::White}}));
    ASSERT_EQ(b.CurrentTurn, Role::Black);
    clickSquare(2, 2);
    EXPECT_EQ(look(b, 2, 2), Look::Selected);
    EXPECT_EQ(look(b, 3, 3), Look::MovePath);
    EXPECT_EQ(look(b, 4, 4), Look::MovePath);
    EXPECT_EQ(look(b, 5, 5), Look::MovePath);
    EXPECT_EQ(look(b, 6, 6), Look::Selected);

    // The middle landing square is no destination: the selection drops and it is wrong.
    press(centreOf(4, 4));
    EXPECT_EQ(b.moveFrom, (Position{-1, -1}));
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
    for (const Case& c : {Case{{-1.0f, 0.5f}, {2, 4}},    // x 2.5 -> 2
                          Case{{0.0f, 0.5f}, {4, 4}},     // x 3.5 -> 4
                          Case{{-1.5f, 1.0f}, {2, 4}},    // y 4.5 -> 4
                          Case{{-1.5f, 0.0f}, {2, 4}}}) { // y 3.5 -> 4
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
    EXPECT_EQ(b.moveFrom, (Position{-1, -1}));
    EXPECT_EQ(gameStartedCount, 0);

    cover->setActive(false);
    clickSquare(2, 2);
    clickSquare(3, 3);
    ASSERT_TRUE(untilTurnShown(b));
    ASSERT_EQ(b.CurrentTurn, Role::White);
    // The computer's turn: presses are not judged.
    clickSquare(1, 5);
    EXPECT_EQ(b.moveFrom, (Position{-1, -1}));
    EXPECT_TRUE(b.errorsHintObject.empty());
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
    EXPECT_EQ(b.moveFrom, (Position{1, 5}));
    release();
    press(centreOf(2, 4));
    EXPECT_EQ(b.logic->PieceAt(2, 4), Role::White);
    EXPECT_TRUE(b.errorsHintObject.empty());
    release();
    ASSERT_TRUE(untilTurnShown(b));
    EXPECT_EQ(b.moveFrom, (Position{-1, -1}));

    // Without the board's hit area only the tiles are left, and they still work.
    boardObject->getComponent<platform::HitArea2D>()->setEnabled(false);
    clickSquare(2, 2);
    EXPECT_EQ(b.moveFrom, (Position{2, 2}));
    EXPECT_EQ(look(b, 3, 3), Look::Selected);
}

}  // namespace
