// Legal turns of hand-checked positions: which turns each side is offered, in which order and
// with which steps. Positions are in row notation (first row y = n - 1, last row y = 0; 0
// empty, 1 White man, 2 Black man, 3 White king KING_BLACK, 4 Black king KING_RED).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/BoardText.h"
#include "rules/CheckersLogic.h"
#include "rules/Role.h"
#include "support/ReferenceRules.h"
#include "support/RulesText.h"

using namespace Assets::Script;
using TestSupport::Describe;
using TestSupport::Game;
using TestSupport::TurnsFromText;

namespace {

struct LegalMovesCase {
    const char* name;
    int n;
    const char* rows;
    const char* rules;
    Role side;
    std::vector<std::string> expected;  // the turns in order; empty for "no turn at all"
};

void PrintTo(const LegalMovesCase& c, std::ostream* os) {
    *os << c.name;
}

// ---- positions ------------------------------------------------------------------------

const char* const kStart6 = "010101/101010/000000/000000/020202/202020";
const char* const kStart8 =
    "01010101/10101010/01010101/00000000/00000000/20202020/02020202/20202020";
const char* const kStart10 =
    "0101010101/1010101010/0101010101/1010101010/0000000000/0000000000/"
    "0202020202/2020202020/0202020202/2020202020";

// White man (1,1) boxed in by Black men on (0,0) and (2,0).
const char* const kWhiteBoxedIn =
    "00000000/00000000/00000000/00000000/00000000/00000000/01000000/20200000";
// A single Black man on (2,2).
const char* const kBlackOnly =
    "00000000/00000000/00000000/00000000/00000000/00200000/00000000/00000000";
// Black men (2,2) and (6,2); White man (3,3) capturable from (2,2) to (4,4).
const char* const kOneCapture =
    "00000000/00000000/00000000/00000000/00010000/00200020/00000000/00000000";
// Black (0,0) captures (1,1) then (3,3); Black (7,1) captures (6,2) only; Black (4,0) can only
// step.
const char* const kTwoAgainstOne =
    "00000000/00000000/00000000/00000000/00010000/00000010/01000002/20002000";
// Black man (3,3) with a White man (4,2) behind it and (5,1) free.
const char* const kManBehind =
    "00000000/00000000/00000000/00000000/00020000/00001000/00000000/00000000";
// The same with a Black king on (3,3).
const char* const kKingBehind =
    "00000000/00000000/00000000/00000000/00040000/00001000/00000000/00000000";
// Black king (0,0), White man (3,3) on the long diagonal.
const char* const kLongDiagonal =
    "00000000/00000000/00000000/00000000/00010000/00000000/00000000/40000000";
// As above with a second White man on (4,4) right behind the first.
const char* const kTwoInARow =
    "00000000/00000000/00000000/00001000/00010000/00000000/00000000/40000000";
// As above with a Black man on (4,4) instead.
const char* const kOwnBehind =
    "00000000/00000000/00000000/00002000/00010000/00000000/00000000/40000000";
// Black king (0,0), own man (1,1), White man (3,3).
const char* const kOwnInFront =
    "00000000/00000000/00000000/00000000/00010000/00000000/02000000/40000000";
// Black king (0,0), White men (2,2) and (5,5) on one diagonal.
const char* const kTwoOnDiagonal =
    "00000000/00000000/00000100/00000000/00000000/00100000/00000000/40000000";
// Black king (3,3) between White men (5,5) and (1,1).
const char* const kBetweenTwo =
    "00000000/00000000/00000100/00000000/00040000/00000000/01000000/00000000";
// Black king alone on (3,3) but for a White man on (7,7).
const char* const kKingInTheMiddle =
    "00000001/00000000/00000000/00000000/00040000/00000000/00000000/00000000";
// Black kings (6,0) and (0,6) and Black man (0,4), each able to capture; White men (5,1), (1,5).
const char* const kKingsAndMan =
    "00000000/40000000/01000000/20000000/00000000/00000000/00000100/00000040";
// Only the Black man (0,4) can capture; the Black king (6,0) cannot.
const char* const kOnlyManCaptures =
    "00000000/00000000/01000000/20000000/00000000/00000000/00000000/00000040";
// Black man (0,2) on the edge, a White man far away.
const char* const kEdgeMan =
    "00000001/00000000/00000000/00000000/00000000/20000000/00000000/00000000";
// Black man (0,2) on the edge with White men on (1,3) and (2,4).
const char* const kEdgeBlocked =
    "00000000/00000000/00000000/00100000/01000000/20000000/00000000/00000000";
// Black man (2,2); White men (3,3), (3,5), (5,5): two ways on from (4,4).
const char* const kTwoBranches =
    "00000000/00000000/00010100/00000000/00010000/00200000/00000000/00000000";
// Black man (2,2) inside a ring of White men (1,3), (3,3), (1,5), (3,5).
const char* const kRing = "00000000/00000000/01010000/00000000/01010000/00200000/00000000/00000000";
// Black man (1,5) capturing (2,6) onto the far row, with White (4,6) behind it there.
const char* const kFarRow =
    "00000000/00101000/02000000/00000000/00000000/00000000/00000000/00000000";
// 10 x 10: Black king (0,0), White man (5,5).
const char* const kLongDiagonal10 =
    "0000000000/0000000000/0000000000/0000000000/0000010000/0000000000/0000000000/0000000000/"
    "0000000000/4000000000";
// 6 x 6: White king (5,5), Black man (2,2).
const char* const kWhiteKing6 = "000003/000000/000000/002000/000000/000000";

const char* const kDefaults = "captureBackward,flyingKing,kingCapturePriority,captureMandatory";

// ---- the table --------------------------------------------------------------------------

// clang-format off
const std::vector<LegalMovesCase> kCases = {
    // Starting positions: men step forward, board scanned from y = 0, directions (+1,+1)
    // then (-1,+1) for Black and (+1,-1) then (-1,-1) for White.
    {"Start8Black", 8, kStart8, kDefaults, Role::Black,
     {"0,2-1,3", "2,2-3,3", "2,2-1,3", "4,2-5,3", "4,2-3,3", "6,2-7,3", "6,2-5,3"}},
    {"Start8White", 8, kStart8, kDefaults, Role::White,
     {"1,5-2,4", "1,5-0,4", "3,5-4,4", "3,5-2,4", "5,5-6,4", "5,5-4,4", "7,5-6,4"}},
    {"Start6Black", 6, kStart6, kDefaults, Role::Black,
     {"1,1-2,2", "1,1-0,2", "3,1-4,2", "3,1-2,2", "5,1-4,2"}},
    {"Start10Black", 10, kStart10, kDefaults, Role::Black,
     {"1,3-2,4", "1,3-0,4", "3,3-4,4", "3,3-2,4", "5,3-6,4", "5,3-4,4", "7,3-8,4", "7,3-6,4",
      "9,3-8,4"}},
    // No turn at all.
    {"NoneIsNoSide", 8, kStart8, kDefaults, Role::NONE, {}},
    {"SideWithoutPieces", 8, kBlackOnly, kDefaults, Role::White, {}},
    {"WhiteManBoxedIn", 8, kWhiteBoxedIn, kDefaults, Role::White, {}},
    {"TwoMenCaptureTheSamePiece", 8, kWhiteBoxedIn, kDefaults, Role::Black,
     {"0,0-2,2x1,1", "2,0-0,2x1,1"}},
    // Mandatory and optional captures.
    {"MandatoryCaptureAlone", 8, kOneCapture, "captureMandatory", Role::Black, {"2,2-4,4x3,3"}},
    {"OptionalCaptureThenQuietMoves", 8, kOneCapture, "none", Role::Black,
     {"2,2-4,4x3,3", "2,2-1,3", "6,2-7,3", "6,2-5,3"}},
    // The most captures: the two-step turn comes first; with the most-captures rule the
    // one-step capture goes, quiet moves stay only while capturing is optional.
    {"MaxMenMandatory", 8, kTwoAgainstOne, "captureMandatory,captureMandatoryMaxMen", Role::Black,
     {"0,0-2,2x1,1 2,2-4,4x3,3"}},
    {"AnyLengthMandatory", 8, kTwoAgainstOne, "captureMandatory", Role::Black,
     {"0,0-2,2x1,1 2,2-4,4x3,3", "7,1-5,3x6,2"}},
    {"MaxMenOptional", 8, kTwoAgainstOne, "captureMandatoryMaxMen", Role::Black,
     {"0,0-2,2x1,1 2,2-4,4x3,3", "4,0-5,1", "4,0-3,1"}},
    {"AnyLengthOptional", 8, kTwoAgainstOne, "none", Role::Black,
     {"0,0-2,2x1,1 2,2-4,4x3,3", "7,1-5,3x6,2", "4,0-5,1", "4,0-3,1"}},
    // Capturing backward: men only with captureBackward, kings always.
    {"ManNoBackwardCapture", 8, kManBehind, "captureMandatory", Role::Black,
     {"3,3-4,4", "3,3-2,4"}},
    {"ManBackwardCapture", 8, kManBehind, "captureBackward,captureMandatory", Role::Black,
     {"3,3-5,1x4,2"}},
    {"WhiteManNoBackwardCapture", 8, kManBehind, "captureMandatory", Role::White,
     {"4,2-5,1", "4,2-3,1"}},
    {"WhiteManBackwardCapture", 8, kManBehind, "captureBackward,captureMandatory", Role::White,
     {"4,2-2,4x3,3"}},
    {"KingCapturesBackward", 8, kKingBehind, "captureMandatory", Role::Black, {"3,3-5,1x4,2"}},
    {"FlyingKingCapturesBackward", 8, kKingBehind, "captureMandatory,flyingKing", Role::Black,
     {"3,3-5,1x4,2", "3,3-6,0x4,2"}},
    // Flying kings: every free landing square behind the captured piece, nearest first.
    {"FlyingKingLandings", 8, kLongDiagonal, "captureMandatory,flyingKing", Role::Black,
     {"0,0-4,4x3,3", "0,0-5,5x3,3", "0,0-6,6x3,3", "0,0-7,7x3,3"}},
    {"FlyingKingStopsBehind", 8, kLongDiagonal,
     "captureMandatory,flyingKing,flyingKingStopAfterCapture", Role::Black,
     {"0,0-4,4x3,3"}},
    {"ShortKingCannotReach", 8, kLongDiagonal, "captureMandatory", Role::Black, {"0,0-1,1"}},
    {"FlyingKingOptionalCapture", 8, kLongDiagonal, "flyingKing", Role::Black,
     {"0,0-4,4x3,3", "0,0-5,5x3,3", "0,0-6,6x3,3", "0,0-7,7x3,3", "0,0-1,1", "0,0-2,2"}},
    {"SecondPieceBehindBlocks", 8, kTwoInARow, "captureMandatory,flyingKing", Role::Black,
     {"0,0-1,1", "0,0-2,2"}},
    {"OwnPieceBehindBlocks", 8, kOwnBehind, "captureMandatory,flyingKing", Role::Black,
     {"0,0-1,1", "0,0-2,2", "4,4-5,5", "4,4-3,5"}},
    {"OwnPieceInFrontBlocks", 8, kOwnInFront, "captureMandatory,flyingKing", Role::Black,
     {"1,1-2,2", "1,1-0,2"}},
    {"FlyingKingTwoOnOneDiagonal", 8, kTwoOnDiagonal, "captureMandatory,flyingKing", Role::Black,
     {"0,0-3,3x2,2 3,3-6,6x5,5", "0,0-3,3x2,2 3,3-7,7x5,5", "0,0-4,4x2,2 4,4-6,6x5,5",
      "0,0-4,4x2,2 4,4-7,7x5,5"}},
    {"StoppingKingTwoOnOneDiagonal", 8, kTwoOnDiagonal,
     "captureMandatory,flyingKing,flyingKingStopAfterCapture", Role::Black,
     {"0,0-3,3x2,2 3,3-6,6x5,5"}},
    // After capturing (5,5) the king may not turn straight back to take (1,1), nor the other
    // way round: three one-step turns, no two-step turn.
    {"FlyingKingNeverTurnsStraightBack", 8, kBetweenTwo, "captureMandatory,flyingKing", Role::Black,
     {"3,3-6,6x5,5", "3,3-7,7x5,5", "3,3-0,0x1,1"}},
    {"FlyingKingLandings10", 10, kLongDiagonal10, "captureMandatory,flyingKing", Role::Black,
     {"0,0-6,6x5,5", "0,0-7,7x5,5", "0,0-8,8x5,5", "0,0-9,9x5,5"}},
    {"WhiteFlyingKing6", 6, kWhiteKing6, "captureMandatory,flyingKing", Role::White,
     {"5,5-1,1x2,2", "5,5-0,0x2,2"}},
    // Quiet moves of a flying king: by distance, then direction; stopping at the first
    // occupied square.
    {"FlyingKingQuietMoves", 8, kKingInTheMiddle, "captureMandatory,flyingKing", Role::Black,
     {"3,3-4,4", "3,3-2,4", "3,3-4,2", "3,3-2,2", "3,3-5,5", "3,3-1,5", "3,3-5,1", "3,3-1,1",
      "3,3-6,6", "3,3-0,6", "3,3-6,0", "3,3-0,0"}},
    {"ShortKingQuietMoves", 8, kKingInTheMiddle, "captureMandatory", Role::Black,
     {"3,3-4,4", "3,3-2,4", "3,3-4,2", "3,3-2,2"}},
    // King priority while capturing is optional: only kings' captures, collected from the
    // last single capture to the first, then every quiet move.
    {"KingPriority", 8, kKingsAndMan, "kingCapturePriority", Role::Black,
     {"0,6-2,4x1,5", "6,0-4,2x5,1", "6,0-7,1", "0,6-1,7"}},
    {"NoKingPriority", 8, kKingsAndMan, "none", Role::Black,
     {"6,0-4,2x5,1", "0,4-2,6x1,5", "0,6-2,4x1,5", "6,0-7,1", "0,6-1,7"}},
    {"KingPriorityIgnoredWhenMandatory", 8, kKingsAndMan, "captureMandatory,kingCapturePriority",
     Role::Black,
     {"6,0-4,2x5,1", "0,4-2,6x1,5", "0,6-2,4x1,5"}},
    {"KingPriorityOnlyMenCapture", 8, kOnlyManCaptures, "kingCapturePriority", Role::Black,
     {"0,4-2,6x1,5", "6,0-7,1", "6,0-5,1"}},
    // Men on the edge get only what stays on the board.
    {"EdgeManSingleStep", 8, kEdgeMan, kDefaults, Role::Black, {"0,2-1,3"}},
    {"EdgeManBlocked", 8, kEdgeBlocked, kDefaults, Role::Black, {}},
    {"EdgeBlockersMove", 8, kEdgeBlocked, kDefaults, Role::White, {"1,3-2,2", "2,4-3,3"}},
    // Capture sequences.
    {"TwoBranchesDirectionOrder", 8, kTwoBranches, "captureMandatory", Role::Black,
     {"2,2-4,4x3,3 4,4-6,6x5,5", "2,2-4,4x3,3 4,4-2,6x3,5"}},
    {"TwoBranchesEqualLengthBothKept", 8, kTwoBranches, "captureMandatory,captureMandatoryMaxMen",
     Role::Black,
     {"2,2-4,4x3,3 4,4-6,6x5,5", "2,2-4,4x3,3 4,4-2,6x3,5"}},
    {"ClosedLoopBothWays", 8, kRing, "captureMandatory,captureBackward", Role::Black,
     {"2,2-4,4x3,3 4,4-2,6x3,5 2,6-0,4x1,5 0,4-2,2x1,3",
      "2,2-0,4x1,3 0,4-2,6x1,5 2,6-4,4x3,5 4,4-2,2x3,3"}},
    {"RingForwardOnly", 8, kRing, "captureMandatory", Role::Black,
     {"2,2-4,4x3,3 4,4-2,6x3,5", "2,2-0,4x1,3 0,4-2,6x1,5"}},
    // A man reaching the far row mid-capture goes on as a man: one short backward capture
    // with captureBackward (a flying king would have had three landings), none without.
    {"FarRowContinuesBackward", 8, kFarRow, "captureMandatory,captureBackward,flyingKing",
     Role::Black,
     {"1,5-3,7x2,6 3,7-5,5x4,6"}},
    {"FarRowStopsWithoutBackward", 8, kFarRow, "captureMandatory,flyingKing", Role::Black,
     {"1,5-3,7x2,6"}},
};
// clang-format on

class LegalMovesTable : public ::testing::TestWithParam<LegalMovesCase> {};

TEST_P(LegalMovesTable, OffersExactlyTheseTurnsInOrder) {
    const LegalMovesCase& c = GetParam();
    const CheckersLogic logic = Game(c.n, c.rows, c.rules);
    const std::string before = BoardText::FormatBoard(logic);
    const std::vector<Turn> got = logic.GetLegalMoves(c.side);
    const std::vector<Turn> want = TurnsFromText(c.expected);
    EXPECT_EQ(got, want) << "got " << Describe(got) << "want " << Describe(want);
    EXPECT_EQ(logic.HasLegalMove(c.side), !want.empty());
    EXPECT_EQ(BoardText::FormatBoard(logic), before) << "generation changed the position";
    // The reference rules used by the random comparisons must agree with the hand-checked
    // answer too.
    const std::vector<Turn> reference = TestSupport::ReferenceRules(logic).GetLegalMoves(c.side);
    EXPECT_EQ(reference, want) << "reference " << Describe(reference);
}

INSTANTIATE_TEST_SUITE_P(Positions, LegalMovesTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LegalMovesCase>& info) {
                             return std::string(info.param.name);
                         });

