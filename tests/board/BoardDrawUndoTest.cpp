#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "BoardPressFixture.h"
#include "board/AiHandOff.h"
#include "platform/objects/Transform.h"
#include "platform/view/HitArea2D.h"

using Assets::Script::CheckersLogic;
using Assets::Script::CheckersMove;
using Assets::Script::Position;
using Assets::Script::Role;
using Assets::Script::RuleSet;
using Assets::Script::Turn;

namespace {

using Pieces = std::vector<PlacedPiece>;

// A quiet turn.
Turn step(Position from, Position to) {
    return {CheckersMove(from, to)};
}

// A one-capture turn over `over`.
Turn jump(Position from, Position over, Position to) {
    return {CheckersMove(from.x, from.y, over.x, over.y, to.x, to.y)};
}

// `n` turns of one piece going back and forth, the first from `a` to `b`.
std::vector<Turn> shuttle(int n, Position a, Position b) {
    std::vector<Turn> turns;
    for (int i = 0; i < n; ++i) turns.push_back(i % 2 == 0 ? step(a, b) : step(b, a));
    return turns;
}

// Appends `tail` to `head`.
std::vector<Turn> then(std::vector<Turn> head, const std::vector<Turn>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// Every square's content, row by row.
std::vector<Role> squaresOf(const CheckersLogic& logic) {
    std::vector<Role> out;
    for (int y = 0; y < logic.BoardSize(); ++y)
        for (int x = 0; x < logic.BoardSize(); ++x) out.push_back(logic.PieceAt(x, y));
    return out;
}

// The same position and history on a new engine, as a board's game would be handed on.
std::unique_ptr<CheckersLogic> copyWithHistory(const CheckersLogic& logic) {
    auto copy = std::make_unique<CheckersLogic>(logic.Clone());
    copy->histories = logic.histories;
    return copy;
}

void expectNear(platform::Vec3 got, platform::Vec3 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-4) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4) << what;
}

// The person's king walks round these squares, one step a turn.
constexpr Position kWalk[] = {{1, 5}, {0, 6}, {1, 7}, {2, 6}};
// The computer's king shuttles between these two squares (a flying king's quiet move).
constexpr Position kP{7, 7};
constexpr Position kQ{5, 5};

// A game played on the engine alone: the person's king (starting on kWalk[0]) walks round
// its loop while the computer plays `computer` in order, each turn answering one of the
// person's steps (with `computerFirst` the computer's first turn opens the game instead).
// The history ends with the computer's last turn, so the person is to move.
struct PlayedGame {
    std::unique_ptr<CheckersLogic> logic;
    int personTurns = 0;
    int computerTurns = 0;
};

PlayedGame playGame(const Pieces& computerPieces, const std::vector<Turn>& computer,
                    bool computerFirst) {
    PlayedGame g;
    g.logic = storedGame(computerPieces);
    put(*g.logic, kWalk[0], Role::KING_RED);
    for (std::size_t i = 0; i < computer.size(); ++i) {
        if (i > 0 || !computerFirst) {
            g.logic->MakeMoveSeq(step(kWalk[g.personTurns % 4], kWalk[(g.personTurns + 1) % 4]));
            ++g.personTurns;
        }
        g.logic->MakeMoveSeq(computer[i]);
        ++g.computerTurns;
    }
    return g;
}

// The opening of a game: the person moved (0, 2) to (1, 3), the computer (7, 5) to (6, 4).
std::unique_ptr<CheckersLogic> openingGame() {
    auto logic = std::make_unique<CheckersLogic>(8, RuleSet{});
    logic->MakeMoveSeq(step({0, 2}, {1, 3}));
    logic->MakeMoveSeq(step({7, 5}, {6, 4}));
    return logic;
}

// Before its history: the person's man on (5, 5) is about to capture the computer's king on
// (6, 6) and be crowned on (7, 7). History: that capture, then the computer's man (1, 5) to
// (0, 4).
const Pieces kCapturePieces = {{{0, 0}, Role::Black}, {{2, 2}, Role::Black},
                               {{5, 5}, Role::Black}, {{6, 6}, Role::KING_BLACK},
                               {{1, 5}, Role::White}, {{3, 7}, Role::White}};

std::unique_ptr<CheckersLogic> captureGame() {
    auto logic = storedGame(kCapturePieces);
    logic->MakeMoveSeq(jump({5, 5}, {6, 6}, {7, 7}));
    logic->MakeMoveSeq(step({1, 5}, {0, 4}));
    return logic;
}

