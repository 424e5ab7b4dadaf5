#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "BoardPressFixture.h"
#include "board/KeyboardFocus.h"
#include "board/LastMoveMarks.h"
#include "persistence/PrefsKeys.h"
#include "platform/input/InputState.h"
#include "platform/objects/Transform.h"
#include "platform/store/PreferenceStore.h"
#include "support/TempAssets.h"

using Assets::Script::Position;
using Assets::Script::Role;
using Assets::Script::Turn;

namespace {

// A board whose turns are pressed on its squares (the path clicks and keys share), with the
// two pictures of the marks in its asset folder, told apart by their widths.
class BoardLastMoveTest : public BoardPressFixture {
protected:
    static constexpr int kTintWidth = 7;
    static constexpr int kGhostWidth = 9;

    BoardLastMoveTest() {
        const TempAssets made;
        for (const auto& [path, width] : {std::pair{LastMoveMarks::kTintPicture, kTintWidth},
                                          std::pair{LastMoveMarks::kGhostPicture, kGhostWidth}}) {
            const std::filesystem::path target = pictures.root() / (std::string(path) + ".png");
            std::filesystem::create_directories(target.parent_path());
            std::filesystem::copy_file(made.writePng(std::to_string(width) + ".png", width, 1),
                                       target);
        }
    }

    // Plays the turn from `from` to `to` as two presses, and lets its slide end.
    void play(CheckerBoard& b, Position from, Position to) {
        b.GiveMeFakeRaycast(from.x, from.y);
        ASSERT_EQ(b.moveFrom(), from) << "the piece on " << from.x << "," << from.y;
        b.GiveMeFakeRaycast(to.x, to.y);
        ASSERT_TRUE(b.IsAnimating())
            << "no turn from " << from.x << "," << from.y << " to " << to.x << "," << to.y;
        ASSERT_TRUE(untilTurnShown(b));
    }

    // The computer's turn, from its wait to the end of its slide.
    void computerPlays(CheckerBoard& b) {
        ASSERT_TRUE(backend->runUntil([&] { return b.aiHandOff() != nullptr; }, 1.0));
        ASSERT_TRUE(waitForWorker(*b.aiHandOff()));
        backend->step();
        ASSERT_TRUE(b.IsAnimating());
        ASSERT_TRUE(untilTurnShown(b, 10));
    }

    // The squares the shown mark objects named `name` stand on, read from their board-local
    // positions, in the order made.
    std::vector<Position> shownSquares(const char* name) const {
        std::vector<Position> squares;
        for (std::size_t i = 0; i < boardObject->childCount(); ++i) {
            const platform::SceneObject* o = boardObject->child(i);
            if (o->name() != name || !o->activeSelf()) continue;
            const platform::Vec3 at = o->transform().localPosition();
            squares.push_back({static_cast<int>(std::lround(at.x + 3.5f)),
                               static_cast<int>(std::lround(at.y + 3.5f))});
        }
        return squares;
    }

    // Every mark object named `name`, shown or not.
    std::vector<const platform::SceneObject*> marks(const char* name) const {
        std::vector<const platform::SceneObject*> found;
        for (std::size_t i = 0; i < boardObject->childCount(); ++i)
            if (boardObject->child(i)->name() == name) found.push_back(boardObject->child(i));
        return found;
    }

    // Nothing marked, and nothing of the marks drawn.
    void expectNoMarks(const CheckerBoard& b) {
        EXPECT_FALSE(b.lastMove().shown());
        EXPECT_TRUE(b.lastMove().tintedSquares().empty());
        EXPECT_TRUE(b.lastMove().ghostSquares().empty());
        EXPECT_TRUE(shownSquares(LastMoveMarks::kTintName).empty());
        EXPECT_TRUE(shownSquares(LastMoveMarks::kGhostName).empty());
    }

