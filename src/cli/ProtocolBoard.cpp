/*
 * Turns a rules-engine position into a string of one letter per playable square and back, and
 * matches a turn given by its end squares and captures to one of the legal turns. Reading, writing
 * and matching all number the squares with the Black side as opener, so a square number means the
 * same cell in each. ReadBoard checks the text as it places the pieces and hands out a board only
 * when every check has passed. FindTurn reduces each legal turn to its fields with FieldsOf before
 * comparing. Nothing is kept between calls.
 */
#include "cli/ProtocolBoard.h"

#include <algorithm>
#include <cstddef>

namespace CheckersCli::ProtocolBoard {

using Assets::Script::CheckersLogic;
using Assets::Script::CheckersMove;
using Assets::Script::KingOf;
using Assets::Script::Opponent;
using Assets::Script::Position;
using Assets::Script::Role;
using Assets::Script::RuleSet;
using Assets::Script::SideOf;
using Assets::Script::Turn;
using Assets::Script::MoveNotation::Numbering;
namespace MoveNotation = Assets::Script::MoveNotation;

namespace {

// The side that moves first from the start: our Black side, the red pieces.
constexpr Role kFirstMover = Role::Black;

// The row on which a man of `side` is crowned: the far row from where it starts.
int CrowningRow(int boardSize, Role side) {
    // On 8 x 8 this is row 7 for Black and row 0 for White, the y values ReadBoard compares with.
    return side == Role::Black ? boardSize - 1 : 0;
}

// Takes its list by value, so the caller's squares keep the order in which the turn captures them.
std::vector<int> Sorted(std::vector<int> squares) {
    std::ranges::sort(squares);
    return squares;
}

}  // namespace

Numbering NumberingOf(int boardSize) {
    return Numbering{boardSize, kFirstMover};
}

checkers::Result<CheckersLogic> ReadBoard(int boardSize, const RuleSet& rules,
                                          std::string_view squares, const Letters& letters) {
    const Numbering numbering = NumberingOf(boardSize);
    const int count = MoveNotation::SquareCount(boardSize);
    // Checked before the loop, which indexes the text by square number and relies on there being
    // exactly one letter for each.
    if (static_cast<int>(squares.size()) != count)
        return checkers::fail("a board of " + std::to_string(squares.size()) +
                              " squares, expected " + std::to_string(count));
    CheckersLogic logic(boardSize, rules);
    // The loop over the letters only places pieces and counts up, so every cell is emptied and
    // both counts start from zero here.
    for (int x = 0; x < boardSize; ++x)
        for (int y = 0; y < boardSize; ++y) logic.SetPieceAt(x, y, Role::NONE);
    // redCount belongs to Role::Black and blackCount to the other side; the increment and
    // WhyNoGame follow the same pairing.
    logic.redCount = 0;
    logic.blackCount = 0;
    for (int number = 1; number <= count; ++number) {
        const char letter = squares[static_cast<std::size_t>(number - 1)];
        Role piece = Role::NONE;
        if (letter == letters.firstMoverMan) {
            piece = kFirstMover;
        } else if (letter == letters.firstMoverKing) {
            piece = KingOf(kFirstMover);
        } else if (letter == letters.otherMan) {
            piece = Opponent(kFirstMover);
        } else if (letter == letters.otherKing) {
            piece = KingOf(Opponent(kFirstMover));
        } else if (letter != letters.empty) {
            // A plain char may be negative, so it is widened as unsigned first: a newline is
            // reported as "the byte 10" and 0xE9 as "the byte 233", while a printable x appears as
            // 'x'.
            const auto code = static_cast<unsigned char>(letter);
            const std::string shown = code < 0x20 || code >= 0x7f
                                          ? "the byte " + std::to_string(code)
                                          : "'" + std::string(1, letter) + "'";
            return checkers::fail("square " + std::to_string(number) + " holds " + shown +
                                  ", which is none of " + letters.firstMoverMan +
                                  letters.firstMoverKing + letters.otherMan + letters.otherKing +
                                  letters.empty);
        }
        if (piece == Role::NONE) continue;
        const Position at = MoveNotation::SquareAt(numbering, number);
        const Role side = SideOf(piece);
        // SideOf gives a king's side, so a piece equal to its own side is a man. Kings may stand
        // on the crowning row.
        if (piece == side && at.y == CrowningRow(boardSize, side))
            return checkers::fail("a man on square " + std::to_string(number) +
                                  ", where it would have been crowned");
        logic.SetPieceAt(at.x, at.y, piece);
        (side == Role::Black ? logic.redCount : logic.blackCount)++;
    }
    // Men and kings count alike against the limit, because a king was once one of the starting
    // men.
    const int most = logic.AllPiecesEachSide();
    if (logic.redCount > most || logic.blackCount > most)
        return checkers::fail("more pieces of one colour than the " + std::to_string(most) +
                              " a side starts with");
    return logic;
}

std::string WriteBoard(const CheckersLogic& logic, const Letters& letters) {
    const Numbering numbering = NumberingOf(logic.BoardSize());
    const int count = MoveNotation::SquareCount(logic.BoardSize());
    std::string text;
    text.reserve(static_cast<std::size_t>(count));
    for (int number = 1; number <= count; ++number) {
        const Position at = MoveNotation::SquareAt(numbering, number);
        const Role piece = logic.PieceAt(at.x, at.y);
        const Role side = SideOf(piece);
        // An empty cell has Role::NONE as its side and must be sorted out first, or it would fall
        // into the last branch and be written as the other colour's man.
        if (side == Role::NONE) {
            text += letters.empty;
        } else if (side == kFirstMover) {
            text += piece == side ? letters.firstMoverMan : letters.firstMoverKing;
        } else {
            text += piece == side ? letters.otherMan : letters.otherKing;
        }
    }
    return text;
}

TurnFields FieldsOf(const Numbering& numbering, const Turn& turn) {
    TurnFields fields;
    // An empty turn has no front or back to read; it gives 0 for both ends, which is no square, as
    // numbering starts at 1.
    if (turn.empty()) return fields;
    fields.from = MoveNotation::SquareNumber(numbering, turn.front().from);
    fields.to = MoveNotation::SquareNumber(numbering, turn.back().to);
    // A turn of two jumps, a to b to c, yields from a, to c and two captured squares; the landing
    // square b is dropped. A quiet move leaves the list empty.
    for (const CheckersMove& step : turn)
        if (step.IsJump())
            fields.captured.push_back(MoveNotation::SquareNumber(numbering, step.killedPieces));
    return fields;
}

// The result points into `legal`, so it is valid only while that vector lives and is not changed.
const Turn* FindTurn(const Numbering& numbering, const TurnFields& fields,
                     const std::vector<Turn>& legal) {
    // Sorting both lists makes the order irrelevant: 18, 9 matches 9, 18. Repeats still count, so
    // 9, 9 does not match 9.
    const std::vector<int> wanted = Sorted(fields.captured);
    for (const Turn& turn : legal) {
        const TurnFields own = FieldsOf(numbering, turn);
        if (own.from == fields.from && own.to == fields.to && Sorted(own.captured) == wanted)
            return &turn;
    }
    return nullptr;
}

std::string WhyNoGame(const CheckersLogic& logic, Role toMove) {
    const int mine = toMove == Role::Black ? logic.RedPieces() : logic.BlackPieces();
    const int theirs = toMove == Role::Black ? logic.BlackPieces() : logic.RedPieces();
    // The piece counts are tested before the legal turns, so a side without pieces gets that more
    // exact reason. With no pieces at all, the side not to move is the one named.
    if (theirs == 0) return "the side not to move has no piece";
    if (mine == 0) return "the side to move has no piece";
    if (!logic.HasLegalMove(toMove)) return "the side to move has no legal turn";
    return {};
}

}  // namespace CheckersCli::ProtocolBoard
