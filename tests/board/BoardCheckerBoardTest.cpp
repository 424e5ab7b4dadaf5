/*
 * Checks how a checkers board starts a game, passes the turn, ends and takes turns back, by
 * comparing its views with the engine's squares and its reports with an expected list. Each test
 * gets a board from makeBoard, hands it mode, rules, side and an optional stored game through Set,
 * and then calls GenerateBoard, which makes the views and starts the first turn. Reports gather as
 * strings in the shared `events`, so their order is tested along with their content. Role::Black
 * owns the red pieces and Role::White the black ones, which matters when reading counters such as
 * moveRed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "BoardFixture.h"
#include "board/Hint.h"
#include "platform/media/Picture.h"
#include "platform/objects/Transform.h"
#include "platform/view/ImageRenderer.h"

using Assets::Script::CheckersLogic;
using Assets::Script::Role;
using Assets::Script::RuleSet;

namespace {

using BoardTest = BoardFixture;

TEST_F(BoardTest, GenerateBoardMakesOneViewPerStartingPieceAndAMarkerPerPlayableSquare) {
    // Pairs of board size and men per side: n/2 - 1 rows of n/2 men, so size 10 gives 4 * 5 = 20.
    for (const auto& [n, perSide] : {std::pair{6, 6}, std::pair{8, 12}, std::pair{10, 20}}) {
        SCOPED_TRACE(n);
        CheckerBoard& board = makeBoard(n);
        board.Set(GameModeType::EASY, RuleSet{}, Role::Black, nullptr, 0, 0);
        board.GenerateBoard();

        ASSERT_EQ(board.redPieces().size(), static_cast<std::size_t>(perSide));
        ASSERT_EQ(board.blackPieces().size(), static_cast<std::size_t>(perSide));
        EXPECT_EQ(parked(board.redPieces()) + parked(board.blackPieces()), 0);
        expectViewsMatchEngine(board);

        // Centre of (x, y) is (x - n/2 + 0.5, y - n/2 + 0.5) on the untouched board.
        const Piece* first = board.getPiece(0, 0);
        ASSERT_NE(first, nullptr);
        EXPECT_FLOAT_EQ(first->transform().position().x, -n / 2.0f + 0.5f);
        EXPECT_FLOAT_EQ(first->transform().position().y, -n / 2.0f + 0.5f);
        EXPECT_EQ(first->object().parent(), boardObject);

        int markers = 0;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // A square is playable when x and y are both even or both odd. That is half of the
                // board, 32 squares on the 8 x 8 one, and the other squares have no marker at all.
                EXPECT_EQ(board.hintAt(x, y) != nullptr, x % 2 == y % 2) << x << "," << y;
                markers += board.hintAt(x, y) != nullptr ? 1 : 0;
            }
        EXPECT_EQ(markers, n * n / 2);
        EXPECT_EQ(board.hintAt(-1, 0), nullptr);
        // (n, n) passes the even-odd rule, so that rule alone would not explain the null here: the
        // square has to be rejected for lying outside the board.
        EXPECT_EQ(board.hintAt(n, n), nullptr);
        // `board` refers to a component of this object and must not be used after this. The frame
        // runs before the next size makes its own board.
        boardObject->destroy();
        backend->step();
    }
}

TEST_F(BoardTest, StoredGameResumesWithThePersonToMoveUnderTheCurrentRules) {
    // The two rule sets differ in captureBackward, so the check on the engine's rules below can
    // tell which of them won.
    RuleSet saved;
    saved.captureBackward = false;
    RuleSet current;
    current.captureBackward = true;
    auto stored = storedGame(saved, {{{0, 0}, Role::Black},
                                     {{2, 2}, Role::Black},
                                     {{4, 4}, Role::KING_RED},
                                     {{7, 7}, Role::White},
                                     {{5, 7}, Role::KING_BLACK}});
    CheckerBoard& board = makeBoard(8);
    // "Second" is ignored for a stored game: the person is to move whatever was stored.
    board.Set(GameModeType::HARD, current, Role::White, std::move(stored), 5, 4);
    board.GenerateBoard();

    EXPECT_EQ(board.CurrentTurn(), Role::Black);
    EXPECT_TRUE(board.PlayerGoFirst);
    EXPECT_EQ(board.AILevel, 2);
    EXPECT_TRUE(board.logic->Rules().captureBackward);
    ASSERT_EQ(board.redPieces().size(), 12u);
    ASSERT_EQ(board.blackPieces().size(), 12u);
    // An 8 x 8 board has twelve views a side however few pieces are stored. Two men and a king
    // leave 12 - 3 = 9 red views parked, and a man and a king leave 12 - 2 = 10 black ones.
    EXPECT_EQ(parked(board.redPieces()), 9);
    EXPECT_EQ(parked(board.blackPieces()), 10);
    expectViewsMatchEngine(board);
    EXPECT_EQ(events,
              (std::vector<std::string>{"score(3,2)", "moves(5,4)", "turn(1,0)", "snapshot(5,4)"}));

    // The person's turn is open: legal turns listed, undo allowed, can-move markers shown.
    EXPECT_TRUE(board.CanUndo());
    ASSERT_FALSE(board.legalsMoves().empty());
    // Several legal turns can start from the same square, but that square shows one marker. The
    // set keeps each starting square once, so its size can be compared with the number of markers
    // shown.
    std::set<std::pair<int, int>> movable;
    for (const auto& turn : board.legalsMoves())
        movable.insert({turn.front().from.x, turn.front().from.y});
    int shown = 0;
    for (const Hint* h : board.hints()) shown += h != nullptr && h->object().activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, static_cast<int>(movable.size()));

    // Skins reach parked views too.
    auto red = std::make_shared<platform::Picture>();
    auto black = std::make_shared<platform::Picture>();
    board.UpdatePieceSkin(red, black);
    for (const Piece* p : board.redPieces()) EXPECT_EQ(p->Renderer()->picture(), red);
    for (const Piece* p : board.blackPieces()) EXPECT_EQ(p->Renderer()->picture(), black);

    // New rules govern the engine, and the person's open turn is listed under them.
    const auto listed = board.legalsMoves().size();
    RuleSet later = current;
    later.captureBackward = false;
    later.flyingKing = false;
    board.ApplyNewRules(later);
    EXPECT_FALSE(board.logic->Rules().captureBackward);
    EXPECT_FALSE(board.logic->Rules().flyingKing);
    EXPECT_EQ(board.legalsMoves().size(), board.logic->GetLegalMoves(board.CurrentTurn()).size());
    EXPECT_NE(board.legalsMoves().size(), listed) << "the kings no longer fly";
}

TEST_F(BoardTest, TurnStartReportsInOrderAndWhoOpensDependsOnModeAndChoice) {
    struct Case {
        GameModeType mode;
        Role playAs;
        Role opens;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {GameModeType::EASY,
         Role::Black,
         Role::Black,
         {"score(12,12)", "moves(0,0)", "turn(1,0)", "snapshot(0,0)"}},
        {GameModeType::EXPERT,
         Role::White,
         Role::White,
         {"score(12,12)", "moves(0,0)", "turn(0,1)"}},
        // Two people: the black pieces (White side) open, no snapshot.
        {GameModeType::TWOPLAYER,
         Role::Black,
         Role::White,
         {"score(12,12)", "moves(0,0)", "turn(1,0)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // `events` outlives each board, so reports of the previous case would otherwise stand at
        // the head of this one's list.
        events.clear();
        CheckerBoard& board = makeBoard(8);
        // The counters 3 and 3 come without a stored game, and the expected "moves(0,0)" shows
        // that a new game starts counting from zero regardless.
        board.Set(c.mode, RuleSet{}, c.playAs, nullptr, 3, 3);
        board.GenerateBoard();
        EXPECT_EQ(board.CurrentTurn(), c.opens);
        EXPECT_EQ(events, c.expected);
        // Input opens (undo, legal turns) only on a turn that is not the computer's.
        const bool computerToMove = c.mode != GameModeType::TWOPLAYER && c.opens == Role::White;
        EXPECT_EQ(board.CanUndo(), !computerToMove);
        EXPECT_EQ(board.legalsMoves().empty(), computerToMove);
        boardObject->destroy();
        backend->step();
    }
}

TEST_F(BoardTest, ASideWithoutPiecesLosesAtOnceWithTheFinalCountsShown) {
    // One White man and nothing for Black, who is to move in a stored game. The counts are still
    // reported before the end, and no turn or snapshot follows.
    auto stored = storedGame(RuleSet{}, {{{3, 3}, Role::White}});
    CheckerBoard& board = makeBoard(8);
    board.Set(GameModeType::MEDIUM, RuleSet{}, Role::Black, std::move(stored), 2, 1);
    board.GenerateBoard();
    EXPECT_EQ(events, (std::vector<std::string>{"score(0,1)", "moves(2,1)", "end(1,0)"}));
    EXPECT_FALSE(board.CanUndo());
    EXPECT_TRUE(board.legalsMoves().empty());
    for (const Hint* h : board.hints()) {
        if (h != nullptr) {
            EXPECT_FALSE(h->object().activeSelf());
        }
    }
}

// The board places its views in world coordinates, so whoever shows it elsewhere hears when
// that happens: before the views of a new game exist, and around an undo's placing them again.
TEST_F(BoardTest, TheBoardTellsWhenItPlacesItsViewsAndKnowsNoSession) {
    CheckerBoard& board = makeBoard(8);
    EXPECT_EQ(board.myGameManager.get(), nullptr) << "no session connected, none looked for";
    std::vector<std::string> heard;
    // The callbacks have to be set before GenerateBoard, which raises this one while the list of
    // views is still empty.
    board.PlacingViews = [&] {
        heard.push_back("placing, views: " + std::to_string(board.redPieces().size()));
    };
    // Raised by Undo before the views go back, so the man is still found on (1, 3), the square it
    // moved to.
    board.ReplacingViews = [&] {
        heard.push_back(std::string("replacing, moved man still shown: ") +
                        (board.getPiece(1, 3) != nullptr ? "yes" : "no"));
    };
    board.ViewsReplaced = [&] {
        heard.push_back(
            std::string("replaced, moved man back: ") +
            (board.getPiece(0, 2) != nullptr && board.getPiece(1, 3) == nullptr ? "yes" : "no"));
    };
    board.Set(GameModeType::TWOPLAYER, RuleSet{}, Role::Black, nullptr, 0, 0);
    board.GenerateBoard();
    EXPECT_EQ(heard, (std::vector<std::string>{"placing, views: 0"}));

    // Player two opens; player one moves (0, 2) to (1, 3); both are taken back.
    board.MakeSequenceMove(board.legalsMoves().front());
    // The slide has to finish first: the turn passes to the other player only then, and the next
    // move belongs to that player.
    ASSERT_TRUE(untilTurnShown(board));
    board.MakeSequenceMove({Assets::Script::CheckersMove(0, 2, 1, 3)});
    ASSERT_TRUE(untilTurnShown(board));
    board.Undo();
    EXPECT_EQ(heard, (std::vector<std::string>{"placing, views: 0",
                                               "replacing, moved man still shown: yes",
                                               "replaced, moved man back: yes"}));
    expectViewsMatchEngine(board);
}

TEST_F(BoardTest, FinishTurnCountsTheTurnForTheSideThatPlayedAndPassesIt) {
    CheckerBoard& board = makeBoard(8);
    board.Set(GameModeType::TWOPLAYER, RuleSet{}, Role::Black, nullptr, 0, 0);
    board.GenerateBoard();
    ASSERT_EQ(board.CurrentTurn(), Role::White);
    // Sets a selection by hand, so that finding (-1, -1) after the turn proves it was cleared and
    // not merely never made.
    board.moveFrom({1, 1});
    // A played turn of the opening side: the engine has it at once, the turn passes once
    // the views have followed.
    board.MakeSequenceMove(board.legalsMoves().front());
    EXPECT_EQ(board.logic->histories.size(), 1u);
    EXPECT_EQ(board.moveBlack(), 0);
    EXPECT_EQ(board.CurrentTurn(), Role::White);
    ASSERT_TRUE(untilTurnShown(board));
    // The opening side is Role::White, whose turns count as moveBlack. The counter rises together
    // with the change of side, after the slide, although the engine's history had the turn from
    // the start.
    EXPECT_EQ(board.moveBlack(), 1);
    EXPECT_EQ(board.moveRed(), 0);
    EXPECT_EQ(board.CurrentTurn(), Role::Black);
    EXPECT_EQ(board.moveFrom(), (Assets::Script::Position{-1, -1}));
    expectViewsMatchEngine(board);
    board.MakeSequenceMove(board.legalsMoves().front());
    ASSERT_TRUE(untilTurnShown(board));
    EXPECT_EQ(board.moveRed(), 1);
    EXPECT_EQ(board.CurrentTurn(), Role::White);
    EXPECT_EQ(events.back(), "turn(1,0)");
    expectViewsMatchEngine(board);
}

TEST_F(BoardTest, APersonWithPiecesButNoLegalTurnLosesAtOnceWithNoHintsAndNoSnapshot) {
    // Black's man in the corner is shut in by two White men; Black is to move.
    CheckerBoard& board = makeBoard(8);
    // The man's only step from (0, 0) is to (1, 1), which is taken, and a capture over it would
    // land on (2, 2), also taken. Black therefore has a piece but no legal turn.
    board.Set(GameModeType::EASY, RuleSet{}, Role::Black,
              storedGame({{{0, 0}, Role::Black}, {{1, 1}, Role::White}, {{2, 2}, Role::White}}), 4,
              3);
    board.GenerateBoard();
    EXPECT_EQ(events, (std::vector<std::string>{"score(1,2)", "moves(4,3)", "end(1,0)"}))
        << "the end comes before any snapshot or turn report";
    EXPECT_FALSE(board.isPlaying());
    EXPECT_FALSE(board.CanUndo());
    EXPECT_TRUE(board.legalsMoves().empty());
    for (const Hint* h : board.hints()) {
        if (h != nullptr) {
            EXPECT_FALSE(h->object().activeSelf());
        }
    }
    // Nothing more happens on the board afterwards: no turn, no snapshot.
    backend->run(1.0);
    EXPECT_EQ(events.size(), 3u);
    // Still null after a second of frames: no computer turn was started behind the finished game.
    EXPECT_EQ(board.aiHandOff(), nullptr);
}

TEST_F(BoardTest, AnEmptyTurnChangesNothingAndTheTurnStaysOpen) {
    CheckerBoard& board = makeBoard(8);
    board.Set(GameModeType::EASY, RuleSet{}, Role::Black, nullptr, 0, 0);
    board.GenerateBoard();
    ASSERT_TRUE(board.CanUndo());
    int shown = 0;
    for (const Hint* h : board.hints()) shown += h != nullptr && h->object().activeSelf() ? 1 : 0;
    // Only the front row's men, on (0, 2), (2, 2), (4, 2) and (6, 2), have a free square ahead;
    // the rows behind are blocked by their own side.
    ASSERT_EQ(shown, 4);
    // Drops the reports of the game's start, so that an empty list later means the empty turn
    // itself reported nothing.
    events.clear();

    board.MakeSequenceMove({});
    // Runs a frame, so that a slide or a change of side set off by the empty turn would have a
    // chance to show.
    backend->step();
    EXPECT_FALSE(board.IsAnimating());
    EXPECT_TRUE(board.InputOpen());
    EXPECT_TRUE(board.CanUndo()) << "no turn was played";
    int still = 0;
    for (const Hint* h : board.hints()) still += h != nullptr && h->object().activeSelf() ? 1 : 0;
    EXPECT_EQ(still, 4) << "the can-move markers stay";
    EXPECT_TRUE(board.logic->histories.empty());
    EXPECT_TRUE(events.empty());

    // The person's turn goes on as before.
    board.MakeSequenceMove(board.legalsMoves().front());
    // A real turn now plays, counts once for the red side and passes to White, so the empty one
    // left nothing behind that blocks or miscounts it.
    ASSERT_TRUE(untilTurnShown(board));
    EXPECT_EQ(board.moveRed(), 1);
    EXPECT_EQ(board.CurrentTurn(), Role::White);
}

}  // namespace
