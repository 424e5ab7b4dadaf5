// Playing turns, taking them back and judging the end of the game, on hand-checked positions
// in row notation (first row y = n - 1; 0 empty, 1 White man, 2 Black man, 3 KING_BLACK,
// 4 KING_RED).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "rules/BoardText.h"
#include "rules/CheckersLogic.h"
#include "rules/HistoryMove.h"
#include "rules/Role.h"
#include "support/RulesText.h"

using namespace Assets::Script;
using TestSupport::Game;
using TestSupport::TurnFromText;

namespace {

using Killed = HistoryMove::KilledPiece;

// FormatBoard returns a std::string, so comparing it with these constants compares the characters,
// not the pointers.
const char* const kStart8 =
    "01010101/10101010/01010101/00000000/00000000/20202020/02020202/20202020";
// Black man (2,2); White men (3,3) and (3,5), White king (5,5).
const char* const kCaptureAKing =
    "00000000/00000000/00010300/00000000/00010000/00200000/00000000/00000000";
// Black man (2,2) inside a ring of White men (1,3), (3,3), (1,5), (3,5).
const char* const kRing = "00000000/00000000/01010000/00000000/01010000/00200000/00000000/00000000";
// Black man (1,5) capturing (2,6) onto the far row, White (4,6) beside the landing square.
const char* const kFarRow =
    "00000000/00101000/02000000/00000000/00000000/00000000/00000000/00000000";
// Black man (6,6) and White man (1,1), each one step from crowning.
const char* const kAboutToCrown =
    "00000000/00000020/00000000/00000000/00000000/00000000/01000000/00000000";
// A Black king (6,6) one step from the far row, and a White man (1,1).
const char* const kKingOnSixth =
    "00000000/00000040/00000000/00000000/00000000/00000000/01000000/00000000";
// 6 x 6: Black man (4,4), White man (1,1).
const char* const kAboutToCrown6 = "000000/000020/000000/000000/010000/000000";
// 10 x 10: Black man (8,8), White man (1,1).
const char* const kAboutToCrown10 =
    "0000000000/0000000020/0000000000/0000000000/0000000000/0000000000/0000000000/0000000000/"
    "0100000000/0000000000";
// White man (1,1) boxed in by Black men on (0,0) and (2,0).
const char* const kWhiteBoxedIn =
    "00000000/00000000/00000000/00000000/00000000/00000000/01000000/20200000";
// Black man (0,2) on the edge with White men on (1,3) and (2,4).
const char* const kEdgeBlocked =
    "00000000/00000000/00000000/00100000/01000000/20000000/00000000/00000000";
// Black man (2,2) and White man (3,3): the White side's last piece can be taken.
const char* const kLastWhitePiece =
    "00000000/00000000/00000000/00000000/00010000/00200000/00000000/00000000";
// Black men only / White men only.
const char* const kBlackOnly =
    "00000000/00000000/00000000/00000000/00000000/00200000/00000000/00000000";
// One White man on (5,5).
const char* const kWhiteOnly =
    "00000000/00000000/00000100/00000000/00000000/00000000/00000000/00000000";

TEST(MakeMoveSeq, QuietMoveRecordsOneEntryAndUndoRestoresTheStart) {
    CheckersLogic logic(8, RuleSet{});
    logic.MakeMoveSeq(TurnFromText("2,2-3,3"));
    EXPECT_EQ(logic.PieceAt(2, 2), Role::NONE);
    EXPECT_EQ(logic.PieceAt(3, 3), Role::Black);
    EXPECT_EQ(logic.RedPieces(), 12);
    EXPECT_EQ(logic.BlackPieces(), 12);
    ASSERT_EQ(logic.histories.size(), 1u);
    // This refers to an element inside histories, so it is read before Undo removes that entry and
    // not after.
    const HistoryMove& h = logic.histories.front();
    EXPECT_EQ(h.Side, Role::Black);
    EXPECT_EQ(h.from, Position(2, 2));
    EXPECT_EQ(h.to, Position(3, 3));
    EXPECT_TRUE(h.killedPieces.empty());
    EXPECT_FALSE(h.turnedKingAfterMove);

    logic.Undo(1);
    EXPECT_EQ(BoardText::FormatBoard(logic), kStart8);
    EXPECT_EQ(logic.RedPieces(), 12);
    EXPECT_EQ(logic.BlackPieces(), 12);
    EXPECT_TRUE(logic.histories.empty());
}

// Black's man jumps (3,3) to (4,4), then (5,5) to (6,6). The White man on (3,5) is not touched, so
// White goes from three pieces to one.
TEST(MakeMoveSeq, TwoCapturesRecordedInStepOrderWithTheirRoles) {
    CheckersLogic logic = Game(8, kCaptureAKing, "captureMandatory");
    // BlackPieces counts White's men and kings together: two men and the KING_BLACK on (5,5).
    ASSERT_EQ(logic.BlackPieces(), 3);
    logic.MakeMoveSeq(TurnFromText("2,2-4,4x3,3 4,4-6,6x5,5"));
    EXPECT_EQ(BoardText::FormatBoard(logic),
              "00000000/00000020/00010000/00000000/00000000/00000000/00000000/00000000");
    EXPECT_EQ(logic.BlackPieces(), 1);
    EXPECT_EQ(logic.RedPieces(), 1);
    ASSERT_EQ(logic.histories.size(), 1u);
    const HistoryMove& h = logic.histories.back();
    EXPECT_EQ(h.Side, Role::Black);
    // A turn of several steps is one entry: from is where the first step starts and to is where
    // the last one lands. The square between them, (4,4), is not stored in either.
    EXPECT_EQ(h.from, Position(2, 2));
    EXPECT_EQ(h.to, Position(6, 6));
    // The role is kept beside the square because Undo needs it: without it the king on (5,5) could
    // not be told from a man when it is put back.
    EXPECT_EQ(h.killedPieces,
              (std::vector<Killed>{Killed({3, 3}, Role::White), Killed({5, 5}, Role::KING_BLACK)}));
    EXPECT_FALSE(h.turnedKingAfterMove);

    logic.Undo(1);
    EXPECT_EQ(BoardText::FormatBoard(logic), kCaptureAKing);
    EXPECT_EQ(logic.BlackPieces(), 3);
    EXPECT_EQ(logic.RedPieces(), 1);
    EXPECT_TRUE(logic.histories.empty());
}

// A man is crowned only when the whole turn ends on its far row; undoing the turn brings the
// man (not a king) back.
struct CrowningCase {
    const char* name;
    int n;
    const char* rows;
    // Rule flags by name, separated by commas; "none" turns them all off.
    const char* rules;
    // Steps are separated by a space, and a capture adds x and the captured square.
    const char* turn;
    const char* after;  // the position after the turn
    // True when a man becomes a king in this turn. A king that arrives on the far row is false,
    // though a king stands there afterwards.
    bool crowned;
};

// GoogleTest finds this overload through the namespace of its argument and uses it to show the
// parameter in messages; without it the struct would be printed as raw bytes.
void PrintTo(const CrowningCase& c, std::ostream* os) {
    *os << c.name;
}

// clang-format off
const std::vector<CrowningCase> kCrowningCases = {
    {"BlackManStepsOntoFarRow", 8, kAboutToCrown, "none", "6,6-7,7",
     "00000004/00000000/00000000/00000000/00000000/00000000/01000000/00000000", true},
    {"WhiteManStepsOntoRowZero", 8, kAboutToCrown, "none", "1,1-0,0",
     "00000000/00000020/00000000/00000000/00000000/00000000/00000000/30000000", true},
    {"KingOnFarRowIsNoCrowning", 8, kKingOnSixth, "none", "6,6-7,7",
     "00000004/00000000/00000000/00000000/00000000/00000000/01000000/00000000", false},
    {"BlackManCrownedOn6", 6, kAboutToCrown6, "none", "4,4-5,5",
     "000004/000000/000000/000000/010000/000000", true},
    {"BlackManCrownedOn10", 10, kAboutToCrown10, "none", "8,8-9,9",
     "0000000004/0000000000/0000000000/0000000000/0000000000/0000000000/0000000000/"
     "0000000000/0100000000/0000000000", true},
    {"CaptureEndingOnFarRow", 8, kFarRow, "captureMandatory,flyingKing", "1,5-3,7x2,6",
     "00040000/00001000/00000000/00000000/00000000/00000000/00000000/00000000", true},
    {"CapturePassingFarRowStaysMan", 8, kFarRow, "captureMandatory,captureBackward,flyingKing",
     "1,5-3,7x2,6 3,7-5,5x4,6",
     "00000000/00000000/00000200/00000000/00000000/00000000/00000000/00000000", false},
};
// clang-format on

class Crowning : public ::testing::TestWithParam<CrowningCase> {};

// The two capture cases share one position. Without captureBackward the turn from (1,5) ends on
// (3,7) and the man is crowned; with it the man has to go on over (4,6) to (5,5), so it passes the
// far row and stays a man.
TEST_P(Crowning, HappensOnlyAtTheEndOfTheTurnAndIsUndone) {
    const CrowningCase& c = GetParam();
    CheckersLogic logic = Game(c.n, c.rows, c.rules);
    const int red = logic.RedPieces();
    const int black = logic.BlackPieces();
    const Turn turn = TurnFromText(c.turn);
    // The turn is one the game offers.
    const Role side = SideOf(logic.PieceAt(turn.front().from.x, turn.front().from.y));
    const std::vector<Turn> legal = logic.GetLegalMoves(side);
    // Turns are compared step by step, captured squares included, so a turn text that stops early
    // or goes on too long is not found in the list.
    ASSERT_NE(std::find(legal.begin(), legal.end(), turn), legal.end());

    logic.MakeMoveSeq(turn);
    EXPECT_EQ(BoardText::FormatBoard(logic), c.after);
    ASSERT_EQ(logic.histories.size(), 1u);
    EXPECT_EQ(logic.histories.back().turnedKingAfterMove, c.crowned);
    // The entry holds the side and not the role of the piece: the KING_RED of
    // KingOnFarRowIsNoCrowning is recorded as Black.
    EXPECT_EQ(logic.histories.back().Side, side);
    // Crowning changes no count: only the captures do.
    const int captures = static_cast<int>(
        std::count_if(turn.begin(), turn.end(), [](const CheckersMove& s) { return s.IsJump(); }));
    // Captures lower the other side's count. In CapturePassingFarRowStaysMan two jumps by Black
    // take BlackPieces from 2 to 0, while RedPieces stays at 1.
    EXPECT_EQ(logic.RedPieces(), side == Role::Black ? red : red - captures);
    EXPECT_EQ(logic.BlackPieces(), side == Role::White ? black : black - captures);

    logic.Undo(1);
    // Comparing the whole text also shows that a crowned piece returns as a man: a 2 has to stand
    // on the start square, not a 4.
    EXPECT_EQ(BoardText::FormatBoard(logic), c.rows);
    EXPECT_EQ(logic.RedPieces(), red);
    EXPECT_EQ(logic.BlackPieces(), black);
}

INSTANTIATE_TEST_SUITE_P(Turns, Crowning, ::testing::ValuesIn(kCrowningCases),
                         [](const ::testing::TestParamInfo<CrowningCase>& info) {
                             // The name becomes part of the test's name, so it has to be unique
                             // within the table and made of letters, digits and underscores.
                             return std::string(info.param.name);
                         });

// The same step crowns the man when MakeMoveSeq plays it, as in BlackManStepsOntoFarRow. Crowning
// and history belong to the whole turn, so code that calls MakeMove directly gets neither and
// can't take the step back with Undo.
TEST(MakeMove, OneStepNeverCrownsNorRecords) {
    CheckersLogic logic = Game(8, kAboutToCrown, "none");
    logic.MakeMove(CheckersMove(6, 6, 7, 7));
    EXPECT_EQ(logic.PieceAt(7, 7), Role::Black);
    EXPECT_EQ(logic.PieceAt(6, 6), Role::NONE);
    EXPECT_TRUE(logic.histories.empty());
}

TEST(MakeMove, CaptureOfAnEmptySquareChangesNoCount) {
    CheckersLogic logic = Game(8, kAboutToCrown, "none");
    // The captured square (5,5) is empty. The piece still moves to (4,4), but the counts depend on
    // what stood on the captured square and not on IsJump, so both stay at 1.
    logic.MakeMove(CheckersMove(6, 6, 5, 5, 4, 4));
    EXPECT_EQ(logic.PieceAt(4, 4), Role::Black);
    EXPECT_EQ(logic.RedPieces(), 1);
    EXPECT_EQ(logic.BlackPieces(), 1);
}

// An empty turn has no first or last step to read, so it has to be handled before either is used.
// It also leaves no entry, which a later Undo would otherwise count as a turn.
TEST(MakeMoveSeq, EmptyTurnChangesNothing) {
    CheckersLogic logic(8, RuleSet{});
    logic.MakeMoveSeq(Turn{});
    EXPECT_EQ(BoardText::FormatBoard(logic), kStart8);
    EXPECT_TRUE(logic.histories.empty());
}

TEST(MakeMoveSeq, ClosedLoopEndsAndUndoesOnItsStartSquare) {
    // The third and fourth steps go down the board, so the loop needs captureBackward for a man.
    CheckersLogic logic = Game(8, kRing, "captureMandatory,captureBackward");
    const Turn loop = TurnFromText("2,2-4,4x3,3 4,4-2,6x3,5 2,6-0,4x1,5 0,4-2,2x1,3");
    logic.MakeMoveSeq(loop);
    // Start and landing square are the same, so the order of writes matters: clearing the start
    // square after placing the piece would remove it from the board.
    EXPECT_EQ(BoardText::FormatBoard(logic),
              "00000000/00000000/00000000/00000000/00000000/00200000/00000000/00000000");
    EXPECT_EQ(logic.BlackPieces(), 0);
    ASSERT_EQ(logic.histories.size(), 1u);
    const HistoryMove& h = logic.histories.back();
    EXPECT_EQ(h.from, Position(2, 2));
    EXPECT_EQ(h.to, Position(2, 2));
    EXPECT_EQ(h.killedPieces,
              (std::vector<Killed>{Killed({3, 3}, Role::White), Killed({3, 5}, Role::White),
                                   Killed({1, 5}, Role::White), Killed({1, 3}, Role::White)}));
    // White is to move and has no pieces left, so the count alone decides for Black.
    EXPECT_EQ(logic.CheckEndGameGetWinner(Role::White), Role::Black);

    logic.Undo(1);
    // Undo meets the same trap in reverse: it has to empty (2,2) as the landing square before it
    // puts the man back there as the start square.
    EXPECT_EQ(BoardText::FormatBoard(logic), kRing);
    EXPECT_EQ(logic.BlackPieces(), 4);
    EXPECT_EQ(logic.RedPieces(), 1);
    EXPECT_TRUE(logic.histories.empty());
}

TEST(Undo, TakesBackAtMostWhatWasRecorded) {
    CheckersLogic logic(8, RuleSet{});
    logic.MakeMoveSeq(TurnFromText("2,2-3,3"));
    const std::string afterOne = BoardText::FormatBoard(logic);

    // Zero and negative counts take nothing back and are not treated as errors.
    logic.Undo(0);
    logic.Undo(-1);
    EXPECT_EQ(BoardText::FormatBoard(logic), afterOne);
    EXPECT_EQ(logic.histories.size(), 1u);

    // Asks for one turn more than was recorded; the call stops when the history is empty.
    logic.Undo(2);
    EXPECT_EQ(BoardText::FormatBoard(logic), kStart8);
    EXPECT_TRUE(logic.histories.empty());

    logic.Undo(1);  // nothing left to take back
    EXPECT_EQ(BoardText::FormatBoard(logic), kStart8);
}

TEST(Undo, TwoTurnsNewestFirst) {
    CheckersLogic logic(8, RuleSet{});
    logic.MakeMoveSeq(TurnFromText("2,2-3,3"));
    const std::string afterOne = BoardText::FormatBoard(logic);
    logic.MakeMoveSeq(TurnFromText("5,5-4,4"));
    logic.MakeMoveSeq(TurnFromText("3,3-5,5x4,4"));
    EXPECT_EQ(logic.BlackPieces(), 11);
    // The order matters here. Taking back the capture first frees (5,5) and returns the White man
    // to (4,4); then that man can go back to (5,5). The other way round, Black's man would still
    // be standing on (5,5).
    logic.Undo(2);
    EXPECT_EQ(BoardText::FormatBoard(logic), afterOne);
    EXPECT_EQ(logic.BlackPieces(), 12);
    ASSERT_EQ(logic.histories.size(), 1u);
    // What remains is the oldest turn, since entries are taken from the end of histories.
    EXPECT_EQ(logic.histories.back().from, Position(2, 2));
}

// CheckEndGameGetWinner: no pieces first, then no legal turn for the side to move.
struct WinnerCase {
    const char* name;
    const char* rows;
    const char* rules;
    // NONE means that no side is named, so a blocked side is not looked for: kEdgeBlocked gives
    // White as the winner with Black to move, but no winner with NONE.
    Role toMove;
    // NONE means that the game goes on.
    Role winner;
};

void PrintTo(const WinnerCase& c, std::ostream* os) {
    *os << c.name;
}

// clang-format off
const std::vector<WinnerCase> kWinnerCases = {
    {"StartBlackToMove", kStart8, "captureMandatory", Role::Black, Role::NONE},
    {"StartWhiteToMove", kStart8, "captureMandatory", Role::White, Role::NONE},
    {"StartNoSideToMove", kStart8, "captureMandatory", Role::NONE, Role::NONE},
    {"NoWhitePieceWhiteToMove", kBlackOnly, "captureMandatory", Role::White, Role::Black},
    {"NoWhitePieceBlackToMove", kBlackOnly, "captureMandatory", Role::Black, Role::Black},
    {"NoBlackPieceBlackToMove", kWhiteOnly, "captureMandatory", Role::Black, Role::White},
    {"NoBlackPieceWhiteToMove", kWhiteOnly, "captureMandatory", Role::White, Role::White},
    {"WhiteBlocked", kWhiteBoxedIn, "captureMandatory", Role::White, Role::Black},
    {"WhiteBlockedButBlackToMove", kWhiteBoxedIn, "captureMandatory", Role::Black, Role::NONE},
    {"BlackBlocked", kEdgeBlocked, "captureMandatory", Role::Black, Role::White},
    {"BlockedButNoSideToMove", kEdgeBlocked, "captureMandatory", Role::NONE, Role::NONE},
};
// clang-format on

class Winner : public ::testing::TestWithParam<WinnerCase> {};

// In kWhiteBoxedIn the man on (1,1) finds (0,0) and (2,0) taken, and a jump over either would land
// off the board, so White loses when it is to move. With Black to move the same board has no
// winner, because Black can jump (1,1) to (2,2).
TEST_P(Winner, Is) {
    const WinnerCase& c = GetParam();
    const CheckersLogic logic = Game(8, c.rows, c.rules);
    // In kEdgeBlocked the man on (0,2) has the board's edge on one side and (1,3) on the other,
    // and the jump over (1,3) is stopped by the man on (2,4). Black has a piece but no turn, so
    // White wins.
    EXPECT_EQ(logic.CheckEndGameGetWinner(c.toMove), c.winner);
}

INSTANTIATE_TEST_SUITE_P(Positions, Winner, ::testing::ValuesIn(kWinnerCases),
                         [](const ::testing::TestParamInfo<WinnerCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(CheckEndGameGetWinner, LastWhitePieceCapturedWinsForBlackWhoeverMoves) {
    CheckersLogic logic = Game(8, kLastWhitePiece, "captureMandatory");
    // Both sides still have a piece and Black can capture, so there is no winner before the turn.
    ASSERT_EQ(logic.CheckEndGameGetWinner(Role::Black), Role::NONE);
    logic.MakeMoveSeq(TurnFromText("2,2-4,4x3,3"));
    EXPECT_EQ(logic.BlackPieces(), 0);
    EXPECT_EQ(logic.CheckEndGameGetWinner(Role::White), Role::Black);
    // The missing pieces are checked before the legal turns, so the result is the same when Black,
    // who can still move, is the side asked about.
    EXPECT_EQ(logic.CheckEndGameGetWinner(Role::Black), Role::Black);
    logic.Undo(1);
    // Undo has to restore White's count as well as the square; a count left at 0 would still
    // report Black as the winner.
    EXPECT_EQ(logic.CheckEndGameGetWinner(Role::White), Role::NONE);
}

}  // namespace
