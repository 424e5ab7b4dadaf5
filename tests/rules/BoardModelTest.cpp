// The board model: starting layouts, copies, rule flags, square access and the plain data
// types of a move.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "rules/BoardText.h"
#include "rules/CheckersLogic.h"
#include "rules/CheckersMove.h"
#include "rules/Position.h"
#include "rules/Role.h"
#include "support/RulesText.h"

using namespace Assets::Script;
using TestSupport::TurnFromText;

namespace {

// The role at (x, y) of a position written in row notation (first row y = n - 1).
Role RoleIn(const std::string& rows, int n, int x, int y) {
    // A row takes n digits plus a slash, hence the step of n + 1, and the text begins with the top
    // row, hence n - 1 - y. With n = 8, square (2, 2) is at (8 - 1 - 2) * 9 + 2 = 47.
    const std::size_t at = static_cast<std::size_t>((n - 1 - y) * (n + 1) + x);
    // The digits have to equal the numeric values of Role, since the cast checks nothing. An index
    // past the end makes at() throw, so a layout text that is too short fails the test.
    return static_cast<Role>(rows.at(at) - '0');
}

struct LayoutCase {
    int n;
    std::string rows;
    // Half the columns of a row are playable and n/2 - 1 rows are filled: n = 8 gives 4 * 3 = 12,
    // n = 10 gives 5 * 4 = 20.
    int menPerSide;
};

// Black men on rows 0 ... n/2 - 2, two empty rows, White men on the rest; on each row the
// playable squares are the even columns when y is even and the odd ones when y is odd.
const std::vector<LayoutCase> kLayouts = {
    {6, "010101/101010/000000/000000/020202/202020", 6},
    {8, "01010101/10101010/01010101/00000000/00000000/20202020/02020202/20202020", 12},
    {10,
     "0101010101/1010101010/0101010101/1010101010/0000000000/0000000000/"
     "0202020202/2020202020/0202020202/2020202020",
     20},
};

TEST(NewGame, StartingLayoutOfEverySize) {
    for (const LayoutCase& c : kLayouts) {
        SCOPED_TRACE("n = " + std::to_string(c.n));
        const CheckersLogic logic(c.n, RuleSet{});
        EXPECT_EQ(logic.BoardSize(), c.n);
        for (int y = 0; y < c.n; ++y) {
            for (int x = 0; x < c.n; ++x) {
                EXPECT_EQ(logic.PieceAt(x, y), RoleIn(c.rows, c.n, x, y))
                    << "square " << x << "," << y;
            }
        }
        // RedPieces counts the side of Role::Black and BlackPieces the side of Role::White. The
        // two are equal at the start; the Clone test tells them apart.
        EXPECT_EQ(logic.RedPieces(), c.menPerSide);
        EXPECT_EQ(logic.BlackPieces(), c.menPerSide);
        EXPECT_EQ(logic.AllPiecesEachSide(), c.menPerSide);
        EXPECT_TRUE(logic.histories.empty());
    }
}

TEST(NewGame, EightByEightSquaresByName) {
    const CheckersLogic logic(8, RuleSet{});
    const std::vector<Position> black = {{0, 0}, {2, 0}, {4, 0}, {6, 0}, {1, 1}, {3, 1},
                                         {5, 1}, {7, 1}, {0, 2}, {2, 2}, {4, 2}, {6, 2}};
    const std::vector<Position> white = {{1, 5}, {3, 5}, {5, 5}, {7, 5}, {0, 6}, {2, 6},
                                         {4, 6}, {6, 6}, {1, 7}, {3, 7}, {5, 7}, {7, 7}};
    int found = 0;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const Position p(x, y);
            Role want = Role::NONE;
            if (std::find(black.begin(), black.end(), p) != black.end()) want = Role::Black;
            if (std::find(white.begin(), white.end(), p) != white.end()) want = Role::White;
            EXPECT_EQ(logic.PieceAt(x, y), want) << "square " << x << "," << y;
            // Adds one for a square where a piece is wanted. A square repeated in the lists, or
            // one off the board, would leave the sum short of 12 + 12.
            found += want != Role::NONE;
        }
    }
    EXPECT_EQ(found, 24);
}