// What a refused undo must leave exactly as it was.
struct Observed {
    std::vector<Role> squares;
    std::size_t turnsRecorded = 0;
    int moveRed = 0;
    int moveBlack = 0;
    Role turn = Role::NONE;
    bool animating = false;
    bool canUndo = false;
    std::vector<Position> viewSquares;
    std::vector<platform::Vec3> viewPoints;
    std::vector<bool> crowned;
    std::size_t events = 0;
};

// Boards made the way the session manager makes them, offers of a draw counted per board.
class DrawUndoFixture : public BoardPressFixture {
protected:
    // A configured but not yet generated 8 x 8 board.
    CheckerBoard& configure(GameModeType mode, std::unique_ptr<CheckersLogic> stored = nullptr,
                            int red = 0, int black = 0, bool hints = true,
                            Role playAs = Role::Black) {
        CheckerBoard& b = makeBoard(8);
        offers = 0;
        b.SuggestDrawGame = [this] {
            events.emplace_back("draw");
            ++offers;
        };
        b.ShowHint(hints);
        boardObject->component<platform::HitArea2D>()->setSize({9, 9});
        b.Set(mode, RuleSet{}, playAs, std::move(stored), red, black);
        return b;
    }
    // The same, generated: its first turn has started.
    CheckerBoard& start(GameModeType mode, std::unique_ptr<CheckersLogic> stored = nullptr,
                        int red = 0, int black = 0, bool hints = true, Role playAs = Role::Black) {
        CheckerBoard& b = configure(mode, std::move(stored), red, black, hints, playAs);
        b.GenerateBoard();
        return b;
    }
    void destroyBoard() {
        boardObject->destroy();
        backend->step();
    }

    // The side to move plays from -> to through presses, and the slide runs to its end.
    void play(CheckerBoard& b, Position from, Position to) {
        clickSquare(from.x, from.y);
        press(centreOf(to.x, to.y));
        ASSERT_TRUE(b.IsAnimating())
            << "no turn from " << from.x << "," << from.y << " to " << to.x << "," << to.y;
        release();
        ASSERT_TRUE(untilTurnShown(b));
    }

    Observed observe(const CheckerBoard& b) const {
        Observed o;
        o.squares = squaresOf(*b.logic);
        o.turnsRecorded = b.logic->histories.size();
        o.moveRed = b.moveRed();
        o.moveBlack = b.moveBlack();
        o.turn = b.CurrentTurn();
        o.animating = b.IsAnimating();
        o.canUndo = b.CanUndo();
        for (const auto* list : {&b.redPieces(), &b.blackPieces()}) {
            for (const Piece* p : *list) {
                o.viewSquares.push_back(p->currentPosOnBoard);
                o.viewPoints.push_back(p->transform().position());
                o.crowned.push_back(p->IsCrowned());
            }
        }
        o.events = events.size();
        return o;
    }

    static void expectUnchanged(const Observed& before, const Observed& after) {
        EXPECT_EQ(after.squares, before.squares);
        EXPECT_EQ(after.turnsRecorded, before.turnsRecorded);
        EXPECT_EQ(after.moveRed, before.moveRed);
        EXPECT_EQ(after.moveBlack, before.moveBlack);
        EXPECT_EQ(after.turn, before.turn);
        EXPECT_EQ(after.animating, before.animating);
        EXPECT_EQ(after.canUndo, before.canUndo);
        EXPECT_TRUE(after.viewSquares == before.viewSquares);
        EXPECT_TRUE(after.viewPoints == before.viewPoints);
        EXPECT_EQ(after.crowned, before.crowned);
        EXPECT_EQ(after.events, before.events) << "a refused undo reports nothing";
    }

    int offers = 0;
};

// ---------------------------------------------------------------------------------------
// Draw offer

using BoardDrawTest = DrawUndoFixture;