// A new game object (not a parsed position) offers the opening turns too, under any rules.
TEST(LegalMoves, NewGameOpeningTurns) {
    for (int mask = 0; mask < 64; ++mask) {
        const CheckersLogic logic(8, TestSupport::RulesFromMask(mask));
        EXPECT_EQ(logic.GetLegalMoves(Role::Black),
                  TurnsFromText({"0,2-1,3", "2,2-3,3", "2,2-1,3", "4,2-5,3", "4,2-3,3", "6,2-7,3",
                                 "6,2-5,3"}));
        const std::vector<Turn> white = logic.GetLegalMoves(Role::White);
        ASSERT_EQ(white.size(), 7u);
        EXPECT_EQ(white[0], TestSupport::TurnFromText("1,5-2,4"));
        EXPECT_EQ(white[1], TestSupport::TurnFromText("1,5-0,4"));
    }
}

// Single captures of one square, and the capture that brought the piece there.
TEST(GetJumps, OnlyThePlayersOwnPiecesCapture) {
    const CheckersLogic logic = Game(8, kWhiteBoxedIn, kDefaults);
    std::vector<CheckersMove> moves;
    logic.GetJumps(Role::White, 0, 0, moves, nullptr);  // a Black man, asked for White
    logic.GetJumps(Role::Black, 1, 1, moves, nullptr);  // a White man, asked for Black
    logic.GetJumps(Role::Black, 4, 4, moves, nullptr);  // an empty square
    EXPECT_TRUE(moves.empty());
    logic.GetJumps(Role::Black, 2, 0, moves, nullptr);
    logic.GetJumps(Role::Black, 2, 0, moves, nullptr);  // appends, never clears
    EXPECT_EQ(moves, (std::vector<CheckersMove>{CheckersMove(2, 0, 1, 1, 0, 2),
                                                CheckersMove(2, 0, 1, 1, 0, 2)}));
}