TEST(NewGame, NonPlayableSquaresStayEmpty) {
    for (int n : {6, 8, 10}) {
        CheckersLogic logic(n, RuleSet{});
        // Play a few turns so that pieces have moved too.
        for (int ply = 0; ply < 6; ++ply) {
            const std::vector<Turn> turns =
                logic.GetLegalMoves(ply % 2 == 0 ? Role::Black : Role::White);
            // back() on an empty vector is undefined behaviour, so the test has to stop here when
            // a side has no turn.
            ASSERT_FALSE(turns.empty());
            logic.MakeMoveSeq(turns.back());
        }
        for (int y = 0; y < n; ++y) {
            // Starts at x = 1 on even rows and x = 0 on odd ones, so x + y is odd on the squares
            // visited.
            for (int x = (y + 1) % 2; x < n; x += 2) EXPECT_EQ(logic.PieceAt(x, y), Role::NONE);
        }
    }
}

TEST(NewGame, TakesEveryFlagFromTheRuleSet) {
    // The values go by position, in the order of the checks below. All but flyingKing are the
    // opposite of the defaults, so a flag left at its default would show.
    const RuleSet rules{false, true, true, false, false, true};
    const CheckersLogic logic(8, rules);
    EXPECT_FALSE(logic.captureBackward);
    EXPECT_TRUE(logic.flyingKing);
    EXPECT_TRUE(logic.flyingKingStopAfterCapture);
    EXPECT_FALSE(logic.kingCapturePriority);
    EXPECT_FALSE(logic.captureMandatory);
    EXPECT_TRUE(logic.captureMandatoryMaxMen);
    const RuleSet back = logic.Rules();
    EXPECT_EQ(BoardText::FormatRules(back), BoardText::FormatRules(rules));
}

TEST(RuleSet, Defaults) {
    const RuleSet r;
    EXPECT_TRUE(r.captureBackward);
    EXPECT_TRUE(r.flyingKing);
    EXPECT_FALSE(r.flyingKingStopAfterCapture);
    EXPECT_TRUE(r.kingCapturePriority);
    EXPECT_TRUE(r.captureMandatory);
    EXPECT_FALSE(r.captureMandatoryMaxMen);
}

TEST(ApplyRuleSet, ChangesFlagsOnly) {
    CheckersLogic logic(8, TestSupport::Rules("none"));
    // A turn is played first so that the board and the history differ from a new game; a call that
    // reset either one would then be noticed.
    logic.MakeMoveSeq(TurnFromText("2,2-3,3"));
    const std::string board = BoardText::FormatBoard(logic);
    logic.ApplyRuleSet(
        TestSupport::Rules("captureBackward,flyingKingStopAfterCapture,captureMandatoryMaxMen"));
    EXPECT_TRUE(logic.captureBackward);
    EXPECT_FALSE(logic.flyingKing);
    EXPECT_TRUE(logic.flyingKingStopAfterCapture);
    EXPECT_FALSE(logic.kingCapturePriority);
    EXPECT_FALSE(logic.captureMandatory);
    EXPECT_TRUE(logic.captureMandatoryMaxMen);
    EXPECT_EQ(BoardText::FormatBoard(logic), board);
    EXPECT_EQ(logic.RedPieces(), 12);
    EXPECT_EQ(logic.BlackPieces(), 12);
    EXPECT_EQ(logic.histories.size(), 1u);
}

TEST(Clone, SamePositionAndRulesButNoHistoryAndIndependent) {
    CheckersLogic source(8, TestSupport::Rules("captureMandatory,flyingKing"));
    source.MakeMoveSeq(TurnFromText("2,2-3,3"));
    source.MakeMoveSeq(TurnFromText("5,5-4,4"));
    // Black's man jumps the White man on (4,4) and lands on (5,5), which White's previous turn
    // left empty. This gives the source unequal counts, 12 and 11, for the clone to copy.
    source.MakeMoveSeq(TurnFromText("3,3-5,5x4,4"));
    const std::string sourceBoard = BoardText::FormatBoard(source);

    CheckersLogic clone = source.Clone();
    EXPECT_EQ(BoardText::FormatBoard(clone), sourceBoard);
    EXPECT_EQ(clone.RedPieces(), 12);
    EXPECT_EQ(clone.BlackPieces(), 11);
    // The flags come out in a fixed order, not in the order of the text they were read from, which
    // named captureMandatory first.
    EXPECT_EQ(BoardText::FormatRules(clone.Rules()), "flyingKing,captureMandatory");
    EXPECT_TRUE(clone.histories.empty());
    EXPECT_EQ(source.histories.size(), 3u);

    // A turn on the clone leaves the source alone, and the other way round.
    const std::vector<Turn> turns = clone.GetLegalMoves(Role::White);
    ASSERT_FALSE(turns.empty());
    clone.MakeMoveSeq(turns.front());
    EXPECT_EQ(BoardText::FormatBoard(source), sourceBoard);
    EXPECT_EQ(source.histories.size(), 3u);
    const std::string cloneBoard = BoardText::FormatBoard(clone);
    // Takes the source back to its starting position, to show that the clone shares neither
    // squares nor history with it.
    source.Undo(3);
    EXPECT_EQ(BoardText::FormatBoard(clone), cloneBoard);

    // The clone can take back only what was played on it.
    clone.Undo(5);
    // One turn was recorded on the clone, so Undo(5) stops at the position it was cloned from and
    // does not reach the starting layout.
    EXPECT_EQ(BoardText::FormatBoard(clone), sourceBoard);

    // The copy constructor behaves the same.
    const CheckersLogic copy(clone);
    // sourceBoard is still the text to expect although the source has been undone since: the clone
    // is back on that position.
    EXPECT_EQ(BoardText::FormatBoard(copy), sourceBoard);
    EXPECT_TRUE(copy.histories.empty());
}