TEST_F(BoardDrawTest, SevenShuttlingComputerTurnsInARowMakeTheOfferAtThePersonsTurn) {
    struct Case {
        const char* name;
        Pieces computerPieces;
        std::vector<Turn> computer;
        bool computerFirst;
        bool offered;
        int repeats;
    };
    const Pieces king = {{kP, Role::KING_BLACK}};
    const Case cases[] = {
        {"seven shuttles", king, shuttle(7, kP, kQ), false, true, 5},
        // Thirteen entries, the fewest that can hold seven turns of one side.
        {"seven shuttles, the computer opened", king, shuttle(7, kP, kQ), true, true, 5},
        {"eight shuttles", king, shuttle(8, kP, kQ), false, true, 5},
        {"six shuttles", king, shuttle(6, kP, kQ), false, false, 4},
        {"six shuttles, the computer opened", king, shuttle(6, kP, kQ), true, false, 4},
        {"six shuttles after a turn from elsewhere",
         {{{6, 6}, Role::KING_BLACK}},
         then({step({6, 6}, kP)}, shuttle(6, kP, kQ)),
         false,
         false,
         4},
        // A second king leaves from one of the shuttle's squares for another square.
        {"six shuttles after a turn with the same start but another end",
         {{kP, Role::KING_BLACK}, {kQ, Role::KING_BLACK}},
         then({step(kQ, {4, 6})}, shuttle(6, kP, kQ)),
         false,
         false,
         4},
        // Seven shuttles in all, but two other turns break the run after the fourth from
        // the end.
        {"a run broken in the middle", king,
         then(then(shuttle(3, kP, kQ), {step(kQ, {6, 6}), step({6, 6}, kP)}), shuttle(4, kP, kQ)),
         false, false, 2},
        // Captured pieces are not compared: a capture between the reference squares counts.
        {"a capture with the shuttle's squares",
         {{kP, Role::KING_BLACK}, {{6, 6}, Role::Black}},
         then({jump(kP, {6, 6}, kQ)}, shuttle(6, kQ, kP)),
         false,
         true,
         5},
        {"a capture ending on a shuttle square but starting elsewhere",
         {{{3, 3}, Role::KING_BLACK}, {{4, 4}, Role::Black}},
         then({jump({3, 3}, {4, 4}, kQ)}, shuttle(6, kQ, kP)),
         false,
         false,
         4},
        // Histories too short to hold any repeat.
        {"no history", king, {}, false, false, 0},
        {"one computer turn", king, shuttle(1, kP, kQ), true, false, 0},
        {"one turn each", king, shuttle(1, kP, kQ), false, false, 0},
        {"only the two reference turns", king, shuttle(2, kP, kQ), true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        PlayedGame g = playGame(c.computerPieces, c.computer, c.computerFirst);
        const int red = g.personTurns;
        const int black = g.computerTurns;
        CheckerBoard& b = start(GameModeType::EASY, std::move(g.logic), red, black);
        ASSERT_EQ(b.CurrentTurn(), Role::Black);
        EXPECT_EQ(offers, c.offered ? 1 : 0);
        EXPECT_EQ(b.repeatCount(), c.repeats);
        EXPECT_EQ(b.shouldCheckDraw(), !c.offered);
        if (c.offered) {
            // Raised once at the start of the person's turn, after the snapshot; the turn
            // then opens as usual.
            ASSERT_GE(events.size(), 2u);
            EXPECT_EQ(events.back(), "draw");
            EXPECT_EQ(events[events.size() - 2],
                      "snapshot(" + std::to_string(red) + "," + std::to_string(black) + ")");
        }
        EXPECT_TRUE(b.CanUndo());
        EXPECT_FALSE(b.legalsMoves().empty());
        destroyBoard();
    }
}

TEST_F(BoardDrawTest, ADeclinedOfferIsNotMadeAgainOnTheSameBoardButANewBoardMakesIt) {
    PlayedGame g = playGame({{kP, Role::KING_BLACK}}, shuttle(8, kP, kQ), false);
    CheckerBoard& b = start(GameModeType::MEDIUM, std::move(g.logic), 8, 8);
    ASSERT_EQ(offers, 1);

    // The turn restarts after the undo; seven shuttles are still in the history, but the
    // offer of this board is spent.
    events.clear();
    b.Undo();
    ASSERT_EQ(b.logic->histories.size(), 14u);
    EXPECT_EQ(b.moveBlack(), 7);
    EXPECT_EQ(events,
              (std::vector<std::string>{"score(1,1)", "moves(7,7)", "turn(1,0)", "snapshot(7,7)"}));
    EXPECT_EQ(offers, 1);
    EXPECT_FALSE(b.shouldCheckDraw());

    // The same game on a new board is offered the draw again.
    std::unique_ptr<CheckersLogic> same = copyWithHistory(*b.logic);
    destroyBoard();
    CheckerBoard& next = start(GameModeType::MEDIUM, std::move(same), 7, 7);
    EXPECT_EQ(offers, 1);
    EXPECT_EQ(next.repeatCount(), 5);
}

TEST_F(BoardDrawTest, TwoPeopleAreNeverOfferedADrawHoweverLongTheShuttleGoesOn) {
    PlayedGame g = playGame({{kP, Role::KING_BLACK}}, shuttle(6, kP, kQ), false);
    CheckerBoard& b = configure(GameModeType::TWOPLAYER);
    // Two-player games start new from Set; the played game is handed to the board directly.
    b.logic = std::move(g.logic);
    b.GenerateBoard();
    ASSERT_EQ(b.Mode, CheckerBoard::GameType::PvP);
    ASSERT_EQ(b.CurrentTurn(), Role::Black);

    // Both players go on through presses: two more shuttles of the black king, each followed
    // by a turn start of the other player.
    ASSERT_NO_FATAL_FAILURE(play(b, kWalk[2], kWalk[3]));
    ASSERT_NO_FATAL_FAILURE(play(b, kP, kQ));
    ASSERT_NO_FATAL_FAILURE(play(b, kWalk[3], kWalk[0]));
    ASSERT_NO_FATAL_FAILURE(play(b, kQ, kP));
    ASSERT_EQ(b.logic->histories.size(), 16u);
    EXPECT_EQ(b.CurrentTurn(), Role::Black);
    EXPECT_EQ(offers, 0);
    EXPECT_EQ(b.repeatCount(), 0) << "no check was made";
    EXPECT_TRUE(b.shouldCheckDraw());

    // Against the computer the same history is offered the draw.
    std::unique_ptr<CheckersLogic> same = copyWithHistory(*b.logic);
    destroyBoard();
    start(GameModeType::EASY, std::move(same), 8, 8);
    EXPECT_EQ(offers, 1);
}

// ---------------------------------------------------------------------------------------
// Undo without the computer's worker

using BoardUndoTest = DrawUndoFixture;

TEST_F(BoardUndoTest, UndoBringsACapturedKingBackAndShowsTheCrownedManAsAManAgain) {
    CheckerBoard& b = start(GameModeType::EASY, captureGame(), 1, 1);
    // The capturing man is a king on (7, 7); the captured king has no view on the board.
    ASSERT_TRUE(b.getPiece(7, 7) != nullptr && b.getPiece(7, 7)->IsCrowned());
    ASSERT_EQ(b.getPiece(6, 6), nullptr);
    ASSERT_EQ(parked(b.blackPieces()), 10);

    b.Undo();
    EXPECT_EQ(squaresOf(*b.logic), squaresOf(*storedGame(kCapturePieces)));
    EXPECT_TRUE(b.logic->histories.empty());
    EXPECT_EQ(b.logic->redCount, 3);
    EXPECT_EQ(b.logic->blackCount, 3);
    expectViewsMatchEngine(b);
    EXPECT_EQ(parked(b.redPieces()), 9);
    EXPECT_EQ(parked(b.blackPieces()), 9);
    ASSERT_NE(b.getPiece(6, 6), nullptr);
    EXPECT_TRUE(b.getPiece(6, 6)->IsCrowned());
    ASSERT_NE(b.getPiece(5, 5), nullptr);
    EXPECT_FALSE(b.getPiece(5, 5)->IsCrowned());
    EXPECT_EQ(b.getPiece(7, 7), nullptr);
    EXPECT_EQ(b.getPiece(0, 4), nullptr);
    // Standing on their squares, drawn at full size.
    for (const Position at : {Position{6, 6}, Position{5, 5}, Position{1, 5}}) {
        const Piece* p = b.getPiece(at.x, at.y);
        ASSERT_NE(p, nullptr);
        expectNear(p->transform().position(),
                   {static_cast<float>(at.x) - 3.5f, static_cast<float>(at.y) - 3.5f, 0},
                   "square centre");
        expectNear(p->transform().localScale(), {1, 1, 1}, "scale");
    }
}

TEST_F(BoardUndoTest, TheRestartedTurnReportsLoweredCountersAndShowsMarkersOfTheOldPosition) {
    struct Case {
        const char* name;
        bool withCapture;
        int red, black;
        bool hints;
        int redAfter, blackAfter;
        std::vector<Position> canMove;
    };
    const std::vector<Position> front = {{0, 2}, {2, 2}, {4, 2}, {6, 2}};
    const Case cases[] = {
        // The restored position forces the capture: only its piece is marked.
        {"capture, hints on", true, 1, 1, true, 0, 0, {{5, 5}}},
        {"capture, hints off", true, 4, 3, false, 3, 2, {}},
        // A counter at 0 stays at 0.
        {"computer counter at 0", true, 2, 0, true, 1, 0, {{5, 5}}},
        // A resumed game has no history: nothing is taken back, the counters still go down.
        {"no history", false, 5, 4, true, 4, 3, front},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CheckersLogic> stored =
            c.withCapture ? captureGame() : std::make_unique<CheckersLogic>(8, RuleSet{});
        const std::vector<Role> expected =
            c.withCapture ? squaresOf(*storedGame(kCapturePieces)) : squaresOf(*stored);
        CheckerBoard& b = start(GameModeType::HARD, std::move(stored), c.red, c.black, c.hints);
        events.clear();
        b.Undo();

        EXPECT_EQ(squaresOf(*b.logic), expected);
        EXPECT_EQ(b.moveRed(), c.redAfter);
        EXPECT_EQ(b.moveBlack(), c.blackAfter);
        const std::string counters =
            "(" + std::to_string(c.redAfter) + "," + std::to_string(c.blackAfter) + ")";
        const std::string score = "score(" + std::to_string(b.logic->redCount) + "," +
                                  std::to_string(b.logic->blackCount) + ")";
        EXPECT_EQ(events, (std::vector<std::string>{score, "moves" + counters, "turn(1,0)",
                                                    "snapshot" + counters}));
        EXPECT_EQ(b.CurrentTurn(), Role::Black);
        EXPECT_TRUE(b.CanUndo());
        expectViewsMatchEngine(b);

        EXPECT_EQ(countLook(b, Look::CanMove), static_cast<int>(c.canMove.size()));
        for (const Position at : c.canMove)
            EXPECT_EQ(look(b, at.x, at.y), Look::CanMove) << at.x << "," << at.y;
        destroyBoard();
    }
}

TEST_F(BoardUndoTest, WithFewerThanTwoTurnsPlayedUndoChangesNothing) {
    for (const auto& [red, black] : {std::pair{0, 1}, std::pair{1, 0}, std::pair{0, 0}}) {
        SCOPED_TRACE(::testing::Message() << red << "," << black);
        // As if the computer had opened the game.
        auto stored = std::make_unique<CheckersLogic>(8, RuleSet{});
        stored->MakeMoveSeq(step({1, 5}, {0, 4}));
        CheckerBoard& b = start(GameModeType::EASY, std::move(stored), red, black);
        ASSERT_TRUE(b.CanUndo()) << "the person's turn is open";
        const Observed before = observe(b);
        b.Undo();
        expectUnchanged(before, observe(b));
        destroyBoard();
    }
}

TEST_F(BoardUndoTest, ASelectionMadeBeforeAnUndoIsForgotten) {
    CheckerBoard& b = start(GameModeType::EASY, openingGame(), 1, 1);
    clickSquare(2, 2);
    ASSERT_EQ(b.moveFrom(), (Position{2, 2}));
    ASSERT_EQ(look(b, 3, 3), Look::Selected);

    b.Undo();
    EXPECT_EQ(b.moveFrom(), (Position{-1, -1}));
    EXPECT_EQ(countLook(b, Look::Selected), 0);
    EXPECT_EQ(look(b, 2, 2), Look::CanMove);

    // (2, 2) to (3, 3) is legal in the restored position too, so a remembered selection
    // would play it here. Forgotten, the press is on an empty square.
    press(centreOf(3, 3));
    EXPECT_FALSE(b.IsAnimating());
    EXPECT_TRUE(b.logic->histories.empty());
    EXPECT_EQ(b.logic->PieceAt(3, 3), Role::NONE);
    EXPECT_EQ(look(b, 3, 3), Look::Error);
    release();

    // A fresh selection plays as usual.
    ASSERT_NO_FATAL_FAILURE(play(b, {2, 2}, {3, 3}));
    EXPECT_EQ(b.logic->PieceAt(3, 3), Role::Black);
}

TEST_F(BoardUndoTest, TwoPlayersUndoLetsTheSamePlayerMoveAgain) {
    // Hints off changes nothing for two people: the can-move markers are always shown.
    CheckerBoard& b = start(GameModeType::TWOPLAYER, nullptr, 0, 0, false);
    ASSERT_EQ(b.CurrentTurn(), Role::White);
    ASSERT_NO_FATAL_FAILURE(play(b, {1, 5}, {2, 4}));
    ASSERT_NO_FATAL_FAILURE(play(b, {4, 2}, {3, 3}));
    // The red man on (3, 3) is captured and stays captured through the undo below.
    ASSERT_NO_FATAL_FAILURE(play(b, {2, 4}, {4, 2}));
    const std::vector<Role> afterCapture = squaresOf(*b.logic);
    ASSERT_NO_FATAL_FAILURE(play(b, {5, 1}, {3, 3}));
    ASSERT_NO_FATAL_FAILURE(play(b, {7, 5}, {6, 4}));
    ASSERT_EQ(b.CurrentTurn(), Role::Black);
    ASSERT_EQ(b.moveRed(), 2);
    ASSERT_EQ(b.moveBlack(), 3);

    events.clear();
    b.Undo();
    EXPECT_EQ(squaresOf(*b.logic), afterCapture);
    EXPECT_EQ(b.CurrentTurn(), Role::Black);
    EXPECT_EQ(b.moveRed(), 1);
    EXPECT_EQ(b.moveBlack(), 2);
    EXPECT_EQ(events, (std::vector<std::string>{"score(11,12)", "moves(1,2)", "turn(1,0)"}));
    expectViewsMatchEngine(b);
    // Red is to take the man on (4, 2) again, from either side.
    EXPECT_EQ(countLook(b, Look::CanMove), 2);
    EXPECT_EQ(look(b, 3, 1), Look::CanMove);
    EXPECT_EQ(look(b, 5, 1), Look::CanMove);

    // Red chooses the other capture this time; that black man stays captured while the
    // next two turns are played and taken back, and White's player moves again.
    ASSERT_NO_FATAL_FAILURE(play(b, {3, 1}, {5, 3}));
    const std::vector<Role> afterRecapture = squaresOf(*b.logic);
    ASSERT_NO_FATAL_FAILURE(play(b, {3, 5}, {2, 4}));
    ASSERT_NO_FATAL_FAILURE(play(b, {6, 2}, {7, 3}));
    ASSERT_EQ(b.CurrentTurn(), Role::White);
    b.Undo();
    EXPECT_EQ(squaresOf(*b.logic), afterRecapture);
    EXPECT_EQ(b.CurrentTurn(), Role::White);
    EXPECT_EQ(b.moveRed(), 2);
    EXPECT_EQ(b.moveBlack(), 2);
    expectViewsMatchEngine(b);
    EXPECT_EQ(look(b, 3, 5), Look::CanMove);
    EXPECT_EQ(look(b, 2, 4), Look::Hidden);
    ASSERT_NO_FATAL_FAILURE(play(b, {5, 5}, {4, 4}));
    EXPECT_EQ(b.CurrentTurn(), Role::Black);
}

// ---------------------------------------------------------------------------------------
// Undo and the draw offer around real computer turns (worker threads)

class ThreadsUndoTest : public DrawUndoFixture {
protected:
    // The computer takes its turn: its delay, its search and the slide of its answer.
    void computerPlays(CheckerBoard& b) {
        ASSERT_EQ(b.CurrentTurn(), Role::White);
        ASSERT_TRUE(backend->runUntil([&b] { return b.aiHandOff() != nullptr; }, 1.0));
        ASSERT_TRUE(waitForWorker(*b.aiHandOff()));
        ASSERT_TRUE(untilTurnShown(b));
        ASSERT_EQ(b.CurrentTurn(), Role::Black);
    }

    // Opens a gate on destruction, so a held worker never spins past a failed test.
    struct Gate {
        std::shared_ptr<std::atomic<bool>> open = std::make_shared<std::atomic<bool>>(false);
        ~Gate() { open->store(true, std::memory_order_release); }
    };
};

TEST_F(ThreadsUndoTest, UndoAfterTheFirstTurnAndTheReplyReturnsToTheStartingPosition) {
    CheckerBoard& b = start(GameModeType::EASY);
    ASSERT_NO_FATAL_FAILURE(play(b, {2, 2}, {3, 3}));
    ASSERT_NO_FATAL_FAILURE(computerPlays(b));
    ASSERT_EQ(b.moveRed() + b.moveBlack(), 2);

    events.clear();
    b.Undo();
    const CheckersLogic opening(8, RuleSet{});
    EXPECT_EQ(squaresOf(*b.logic), squaresOf(opening));
    EXPECT_TRUE(b.logic->histories.empty());
    EXPECT_EQ(b.logic->redCount, 12);
    EXPECT_EQ(b.logic->blackCount, 12);
    EXPECT_EQ(b.moveRed(), 0);
    EXPECT_EQ(b.moveBlack(), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"score(12,12)", "moves(0,0)", "turn(1,0)",
                                                "snapshot(0,0)"}));
    expectViewsMatchEngine(b);
    EXPECT_EQ(parked(b.redPieces()) + parked(b.blackPieces()), 0);
    EXPECT_EQ(countLook(b, Look::CanMove), 4);
    for (const int x : {0, 2, 4, 6}) EXPECT_EQ(look(b, x, 2), Look::CanMove) << x;
}

