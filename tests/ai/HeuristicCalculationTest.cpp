/*
 * Pins down the board score as exact single-precision numbers. The tests take a starting position
 * or one built from row text and ask for its score with a given side to move. The sign is fixed:
 * positive favours Black, whoever moves. The side to move settles two other things: whose piece
 * count divides the material difference, and whose lack of pieces or turns makes the result a loss
 * of 100000.
 */
#include "ai/HeuristicCalculation.h"

#include <gtest/gtest.h>

#include "AgentTesting.h"
#include "rules/CheckersLogic.h"
#include "rules/Role.h"
#include "rules/RuleSet.h"

namespace {

using Assets::Script::CheckersLogic;
using Assets::Script::HeuristicCalculation;
using Assets::Script::Role;
using Assets::Script::RuleSet;
using TestSupport::Game;

TEST(HeuristicCalculation, StartingPositionIsEvenForEitherSideOnEverySize) {
    const HeuristicCalculation heuristic;
    // The flags are positional, so their meaning depends on the order in which RuleSet takes them.
    RuleSet forwardOnly{false, false, false, false, true, false};
    for (const RuleSet& rules : {RuleSet{}, forwardOnly}) {
        for (int n : {6, 8, 10}) {
            const CheckersLogic logic(n, rules);
            // Equal material makes the numerator zero, so the result is exactly 0 whatever the
            // divisor; no tolerance is needed.
            EXPECT_EQ(heuristic.evaluateBoard(logic, Role::Black), 0.0f) << n;
            EXPECT_EQ(heuristic.evaluateBoard(logic, Role::White), 0.0f) << n;
        }
    }
}

struct ScoreCase {
    const char* what;
    int n;
    // Top row first, so the last group is y = 0. Digits: 0 empty, 1 White man, 2 Black man, 3
    // White's king, 4 Black's king. The "red king" of the case names is therefore Black's and the
    // "black king" White's.
    const char* rows;
    // Rules matter here through the mover's legal turns: the last two rows share one board, and
    // captureBackward alone turns -100000 into -1000.
    const char* rules;
    // Picks the divisor and the side checked for a loss; it does not flip the sign.
    Role toMove;
    // Compared without tolerance, so a rounded literal must name the very float the division
    // yields.
    float expected;
};

// Black's material minus White's (men 1000, kings 2000) over the mover's piece count, or
// the lost game of the mover.
const ScoreCase kScoreCases[] = {
    {"12 Black men v 11 White men, Black to move: 1000 / 12", 8,
     "01010100/10101010/01010101/00000000/00000000/20202020/02020202/20202020", "captureMandatory",
     Role::Black, 83.333336f},
    {"12 Black men v 11 White men, White to move: 1000 / 11", 8,
     "01010100/10101010/01010101/00000000/00000000/20202020/02020202/20202020", "captureMandatory",
     Role::White, 90.90909f},
    {"a red king and 3 men v 4 men, Black to move: (2000 + 3000 - 4000) / 4", 8,
     "01010101/00000000/00000000/00000000/00000000/00000000/00000000/40202020", "captureMandatory",
     Role::Black, 250.0f},
    {"a red king and 3 men v 4 men, White to move: divided by White's 4", 8,
     "01010101/00000000/00000000/00000000/00000000/00000000/00000000/40202020", "captureMandatory",
     Role::White, 250.0f},
    {"a black king and a man v 2 men, White to move: (2000 - 3000) / 2", 8,
     "00000000/00000000/00000100/00000000/00030000/00000000/00000000/20200000",
     "captureBackward,flyingKing", Role::White, -500.0f},
    {"1 man v 3 men, White to move: -2000 / 3 in single precision", 8,
     "00000000/00000000/01010100/00000000/00000000/00000000/00000000/20000000", "none", Role::White,
     -2000.0f / 3.0f},
    {"10 x 10, a red king and a man v a man, White to move: 2000 / 1", 10,
     "0000000001/0000000000/0000000000/0000000000/0000000000/"
     "0000000000/0004000000/0000000000/0000000000/2000000000",
     "flyingKing,captureMandatory", Role::White, 2000.0f},
    {"White to move with no White piece left has lost", 8,
     "00000000/00000000/00000000/00000000/00000000/00000000/00000000/20200000", "none", Role::White,
     100000.0f},
    {"Black to move after White lost its last piece: scored by material, 4000 / 3", 8,
     "00000000/00000000/00000000/00000000/00040000/00000000/00000000/20200000", "none", Role::Black,
     4000.0f / 3.0f},
    {"Black to move with no Black piece left has lost", 8,
     "00000000/00000000/01000000/00000000/00030000/00000000/00000000/00000000", "captureMandatory",
     Role::Black, -100000.0f},
    {"White to move after Black lost its last piece: scored by material, -3000 / 2", 8,
     "00000000/00000000/01000000/00000000/00030000/00000000/00000000/00000000", "captureMandatory",
     Role::White, -1500.0f},
    {"Black to move with its only man blocked in the corner has lost", 8,
     "00000000/00000000/00000000/00000000/00000000/00100000/01000000/20000000",
     "captureBackward,flyingKing,captureMandatory", Role::Black, -100000.0f},
    {"the same position with White to move: (1000 - 2000) / 2", 8,
     "00000000/00000000/00000000/00000000/00000000/00100000/01000000/20000000",
     "captureBackward,flyingKing,captureMandatory", Role::White, -500.0f},
    {"White to move with its only man blocked in the corner has lost", 8,
     "00000001/00000020/00000200/00000000/00000000/00000000/00000000/00000000", "none", Role::White,
     100000.0f},
    {"the same position with Black to move: (2000 - 1000) / 2", 8,
     "00000001/00000020/00000200/00000000/00000000/00000000/00000000/00000000", "none", Role::Black,
     500.0f},
    {"a man whose only turn is a backward capture is blocked without captureBackward", 8,
     "01000000/20000000/01000000/00000000/00000000/00000000/00000000/00000000", "captureMandatory",
     Role::Black, -100000.0f},
    {"and free with captureBackward: (1000 - 2000) / 1", 8,
     "01000000/20000000/01000000/00000000/00000000/00000000/00000000/00000000",
     "captureBackward,captureMandatory", Role::Black, -1000.0f},
};

// A loss of the mover outranks material. Black's lone man on (0,0), shut in by men on (1,1) and
// (2,2), would score (1000 - 2000) / 1 = -1000 by material, yet -100000 is expected. The
// opponent's loss is not looked for: with Black wiped out and White to move, the score stays at
// -3000 / 2.
TEST(HeuristicCalculation, ScoresMaterialPerMoverPieceOrTheMoversLoss) {
    const HeuristicCalculation heuristic;
    for (const ScoreCase& c : kScoreCases) {
        SCOPED_TRACE(c.what);
        const CheckersLogic logic = Game(c.n, c.rows, c.rules);
        EXPECT_EQ(heuristic.evaluateBoard(logic, c.toMove), c.expected);
    }
}

TEST(HeuristicCalculation, ElevenAndTwelveMenGiveTheSinglePrecisionQuotients) {
    // The same values as the table, written as the quotients they are.
    const HeuristicCalculation heuristic;
    // The top row holds three White men instead of four, so the difference is 12000 - 11000 =
    // 1000.
    const CheckersLogic logic =
        Game(8, "01010100/10101010/01010101/00000000/00000000/20202020/02020202/20202020",
             "captureMandatory");
    EXPECT_EQ(heuristic.evaluateBoard(logic, Role::Black), 1000.0f / 12.0f);
    // Same board and same sign as for Black; only the divisor changes, from 12 to 11.
    EXPECT_EQ(heuristic.evaluateBoard(logic, Role::White), 1000.0f / 11.0f);
}

TEST(HeuristicCalculation, NoSideToMoveScoresZero) {
    const HeuristicCalculation heuristic;
    // Black is a man ahead here, so a zero cannot come from even material.
    const CheckersLogic logic =
        Game(8, "01010100/10101010/01010101/00000000/00000000/20202020/02020202/20202020",
             "captureMandatory");
    // King roles are pieces, not sides: they must score 0 too, not be taken for the side that owns
    // the king.
    for (Role notASide : {Role::NONE, Role::KING_BLACK, Role::KING_RED}) {
        EXPECT_EQ(heuristic.evaluateBoard(logic, notASide), 0.0f) << static_cast<int>(notASide);
    }
}

}  // namespace