TEST(SetPieceAt, WritesTheSquareAndNoCount) {
    CheckersLogic logic(8, RuleSet{});
    logic.SetPieceAt(2, 2, Role::KING_RED);
    logic.SetPieceAt(1, 5, Role::KING_BLACK);
    logic.SetPieceAt(3, 3, Role::White);
    logic.SetPieceAt(0, 0, Role::NONE);
    EXPECT_EQ(logic.PieceAt(2, 2), Role::KING_RED);
    EXPECT_EQ(logic.PieceAt(1, 5), Role::KING_BLACK);
    EXPECT_EQ(logic.PieceAt(3, 3), Role::White);
    EXPECT_EQ(logic.PieceAt(0, 0), Role::NONE);
    // The edits took one Black man off and added a White one, so the board now holds 11 and 13
    // pieces while both counts still say 12. Code that changes material through SetPieceAt can't
    // rely on the counts afterwards.
    EXPECT_EQ(logic.RedPieces(), 12);
    EXPECT_EQ(logic.BlackPieces(), 12);
}

TEST(CheckersMove, ConstructorsAndIsJump) {
    // The six-number form puts the captured square in the middle: from, captured, to. The turn
    // text used elsewhere puts it last, so this move reads 1,2-3,4x2,3 there.
    const CheckersMove capture(1, 2, 2, 3, 3, 4);
    EXPECT_EQ(capture.from, Position(1, 2));
    EXPECT_EQ(capture.killedPieces, Position(2, 3));
    EXPECT_EQ(capture.to, Position(3, 4));
    EXPECT_TRUE(capture.IsJump());

    const CheckersMove step(1, 2, 2, 3);
    EXPECT_EQ(step.from, Position(1, 2));
    EXPECT_EQ(step.to, Position(2, 3));
    // A step without a capture holds (-1, -1) here, and IsJump reads this value to tell the two
    // kinds of move apart.
    EXPECT_EQ(step.killedPieces, Position(-1, -1));
    EXPECT_FALSE(step.IsJump());

    const CheckersMove fromPositions(Position(4, 4), Position(5, 5));
    EXPECT_EQ(fromPositions, CheckersMove(4, 4, 5, 5));
    EXPECT_FALSE(fromPositions.IsJump());

    // Both coordinates of the captured square must be set.
    CheckersMove half = step;
    half.killedPieces = Position(-1, 3);
    EXPECT_FALSE(half.IsJump());
    half.killedPieces = Position(3, -1);
    EXPECT_FALSE(half.IsJump());
    // Zero is a real coordinate, so the corner (0, 0) counts as a captured square; a test for
    // values above zero would miss it.
    half.killedPieces = Position(0, 0);
    EXPECT_TRUE(half.IsJump());
}

TEST(Position, EqualityAndNoSquare) {
    // The default value equals the "no square" mark that a quiet CheckersMove keeps as its
    // captured square.
    EXPECT_EQ(Position(), Position(-1, -1));
    EXPECT_TRUE(Position(2, 3) == Position(2, 3));
    EXPECT_FALSE(Position(2, 3) != Position(2, 3));
    EXPECT_TRUE(Position(2, 3) != Position(3, 2));
    EXPECT_FALSE(Position(2, 3) == Position(2, 4));
}

}  // namespace