    static std::vector<Position> sorted(std::vector<Position> v) {
        std::sort(v.begin(), v.end(),
                  [](Position a, Position b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
        return v;
    }
};

TEST_F(BoardLastMoveTest, AQuietTurnTintsItsTwoSquaresUnderThePiecesUntilTheNextTurnIsPlayed) {
    CheckerBoard& b = startBoard(GameModeType::TWOPLAYER);
    backend->step();
    expectNoMarks(b);

    // Player two opens; the turn shows no marks while it slides.
    b.GiveMeFakeRaycast(3, 5);
    b.GiveMeFakeRaycast(2, 4);
    ASSERT_TRUE(b.IsAnimating());
    backend->step();
    expectNoMarks(b);
    ASSERT_TRUE(untilTurnShown(b));

    EXPECT_TRUE(b.lastMove().shown());
    EXPECT_EQ(b.lastMove().tintedSquares(), (std::vector<Position>{{3, 5}, {2, 4}}));
    EXPECT_TRUE(b.lastMove().ghostSquares().empty());
    EXPECT_EQ(shownSquares(LastMoveMarks::kTintName), (std::vector<Position>{{3, 5}, {2, 4}}));
    EXPECT_TRUE(shownSquares(LastMoveMarks::kGhostName).empty());
    const std::vector<const platform::SceneObject*> tints = marks(LastMoveMarks::kTintName);
    ASSERT_EQ(tints.size(), 2u);
    for (const platform::SceneObject* o : tints) {
        const auto* image = o->component<platform::ImageRenderer>();
        ASSERT_NE(image, nullptr);
        ASSERT_NE(image->picture(), nullptr);
        EXPECT_EQ(image->picture()->width, kTintWidth);
        // Over the frame drawn round the grid, under the pieces.
        EXPECT_GT(image->drawingOrder(), -1);
        EXPECT_LT(image->drawingOrder(), Piece::kRestingOrder);
    }
    // The square left is the fainter one.
    EXPECT_LT(tints[0]->component<platform::ImageRenderer>()->alpha(),
              tints[1]->component<platform::ImageRenderer>()->alpha());

    // The marks stay through the next player's selection, and go once that turn is played.
    b.GiveMeFakeRaycast(2, 2);
    ASSERT_EQ(b.moveFrom(), (Position{2, 2}));
    backend->step();
    EXPECT_TRUE(b.lastMove().shown());
    b.GiveMeFakeRaycast(3, 3);
    ASSERT_TRUE(b.IsAnimating());
    expectNoMarks(b);
    ASSERT_TRUE(untilTurnShown(b));
    EXPECT_EQ(b.lastMove().tintedSquares(), (std::vector<Position>{{2, 2}, {3, 3}}));
    EXPECT_EQ(shownSquares(LastMoveMarks::kTintName), (std::vector<Position>{{2, 2}, {3, 3}}));
    // The same two objects serve every turn.
    EXPECT_EQ(marks(LastMoveMarks::kTintName).size(), 2u);
}

TEST_F(BoardLastMoveTest, ACaptureLeavesAGhostOnEachTakenSquareUntilTheReplyIsPlayed) {
    // Red takes twice, (0,0) over (1,1) and (3,3) to (4,4); the computer keeps a man at
    // (7,7) and answers.
    CheckerBoard& b = startBoard(GameModeType::EASY, true,
                                 storedGame({{{0, 0}, Role::Black},
                                             {{1, 1}, Role::White},
                                             {{3, 3}, Role::White},
                                             {{7, 7}, Role::White}}));
    backend->step();
    play(b, {0, 0}, {4, 4});

    // Only the first and the last square are tinted, not the landing between them.
    EXPECT_EQ(b.lastMove().tintedSquares(), (std::vector<Position>{{0, 0}, {4, 4}}));
    EXPECT_EQ(b.lastMove().ghostSquares(), (std::vector<Position>{{1, 1}, {3, 3}}));
    EXPECT_EQ(shownSquares(LastMoveMarks::kGhostName), (std::vector<Position>{{1, 1}, {3, 3}}));
    for (const platform::SceneObject* o : marks(LastMoveMarks::kGhostName)) {
        const auto* image = o->component<platform::ImageRenderer>();
        ASSERT_NE(image->picture(), nullptr);
        EXPECT_EQ(image->picture()->width, kGhostWidth);
        EXPECT_LT(image->drawingOrder(), Piece::kRestingOrder);
    }
    // The taken pieces' views are gone from those squares: only the ghost is left there.
    EXPECT_EQ(b.getPiece(1, 1), nullptr);
    EXPECT_EQ(b.getPiece(3, 3), nullptr);

    // The ghosts and the tint stay while the computer thinks ...
    ASSERT_EQ(b.CurrentTurn(), Role::White);
    ASSERT_TRUE(backend->runUntil([&] { return b.aiHandOff() != nullptr; }, 1.0));
    EXPECT_EQ(shownSquares(LastMoveMarks::kGhostName).size(), 2u);
    ASSERT_TRUE(waitForWorker(*b.aiHandOff()));
    // ... and go the moment its turn starts.
    backend->step();
    ASSERT_TRUE(b.IsAnimating());
    expectNoMarks(b);
    ASSERT_TRUE(untilTurnShown(b, 10));
    const Turn& reply = b.lastMove().marked();
    ASSERT_EQ(reply.size(), 1u);
    EXPECT_EQ(reply.front().from, (Position{7, 7}));
    EXPECT_EQ(b.lastMove().tintedSquares(), (std::vector<Position>{{7, 7}, reply.front().to}));
    EXPECT_TRUE(shownSquares(LastMoveMarks::kGhostName).empty());
}

TEST_F(BoardLastMoveTest, UndoTakesTheMarksAwayAndTheNextTurnBringsThemBack) {
    CheckerBoard& b = startBoard(GameModeType::EASY);
    backend->step();
    play(b, {2, 2}, {3, 3});
    EXPECT_EQ(b.lastMove().tintedSquares(), (std::vector<Position>{{2, 2}, {3, 3}}));
    computerPlays(b);
    ASSERT_TRUE(b.lastMove().shown());
    EXPECT_EQ(b.lastMove().marked().front().from.y, 5) << "the computer's turn is marked";

    ASSERT_TRUE(b.canUndo());
    b.Undo();
    EXPECT_TRUE(b.lastMove().marked().empty());
    expectNoMarks(b);
    backend->stepFrames(3);
    expectNoMarks(b);

    play(b, {0, 2}, {1, 3});
    EXPECT_EQ(shownSquares(LastMoveMarks::kTintName), (std::vector<Position>{{0, 2}, {1, 3}}));
}

TEST_F(BoardLastMoveTest, TheMarksAndTheFocusTurnAndShrinkWithTheBoardLikeThePieces) {
    CheckerBoard& b = startBoard(GameModeType::TWOPLAYER);
    // The board shown turned half round and smaller, away from the middle.
    boardObject->transform().setEulerAngles({0, 0, 180});
    boardObject->transform().setLocalScale({0.84f, 0.84f, 1});
    boardObject->transform().setPosition({0.5f, -0.25f, 0});
    backend->step();
    const platform::Vec3 leftSquare = b.getPiece(3, 5)->transform().position();
    play(b, {3, 5}, {2, 4});

    const std::vector<const platform::SceneObject*> tints = marks(LastMoveMarks::kTintName);
    ASSERT_EQ(tints.size(), 2u);
    const platform::Vec3 from = tints[0]->transform().position();
    const platform::Vec3 to = tints[1]->transform().position();
    const platform::Vec3 piece = b.getPiece(2, 4)->transform().position();
    EXPECT_NEAR(from.x, leftSquare.x, 1e-4);
    EXPECT_NEAR(from.y, leftSquare.y, 1e-4);
    EXPECT_NEAR(to.x, piece.x, 1e-4);
    EXPECT_NEAR(to.y, piece.y, 1e-4);
    // Turned with the board: player two's squares come out low on the screen.
    EXPECT_LT(from.y, 0);
    EXPECT_NEAR(tints[1]->transform().lossyScale().x, 0.84f, 1e-4);

    // The keyboard's focus, drawn on the same squares, follows the board the same way.
    backend->pressKey(platform::Key::Up);
    backend->step();
    ASSERT_TRUE(b.keyboard().visible());
    const Position focused = b.keyboard().square();
    const platform::SceneObject* ring = nullptr;
    for (std::size_t i = 0; i < boardObject->childCount(); ++i)
        if (boardObject->child(i)->name() == KeyboardFocus::kRingName) ring = boardObject->child(i);
    ASSERT_NE(ring, nullptr);
    ASSERT_NE(b.getPiece(focused.x, focused.y), nullptr) << "the focus starts on a piece";
    const platform::Vec3 under = b.getPiece(focused.x, focused.y)->transform().position();
    EXPECT_NEAR(ring->transform().position().x, under.x, 1e-4);
    EXPECT_NEAR(ring->transform().position().y, under.y, 1e-4);
}

TEST_F(BoardLastMoveTest, NoMarksWhileTheGameIsPausedOrOverAndNoneWhenSwitchedOff) {
    struct Case {
        const char* what;
        // Plays a capture of the last white man, ending the game, instead of a quiet turn.
        bool endsTheGame;
        bool pauseAfter;
        int switchValue;  // -1: the preference is absent
        bool shownAfter;
    };
    const Case cases[] = {
        {"on when the switch is absent", false, false, -1, true},
        {"on when switched on", false, false, 1, true},
        {"off when switched off", false, false, 0, false},
        {"any other stored value is off", false, false, 2, false},
        {"hidden while paused", false, true, 1, false},
        {"hidden once the game is over", true, false, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.switchValue < 0)
            world().prefs().deleteKey(PrefsKeys::showLastMove);
        else
            world().prefs().setInt(PrefsKeys::showLastMove, c.switchValue);
        events.clear();
        auto stored = c.endsTheGame ? storedGame({{{2, 2}, Role::Black}, {{3, 3}, Role::White}})
                                    : storedGame({{{2, 2}, Role::Black}, {{7, 7}, Role::White}});
        CheckerBoard& b = startBoard(GameModeType::EASY, true, std::move(stored));
        backend->step();
        play(b, {2, 2}, c.endsTheGame ? Position{4, 4} : Position{3, 3});
        if (c.endsTheGame) {
            EXPECT_EQ(std::count(events.begin(), events.end(),
                                 "end(" + std::to_string(static_cast<int>(Role::Black)) + ",0)"),
                      1);
            EXPECT_FALSE(b.isPlaying());
        }
        if (c.pauseAfter) b.pauseGame();
        backend->step();
        EXPECT_EQ(b.lastMove().shown(), c.shownAfter);
        EXPECT_EQ(!shownSquares(LastMoveMarks::kTintName).empty(), c.shownAfter);
        EXPECT_EQ(!b.lastMove().marked().empty(), true) << "the turn is kept either way";
        if (c.pauseAfter) {
            // The game going on again brings them back.
            b.unpauseGame();
            EXPECT_TRUE(b.lastMove().shown());
            EXPECT_EQ(shownSquares(LastMoveMarks::kTintName).size(), 2u);
        }
        boardObject->destroy();
        backend->step();
    }
}

TEST_F(BoardLastMoveTest, AChangeOfTheSwitchIsHonouredTheNextFrame) {
    CheckerBoard& b = startBoard(GameModeType::TWOPLAYER);
    backend->step();
    play(b, {3, 5}, {2, 4});
    ASSERT_TRUE(b.lastMove().shown());

    world().prefs().setInt(PrefsKeys::showLastMove, 0);
    backend->step();
    expectNoMarks(b);
    EXPECT_FALSE(b.lastMove().switchedOn());
    // A turn played while off is remembered but not shown.
    play(b, {2, 2}, {3, 3});
    backend->step();
    expectNoMarks(b);

    world().prefs().setInt(PrefsKeys::showLastMove, 1);
    backend->step();
    EXPECT_EQ(sorted(shownSquares(LastMoveMarks::kTintName)),
              sorted(std::vector<Position>{{2, 2}, {3, 3}}));
}

TEST_F(BoardLastMoveTest, AContinuedGameStartsWithoutMarks) {
    // A saved game keeps no turns from before it was saved: nothing to mark.
    auto stored = storedGame({{{2, 2}, Role::Black}, {{7, 7}, Role::White}});
    CheckerBoard& b = startBoard(GameModeType::EASY, true, std::move(stored));
    backend->stepFrames(3);
    expectNoMarks(b);
    EXPECT_TRUE(marks(LastMoveMarks::kTintName).empty()) << "no objects before a turn is played";
}

}  // namespace
