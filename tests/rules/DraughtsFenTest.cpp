// Positions in the FEN form of game files: written and read back on every size, with kings
// and either colour to move, known texts of the standard diagrams, and texts to refuse.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/BoardText.h"
#include "rules/CheckersLogic.h"
#include "rules/DraughtsFen.h"
#include "rules/MoveNotation.h"
#include "rules/Role.h"
#include "support/RulesText.h"

using namespace Assets::Script;
using MoveNotation::Numbering;

namespace {

RuleSet Flying() {
    return TestSupport::Rules("captureBackward,flyingKing,captureMandatory");
}

bool HasKing(const CheckersLogic& game) {
    for (int x = 0; x < game.BoardSize(); ++x)
        for (int y = 0; y < game.BoardSize(); ++y)
            if (game.PieceAt(x, y) == Role::KING_RED || game.PieceAt(x, y) == Role::KING_BLACK)
                return true;
    return false;
}

// A game played until a king stands on the board, at least `least` turns in: each side
// takes the turn `pick` places on in its list, for the first pick that crowns a man.
CheckersLogic PlayToAKing(int n, int least) {
    for (std::size_t pick = 1;; ++pick) {
        CheckersLogic game(n, Flying());
        Role side = Role::Black;
        for (int i = 0; i < 400 && (i < least || !HasKing(game)); ++i) {
            const auto legal = game.GetLegalMoves(side);
            if (legal.empty()) break;
            game.MakeMoveSeq(legal[(pick * static_cast<std::size_t>(i)) % legal.size()]);
            side = Opponent(side);
        }
        if (HasKing(game) || pick == 50) return game;
    }
}

// The position of `fen` put on a fresh board numbered by `numbering`.
CheckersLogic Placed(const Numbering& numbering, const DraughtsFen::Setup& setup) {
    CheckersLogic board(numbering.boardSize, Flying());
    DraughtsFen::Place(numbering, setup, board);
    return board;
}

}  // namespace

// Any position written is read back to the same squares, kings, counts and side to move:
// each size, either of our sides playing the first mover's colour, either side to move.
TEST(DraughtsFen, WrittenPositionsReadBack) {
    for (int n : {6, 8, 10}) {
        const CheckersLogic played = PlayToAKing(n, 10);
        ASSERT_TRUE(HasKing(played)) << n;
        for (Role opener : {Role::Black, Role::White}) {
            for (Role toMove : {Role::Black, Role::White}) {
                const Numbering numbering{n, opener};
                const std::string text = DraughtsFen::Format(numbering, played, toMove);
                SCOPED_TRACE(text);
                // The colour to move comes first: the first mover's when the opener moves.
                const char first = DraughtsFen::FirstMoverLetter(n);
                EXPECT_EQ(text.front() == first, toMove == opener);
                EXPECT_NE(text.find('K'), std::string::npos);

                auto setup = DraughtsFen::Parse(n, text);
                ASSERT_TRUE(setup.has_value()) << setup.error().message;
                EXPECT_EQ(DraughtsFen::SideToMove(numbering, *setup), toMove);
                const CheckersLogic back = Placed(numbering, *setup);
                EXPECT_EQ(BoardText::FormatBoard(back), BoardText::FormatBoard(played));
                EXPECT_EQ(back.RedPieces(), played.RedPieces());
                EXPECT_EQ(back.BlackPieces(), played.BlackPieces());
                // The same position reads the same from either numbering's text.
                EXPECT_EQ(DraughtsFen::Format(numbering, back, toMove), text);
            }
        }
    }
}

