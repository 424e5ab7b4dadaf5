/*
 * Plays checkers from the keyboard and checks how the focus, the selection, the drawn ring and the
 * game's history respond. One test feeds the stepping rule a table of squares directly; the others
 * start a board through the fixture, send keys a frame apart and read the board's state back. A
 * turn takes a fixed order: steer to the piece, press, steer to the landing, press, then wait
 * until the slide has been shown. Against the computer there is a further wait for its worker, and
 * a frame in which the board takes up the answer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "BoardPressFixture.h"
#include "board/KeyboardFocus.h"
#include "platform/input/InputState.h"
#include "platform/objects/Transform.h"
#include "support/TempAssets.h"

using Assets::Script::Position;
using Assets::Script::Role;
using Assets::Script::RuleSet;
using Assets::Script::Turn;
using platform::Key;

namespace {

TEST(BoardKeyboardStep, ArrowsMoveOverPlayableSquaresOnlyAndStopAtTheEdges) {
    struct Case {
        const char* what;
        Position from;
        // `column` is the column that vertical moves aim for, which may differ from `from.x`.
        // Playable squares have x and y of the same parity, so each row change shifts x by an odd
        // amount; aiming for a kept column stops the focus drifting sideways. From (3,3) down with
        // column 4, row 2 offers 2 and 4, and 4 wins. From (2,2) up with column 2, columns 1 and 3
        // are equally near, so 1 is taken.
        int dx, dy, column, n;
        Position expected;
    };
    const Case cases[] = {
        {"right skips the light square", {0, 0}, 1, 0, 0, 8, {2, 0}},
        {"left skips the light square", {4, 2}, -1, 0, 4, 8, {2, 2}},
        {"right stops at the edge", {6, 0}, 1, 0, 6, 8, {6, 0}},
        {"left stops at the edge", {1, 1}, -1, 0, 1, 8, {1, 1}},
        {"up takes the nearest playable square", {0, 0}, 0, 1, 0, 8, {1, 1}},
        {"up again comes back to the column", {1, 1}, 0, 1, 0, 8, {0, 2}},
        {"a tie goes to the lower column", {2, 2}, 0, 1, 2, 8, {1, 3}},
        {"down follows the column", {3, 3}, 0, -1, 4, 8, {4, 2}},
        {"up stops at the top row", {1, 7}, 0, 1, 1, 8, {1, 7}},
        {"down stops at the bottom row", {2, 0}, 0, -1, 2, 8, {2, 0}},
        {"the right edge of a 6 x 6 board", {5, 5}, 1, 0, 5, 6, {5, 5}},
        {"down from the top right corner of a 10 x 10 board", {9, 9}, 0, -1, 9, 10, {8, 8}},
        {"a 10 x 10 column past the edge", {8, 0}, 0, 1, 12, 10, {9, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Position to = KeyboardFocus::step(c.from, c.dx, c.dy, c.column, c.n);
        EXPECT_EQ(to, c.expected) << to.x << "," << to.y;
        EXPECT_EQ(to.x % 2, to.y % 2) << "a playable square";
    }
}

// A board played from the keyboard alone: keys go in through the headless backend's
// scripted input, one a frame, and reach the board through its frame step.
class BoardKeyboardTest : public BoardPressFixture {
protected:
    // The depth limit is shared state that outlives the fixture, so the value read at construction
    // is put back for the tests that follow.
    ~BoardKeyboardTest() override {
        Assets::Script::SearchDepthLimit::shared()->store(previousDepth);
    }

    CheckerBoard& startGame(GameModeType mode, int size,
                            std::unique_ptr<Assets::Script::CheckersLogic> stored = nullptr) {
        // Set before anything else because the camera and the hit area are sized from it, and the
        // helpers read it later. A 6 x 6 board gets camera size 4 and a 7 x 7 hit area, half a
        // square more than the grid on each side.
        n = size;
        camera->setOrthographicSize(static_cast<float>(n) / 2 + 1);
        CheckerBoard& b = makeBoard(n);
        boardObject->component<platform::HitArea2D>()->setSize(
            {static_cast<float>(n) + 1, static_cast<float>(n) + 1});
        // Hooked up before the game is set, so an end cannot come before there is a listener. It
        // leaves two traces: `winner` stops the loop of the whole-game test, and the noted event
        // lets that test count how often the end was reported.
        b.EndGame = [this](Role w) {
            note("end", static_cast<int>(w), 0);
            winner = w;
        };
        b.Set(mode, RuleSet{}, Role::Black, std::move(stored), 0, 0);
        b.GenerateBoard();
        return b;
    }

    // One frame runs for each key, so its effect can be checked as soon as this returns.
    void key(Key k) {
        backend->pressKey(k);
        backend->step();
    }

    // Steers the focus to `target` with the arrow keys only, reading where it is after
    // each key; fails if a key leaves it where it was.
    void focusOn(const CheckerBoard& b, Position target) {
        // The first key only brings the focus up, on a piece that can move, so this Up does not
        // count as a step.
        if (!b.keyboard().visible()) key(Key::Up);
        ASSERT_TRUE(b.keyboard().visible());
        for (int guard = 0; b.keyboard().square() != target; ++guard) {
            // A bound against circling for ever: 24 keys on a 6 x 6 board. A failed ASSERT returns
            // from this helper only, and the calling test runs on.
            ASSERT_LT(guard, 4 * n) << "the focus does not reach " << target.x << "," << target.y;
            const Position at = b.keyboard().square();
            // Rows come first, since a vertical step also changes the column. Once the row is
            // right, the gap to a playable target is even and Left or Right closes it two columns
            // at a time without passing it. From (0,0) to (4,4) that is four Ups, then sideways
            // steps along row 4.
            const Key k = at.y < target.y   ? Key::Up
                          : at.y > target.y ? Key::Down
                          : at.x < target.x ? Key::Right
                                            : Key::Left;
            key(k);
            ASSERT_NE(b.keyboard().square(), at) << "an arrow that goes nowhere";
        }
    }

    // Null until the focus has been shown for the first time, which one test relies on. The board
    // object keeps ownership of the ring.
    platform::SceneObject* ring() const {
        for (std::size_t i = 0; i < boardObject->childCount(); ++i)
            if (boardObject->child(i)->name() == KeyboardFocus::kRingName)
                return boardObject->child(i);
        return nullptr;
    }

    // The ring stands on the focused square, over the pieces and the markers.
    void expectRingOnFocus(const CheckerBoard& b) {
        platform::SceneObject* o = ring();
        ASSERT_NE(o, nullptr);
        EXPECT_TRUE(o->activeSelf());
        const Position at = b.keyboard().square();
        const float half = static_cast<float>(n) / 2;
        // Squares are one unit wide and the board's origin is its middle, hence the half-square
        // shift: with n = 6, column 0 is centred on -2.5 and column 5 on 2.5.
        EXPECT_NEAR(o->transform().localPosition().x, static_cast<float>(at.x) - half + 0.5f, 1e-4);
        EXPECT_NEAR(o->transform().localPosition().y, static_cast<float>(at.y) - half + 0.5f, 1e-4);
        const auto* image = o->component<platform::ImageRenderer>();
        ASSERT_NE(image, nullptr);
        EXPECT_GT(image->drawingOrder(), Piece::kMovingOrder);
        ASSERT_NE(image->picture(), nullptr);
        EXPECT_EQ(image->picture()->path, KeyboardFocus::kRingPicture);
    }

    int n = 8;
    Role winner = Role::NONE;
    // Read while the fixture is being built, before a test body can start a game.
    int previousDepth = Assets::Script::SearchDepthLimit::shared()->load();
};

TEST_F(BoardKeyboardTest, AWholeGameAgainstEasyOnSixBySixPlayedByKeysAlone) {
    // The ring's picture beside the hint pictures, so the test sees which one it draws.
    const TempAssets ringPicture;
    const std::filesystem::path target =
        pictures.root() / (std::string(KeyboardFocus::kRingPicture) + ".png");
    std::filesystem::create_directories(target.parent_path());
    // Put in place before the board is made, so that the ring's picture can be found by its path
    // when the focus is first drawn.
    std::filesystem::copy_file(ringPicture.writePng("ring.png", 5, 5), target);
    CheckerBoard& b = startGame(GameModeType::EASY, 6);
    // The fixed seed repeats the generator's numbers, but the distribution may map them
    // differently in another standard library. The checks therefore hold for whichever moves are
    // picked and whoever wins.
    std::mt19937 person(11);
    int personTurns = 0;
    int errorsShown = 0;
    for (int turn = 0; winner == Role::NONE; ++turn) {
        ASSERT_LT(turn, 400) << "the game did not end";
        if (b.CurrentTurn() == Role::White) {
            // The computer's turn in order: the search is handed off, the worker finishes, one
            // frame lets the board start the move, and the slide runs out.
            ASSERT_TRUE(backend->runUntil([&] { return b.aiHandOff() != nullptr; }, 1.0));
            ASSERT_TRUE(waitForWorker(*b.aiHandOff()));
            backend->step();
            ASSERT_TRUE(untilTurnShown(b, 10));
            backend->step();
            continue;
        }
        // Keys on the computer's turn are not read by the board, so the focus waits.
        ASSERT_TRUE(b.InputOpen());
        std::vector<std::pair<Position, Position>> choices;
        // A chain of captures is reduced to its start and its last landing: (0,0) to (2,2) to
        // (4,4) becomes the pair (0,0), (4,4). Pressing the last landing is enough to play the
        // whole chain.
        for (const Turn& t : b.legalsMoves()) choices.emplace_back(t.front().from, t.back().to);
        ASSERT_FALSE(choices.empty());
        const auto [from, to] =
            choices[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(person)];

        // Now and then a press on an empty square first: refused as a click would be.
        if (personTurns % 4 == 1) {
            // A negative x means nothing found yet and keeps both loops going. Starting x at y % 2
            // visits playable squares only, such as 1, 3 and 5 in row 1.
            Position empty{-1, -1};
            for (int y = 0; y < n && empty.x < 0; ++y)
                for (int x = y % 2; x < n && empty.x < 0; x += 2)
                    if (b.logic->PieceAt(x, y) == Role::NONE) empty = {x, y};
            ASSERT_GE(empty.x, 0);
            focusOn(b, empty);
            key(Key::Space);
            EXPECT_EQ(look(b, empty.x, empty.y), Look::Error);
            EXPECT_EQ(b.moveFrom(), (Position{-1, -1}));
            ++errorsShown;
        }

        const std::size_t before = b.logic->histories.size();
        focusOn(b, from);
        expectRingOnFocus(b);
        // The error marker of a refused press goes with the next key.
        EXPECT_TRUE(b.errorsHintObject().empty());
        key(Key::Enter);
        ASSERT_EQ(b.moveFrom(), from);
        EXPECT_EQ(look(b, to.x, to.y), Look::Selected);
        focusOn(b, to);
        key(personTurns % 2 == 0 ? Key::Enter : Key::Space);
        // The history grows by one entry for a whole turn, even a chain, running from its first
        // square to its last.
        ASSERT_EQ(b.logic->histories.size(), before + 1);
        EXPECT_EQ(b.logic->histories.back().from, from);
        EXPECT_EQ(b.logic->histories.back().to, to);
        ++personTurns;
        ASSERT_TRUE(untilTurnShown(b, 10));
        backend->step();
    }
    EXPECT_GT(personTurns, 3);
    EXPECT_GT(errorsShown, 0);
    // Counted from the events because `winner` alone would look the same if the end were reported
    // twice.
    EXPECT_EQ(std::count(events.begin(), events.end(),
                         "end(" + std::to_string(static_cast<int>(winner)) + ",0)"),
              1);
}

TEST_F(BoardKeyboardTest, TheFocusAppearsWithTheFirstKeyOnAPieceThatCanMove) {
    CheckerBoard& b = startGame(GameModeType::TWOPLAYER, 8);
    backend->stepFrames(2);
    EXPECT_FALSE(b.keyboard().visible());
    EXPECT_EQ(ring(), nullptr) << "nothing is drawn for a player who never touches a key";

    // Keys the board does not read leave everything as it is.
    key(Key::Tab);
    key(Key::H);
    EXPECT_FALSE(b.keyboard().visible());

    key(Key::Right);
    ASSERT_TRUE(b.keyboard().visible());
    const Position first = b.keyboard().square();
    // The starting square is that of the first legal turn, so it depends on the order of that list
    // and not on which arrow was pressed.
    EXPECT_EQ(first, b.legalsMoves().front().front().from);
    EXPECT_EQ(look(b, first.x, first.y), Look::CanMove);
    EXPECT_EQ(b.moveFrom(), (Position{-1, -1})) << "the first key only shows the focus";

    // A mouse press moves nothing of the focus; a key goes on from where it was.
    clickSquare(first.x, first.y);
    EXPECT_EQ(b.moveFrom(), first);
    EXPECT_EQ(b.keyboard().square(), first);
    // Enter on it is a second click on it: it stays selected.
    key(Key::Enter);
    EXPECT_EQ(b.moveFrom(), first);
    EXPECT_EQ(look(b, first.x, first.y), Look::Selected);
}

TEST_F(BoardKeyboardTest, UTakesBackTheLastTurnOfEachSide) {
    CheckerBoard& b = startGame(GameModeType::EASY, 6);
    // A copy, because the list of legal turns changes as the game goes on and this turn is read
    // again after the undo.
    const Turn first = b.legalsMoves().front();
    focusOn(b, first.front().from);
    key(Key::Enter);
    focusOn(b, first.back().to);
    key(Key::Enter);
    ASSERT_TRUE(untilTurnShown(b));
    ASSERT_TRUE(backend->runUntil([&] { return b.aiHandOff() != nullptr; }, 1.0));
    ASSERT_TRUE(waitForWorker(*b.aiHandOff()));
    backend->step();
    ASSERT_TRUE(untilTurnShown(b));
    backend->step();
    ASSERT_EQ(b.logic->histories.size(), 2u);
    ASSERT_TRUE(b.CanUndo());

    const int clicks = backend->audio().playCount("click");
    key(Key::U);
    // One press removes two entries, the computer's reply and the player's own turn, so it is
    // Black's move again.
    EXPECT_EQ(b.logic->histories.size(), 0u);
    EXPECT_EQ(b.moveRed(), 0);
    EXPECT_EQ(b.moveBlack(), 0);
    EXPECT_EQ(b.logic->PieceAt(first.front().from.x, first.front().from.y), Role::Black);
    EXPECT_EQ(backend->audio().playCount("click"), clicks + 1);
    // Nothing left to take back: U only clicks.
    key(Key::U);
    EXPECT_EQ(b.logic->histories.size(), 0u);
    EXPECT_EQ(b.CurrentTurn(), Role::Black);
}

TEST_F(BoardKeyboardTest, EnterOnEachLandingPlaysAMultiCaptureHopByHop) {
    // The man on (2,2) takes (3,3), then (5,5) to end on (6,6) or (3,5) to end on (2,6).
    CheckerBoard& b = startGame(GameModeType::EASY, 8,
                                storedGame({{{2, 2}, Role::Black},
                                            {{3, 3}, Role::White},
                                            {{5, 5}, Role::White},
                                            {{3, 5}, Role::White},
                                            {{7, 7}, Role::White}}));
    focusOn(b, {2, 2});
    key(Key::Enter);
    ASSERT_EQ(b.moveFrom(), (Position{2, 2}));
    // Both captures share the landing (4,4), so this press cannot settle which one is meant. The
    // board marks the square as passed and waits; the press on (2,6) decides, and only then do
    // pieces move.
    focusOn(b, {4, 4});
    key(Key::Enter);
    EXPECT_EQ(b.moveFrom(), (Position{2, 2})) << "the hop keeps the selection";
    EXPECT_EQ(look(b, 4, 4), Look::Passed);
    EXPECT_FALSE(b.IsAnimating());
    focusOn(b, {2, 6});
    key(Key::Space);
    ASSERT_TRUE(untilTurnShown(b));
    EXPECT_EQ(b.logic->PieceAt(2, 6), Role::Black);
    EXPECT_EQ(b.logic->PieceAt(3, 3), Role::NONE);
    EXPECT_EQ(b.logic->PieceAt(3, 5), Role::NONE);
    // The man on the branch not chosen must still be there.
    EXPECT_EQ(b.logic->PieceAt(5, 5), Role::White);
    EXPECT_EQ(b.CurrentTurn(), Role::White);
}

}  // namespace