TEST_F(ThreadsUndoTest, WhenTheComputerOpenedUndoBeforeThePersonMovesDoesNothing) {
    CheckerBoard& b = start(GameModeType::EASY, nullptr, 0, 0, true, Role::White);
    ASSERT_NO_FATAL_FAILURE(computerPlays(b));
    ASSERT_EQ(b.moveRed(), 0);
    ASSERT_EQ(b.moveBlack(), 1);
    ASSERT_TRUE(b.CanUndo());
    const Observed before = observe(b);
    b.Undo();
    expectUnchanged(before, observe(b));
}

TEST_F(ThreadsUndoTest, UndoOverPlayedCapturesBringsTheParkedViewsBackAndTheCrownOff) {
    // The person's man on (3, 5) must capture the king on (4, 6) and is crowned on (5, 7);
    // the computer's only answer is then its man capturing (7, 3) over (6, 2) to (5, 1).
    const Pieces pieces = {{{3, 5}, Role::Black},
                           {{6, 2}, Role::Black},
                           {{4, 6}, Role::KING_BLACK},
                           {{7, 3}, Role::White}};
    CheckerBoard& b = start(GameModeType::EASY, storedGame(pieces), 2, 2);
    const Piece* king = b.getPiece(4, 6);
    const Piece* man = b.getPiece(6, 2);
    ASSERT_TRUE(king != nullptr && man != nullptr);

    ASSERT_NO_FATAL_FAILURE(play(b, {3, 5}, {5, 7}));
    ASSERT_TRUE(b.getPiece(5, 7) != nullptr && b.getPiece(5, 7)->IsCrowned());
    EXPECT_EQ(king->currentPosOnBoard, Piece::kParked);
    ASSERT_NO_FATAL_FAILURE(computerPlays(b));
    ASSERT_EQ(b.logic->PieceAt(5, 1), Role::White);
    EXPECT_EQ(man->currentPosOnBoard, Piece::kParked);
    // Parked at full size once the shrink has ended.
    expectNear(king->transform().localScale(), {1, 1, 1}, "parked king");
    expectNear(man->transform().localScale(), {1, 1, 1}, "parked man");
    ASSERT_EQ(parked(b.redPieces()), 11);
    ASSERT_EQ(parked(b.blackPieces()), 11);

    b.Undo();
    EXPECT_EQ(squaresOf(*b.logic), squaresOf(*storedGame(pieces)));
    EXPECT_EQ(b.moveRed(), 2);
    EXPECT_EQ(b.moveBlack(), 2);
    expectViewsMatchEngine(b);
    EXPECT_EQ(parked(b.redPieces()), 10);
    EXPECT_EQ(parked(b.blackPieces()), 10);
    ASSERT_NE(b.getPiece(4, 6), nullptr);
    EXPECT_TRUE(b.getPiece(4, 6)->IsCrowned());
    ASSERT_NE(b.getPiece(3, 5), nullptr);
    EXPECT_FALSE(b.getPiece(3, 5)->IsCrowned());
    ASSERT_NE(b.getPiece(6, 2), nullptr);
    EXPECT_EQ(b.getPiece(5, 7), nullptr);
    EXPECT_EQ(b.getPiece(5, 1), nullptr);
    for (const Position at : {Position{4, 6}, Position{3, 5}, Position{6, 2}, Position{7, 3}}) {
        const Piece* p = b.getPiece(at.x, at.y);
        ASSERT_NE(p, nullptr);
        SCOPED_TRACE(::testing::Message() << at.x << "," << at.y);
        expectNear(p->transform().position(),
                   {static_cast<float>(at.x) - 3.5f, static_cast<float>(at.y) - 3.5f, 0},
                   "square centre");
        expectNear(p->transform().localScale(), {1, 1, 1}, "scale");
    }
    // The forced capture is offered again.
    EXPECT_EQ(countLook(b, Look::CanMove), 1);
    EXPECT_EQ(look(b, 3, 5), Look::CanMove);
}