// The starting positions as the standard diagrams number them, and a position with kings
// on known squares: the first mover's men on 1-12 in checkers, on 31-50 in draughts.
TEST(DraughtsFen, KnownTexts) {
    const CheckersLogic checkers(8, Flying());
    EXPECT_EQ(DraughtsFen::Format({8, Role::Black}, checkers, Role::Black),
              "B:W21,22,23,24,25,26,27,28,29,30,31,32:B1,2,3,4,5,6,7,8,9,10,11,12");
    EXPECT_EQ(DraughtsFen::Format({8, Role::White}, checkers, Role::Black),
              "W:W21,22,23,24,25,26,27,28,29,30,31,32:B1,2,3,4,5,6,7,8,9,10,11,12");
    const CheckersLogic draughts(10, Flying());
    const std::string first20 = "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20";
    const std::string last20 = "31,32,33,34,35,36,37,38,39,40,41,42,43,44,45,46,47,48,49,50";
    EXPECT_EQ(DraughtsFen::Format({10, Role::Black}, draughts, Role::Black),
              "W:W" + last20 + ":B" + first20);

    // Runs read as their squares, spaces and a closing full stop are allowed, and the
    // colours may come in either order.
    auto range = DraughtsFen::Parse(8, " B : B1-12 : W 21-32 . ");
    ASSERT_TRUE(range.has_value()) << range.error().message;
    EXPECT_EQ(BoardText::FormatBoard(Placed({8, Role::Black}, *range)),
              BoardText::FormatBoard(checkers));
    EXPECT_TRUE(range->firstMoverToMove);

    // 10 x 10, our Black side playing White: square 46 is the bottom left corner, 5 the
    // top right; the other colour to move is our White side.
    auto kings = DraughtsFen::Parse(10, "B:W31,32,K46:B1,2,K5");
    ASSERT_TRUE(kings.has_value()) << kings.error().message;
    EXPECT_FALSE(kings->firstMoverToMove);
    const Numbering numbering{10, Role::Black};
    EXPECT_EQ(DraughtsFen::SideToMove(numbering, *kings), Role::White);
    const CheckersLogic board = Placed(numbering, *kings);
    EXPECT_EQ(board.PieceAt(0, 0), Role::KING_RED);
    EXPECT_EQ(board.PieceAt(9, 9), Role::KING_BLACK);
    EXPECT_EQ(board.RedPieces(), 3);
    EXPECT_EQ(board.BlackPieces(), 3);
    const Position p31 = MoveNotation::SquareAt(numbering, 31);
    EXPECT_EQ(board.PieceAt(p31.x, p31.y), Role::Black);

    // A colour without pieces: the game is over, but the position is one.
    auto empty = DraughtsFen::Parse(6, "W:W13:B");
    ASSERT_TRUE(empty.has_value()) << empty.error().message;
    EXPECT_EQ(empty->pieces.size(), 1u);
}

// Texts that are no position are refused with the tag's text and the reason.
TEST(DraughtsFen, RefusesBadTexts) {
    struct Case {
        int n;
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        {8, "", "empty"},
        {8, "W", "expects the colour to move and the squares of W and of B"},
        {8, "W:W21:B1:W22", "expects the colour to move"},
        {8, "X:W21:B1", "the colour to move must be W or B, not 'X'"},
        {8, "W:W21:W22", "the squares of W given twice"},
        {8, "W:W21:X1", "each colour's squares start with W or B"},
        {8, "W:W21,:B1", "'' is not a square number"},
        {8, "W:Wabc:B1", "'abc' is not a square number"},
        {8, "W:W21:B1x", "'1x' is not a square number"},
        {8, "W:W33:B1", "no square 33 on a board of 32 squares"},
        {8, "W:W0:B1", "no square 0 on a board of 32 squares"},
        {6, "W:W19:B1", "no square 19 on a board of 18 squares"},
        {8, "W:W9999:B1", "'9999' is not a square number"},
        {8, "W:W21:B21", "square 21 is given twice"},
        {8, "W:W21,K21:B1", "square 21 is given twice"},
        {8, "W:W20-12:B1", "the run '20-12' goes backwards"},
        {8, "W:W21:B29", "a man of B on square 29, where it would have been crowned"},
        {8, "W:W1:B5", "a man of W on square 1"},
        {10, "W:W3:B20", "a man of W on square 3"},
        {10, "W:W31:B46", "a man of B on square 46"},
        {8, "W:W13-32:B1", "W has 20 pieces, more than the 12 a side starts with"},
        {6, "B:B1-7:W13", "B has 7 pieces, more than the 6 a side starts with"},
        {6, "B:B16:W13", "a man of B on square 16"},
        {6, "W:W2:B4", "a man of W on square 2"},
    };
    for (const Case& c : cases) {
        auto setup = DraughtsFen::Parse(c.n, c.text);
        ASSERT_FALSE(setup.has_value()) << c.text;
        const std::string& message = setup.error().message;
        EXPECT_EQ(message.rfind("FEN '" + std::string(c.text) + "': ", 0), 0u) << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << c.text << " -> " << message;
    }
}
