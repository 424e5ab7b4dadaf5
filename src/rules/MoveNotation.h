#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"
#include "rules/CheckersMove.h"
#include "rules/Position.h"
#include "rules/Role.h"

// Draughts players' notation of squares and turns, for game files and move lists.
//
// Only the playable squares are numbered, row by row and left to right from the top row of
// the standard diagram. Which of our two sides sits at the top of that diagram follows the
// game, not the screen: the side that opened takes the first mover's squares. On 8 x 8 the
// first mover starts on 1-12 (the low numbers); on 10 x 10 the first mover starts on 31-50,
// and 6 x 6 is numbered the same way (1-18, the first mover on 13-18).
//
// A quiet turn is written "11-15", a capture "15x24"; a capture of several pieces names its
// start and final squares ("11x27") and adds the squares it lands on between
// ("11x18x27") only when another legal turn has the same start and final squares.
namespace Assets::Script::MoveNotation {

// How one game numbers its squares: its board size and the side that made the first turn.
struct Numbering {
    int boardSize = 8;
    Role opener = Role::Black;
};

// True when the first mover starts on the low numbers (8 x 8).
bool OpenerOnLowNumbers(int boardSize);
// The name the first mover goes by in game files: "Black" on 8 x 8, "White" otherwise.
std::string_view OpenerName(int boardSize);
// The number of playable squares: n * n / 2.
int SquareCount(int boardSize);

// The number of the square, or 0 for a square that is never played on or off the board.
int SquareNumber(const Numbering& numbering, Position square);
// The square of a number, or (-1, -1) outside 1 ... SquareCount.
Position SquareAt(const Numbering& numbering, int number);

// The text of `turn`, one of `legal` (the turns the side to move had): intermediate
// landing squares are written only when another turn of `legal` reads alike without them.
std::string FormatTurn(const Numbering& numbering, const Turn& turn,
                       const std::vector<Turn>& legal);

// The turn of `legal` that `text` names: a quiet turn "a-b", a capture "axb" or with its
// landing squares "axcxb". An error says why none fits or that several do.
checkers::Result<Turn> ParseTurn(const Numbering& numbering, std::string_view text,
                                 const std::vector<Turn>& legal);

}  // namespace Assets::Script::MoveNotation