TEST_F(ThreadsUndoTest, UndoIsRefusedDuringTheSlideTheComputersDelayAndItsSearch) {
    CheckerBoard& b = start(GameModeType::MEDIUM, openingGame(), 1, 1);
    const std::vector<Role> opened = squaresOf(*b.logic);
    Gate gate;
    b.AiThreadStart = [open = gate.open](std::shared_ptr<AiHandOff> block) {
        while (!open->load(std::memory_order_acquire)) std::this_thread::yield();
        block->calculateNextMoveAi();
    };

    // The person's slide.
    clickSquare(2, 2);
    press(centreOf(3, 3));
    ASSERT_TRUE(b.IsAnimating());
    EXPECT_FALSE(b.CanUndo());
    Observed before = observe(b);
    b.Undo();
    expectUnchanged(before, observe(b));
    release();
    ASSERT_TRUE(untilTurnShown(b));

    // The computer's delay: no worker yet.
    ASSERT_EQ(b.CurrentTurn(), Role::White);
    ASSERT_EQ(b.aiHandOff(), nullptr);
    EXPECT_FALSE(b.CanUndo());
    before = observe(b);
    b.Undo();
    expectUnchanged(before, observe(b));

    // The computer's search, held at its start.
    ASSERT_TRUE(backend->runUntil([&b] { return b.aiHandOff() != nullptr; }, 1.0));
    backend->stepFrames(3);
    EXPECT_FALSE(b.aiHandOff()->isDone());
    EXPECT_FALSE(b.CanUndo());
    before = observe(b);
    b.Undo();
    expectUnchanged(before, observe(b));

    // Once the answer has been shown, undo takes back both turns.
    gate.open->store(true, std::memory_order_release);
    ASSERT_TRUE(waitForWorker(*b.aiHandOff()));
    ASSERT_TRUE(untilTurnShown(b));
    ASSERT_EQ(b.CurrentTurn(), Role::Black);
    ASSERT_EQ(b.logic->histories.size(), 4u);
    ASSERT_TRUE(b.CanUndo());
    b.Undo();
    EXPECT_EQ(squaresOf(*b.logic), opened);
    EXPECT_EQ(b.logic->histories.size(), 2u);
    EXPECT_EQ(b.moveRed(), 1);
    EXPECT_EQ(b.moveBlack(), 1);
    expectViewsMatchEngine(b);
}