TEST(GetJumps, FlyingKingSkipsTheReverseOfItsLastCapture) {
    // King on (3,3) between White men on (5,5) and (1,1).
    const CheckersLogic logic = Game(8, kBetweenTwo, "captureMandatory,flyingKing");
    std::vector<CheckersMove> all;
    logic.GetJumps(Role::Black, 3, 3, all, nullptr);
    EXPECT_EQ(all, (std::vector<CheckersMove>{CheckersMove(3, 3, 5, 5, 6, 6),
                                              CheckersMove(3, 3, 5, 5, 7, 7),
                                              CheckersMove(3, 3, 1, 1, 0, 0)}));
    // Arrived moving (-1,-1): (+1,+1) is not scanned.
    const CheckersMove cameDownLeft(5, 5, 4, 4, 3, 3);
    std::vector<CheckersMove> after;
    logic.GetJumps(Role::Black, 3, 3, after, &cameDownLeft);
    EXPECT_EQ(after, (std::vector<CheckersMove>{CheckersMove(3, 3, 1, 1, 0, 0)}));
    // Arrived moving (+1,+1): (-1,-1) is not scanned.
    const CheckersMove cameUpRight(1, 1, 2, 2, 3, 3);
    after.clear();
    logic.GetJumps(Role::Black, 3, 3, after, &cameUpRight);
    EXPECT_EQ(after, (std::vector<CheckersMove>{CheckersMove(3, 3, 5, 5, 6, 6),
                                                CheckersMove(3, 3, 5, 5, 7, 7)}));
    // A short king ignores the last capture.
    const CheckersLogic shortKing = Game(8, kKingBehind, "captureMandatory");
    const CheckersMove cameFromBelow(5, 1, 4, 2, 3, 3);
    after.clear();
    shortKing.GetJumps(Role::Black, 3, 3, after, &cameFromBelow);
    EXPECT_EQ(after, (std::vector<CheckersMove>{CheckersMove(3, 3, 4, 2, 5, 1)}));
}

TEST(MoveListCompare, LongerTurnsSortFirst) {
    const CheckersLogic::MoveListCompare compare;
    const Turn one = TestSupport::TurnFromText("2,2-4,4x3,3");
    const Turn three = TestSupport::TurnFromText("2,2-4,4x3,3 4,4-2,6x3,5 2,6-0,4x1,5");
    EXPECT_EQ(compare.Compare(one, three), 2);
    EXPECT_EQ(compare.Compare(three, one), -2);
    EXPECT_EQ(compare.Compare(one, one), 0);
}

}  // namespace