TEST_F(ThreadsUndoTest, TheOfferComesWithTheSeventhShuttleAndNeverAgainOnThatBoard) {
    PlayedGame g = playGame({{kP, Role::KING_BLACK}}, shuttle(6, kP, kQ), false);
    CheckerBoard& b = start(GameModeType::EASY, std::move(g.logic), 6, 6);
    ASSERT_EQ(offers, 0);
    ASSERT_EQ(b.repeatCount(), 4);
    // The computer shuttles its king whatever the position.
    b.AiThreadStart = [](std::shared_ptr<AiHandOff> block) {
        const bool onP = block->position.PieceAt(kP.x, kP.y) == Role::KING_BLACK;
        block->AiMoves = onP ? step(kP, kQ) : step(kQ, kP);
        block->ThreadEnd.store(true, std::memory_order_release);
    };

    ASSERT_NO_FATAL_FAILURE(play(b, kWalk[2], kWalk[3]));
    EXPECT_EQ(offers, 0) << "no check at the computer's turn";
    events.clear();
    ASSERT_NO_FATAL_FAILURE(computerPlays(b));
    EXPECT_EQ(offers, 1);
    EXPECT_EQ(b.repeatCount(), 5);
    EXPECT_EQ(events, (std::vector<std::string>{"score(1,1)", "moves(7,7)", "turn(1,0)",
                                                "snapshot(7,7)", "draw"}));

    // Declined: the game goes on and the shuttle with it.
    ASSERT_NO_FATAL_FAILURE(play(b, kWalk[3], kWalk[0]));
    ASSERT_NO_FATAL_FAILURE(computerPlays(b));
    ASSERT_EQ(b.logic->PieceAt(kP.x, kP.y), Role::KING_BLACK);
    ASSERT_EQ(b.moveBlack(), 8);
    b.Undo();
    ASSERT_EQ(b.moveBlack(), 7);
    EXPECT_EQ(offers, 1);
}

}  // namespace
