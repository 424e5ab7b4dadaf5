#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"
#include "rules/CheckersLogic.h"
#include "rules/MoveNotation.h"
#include "rules/Role.h"

// A position in the form game files give it (their FEN tag): the colour to move, then each
// colour's squares in the board's numbering, a king's square after a 'K':
// "W:W31,32,K46:B1,2,K5". A list may also name a run of squares: "B1-12".
//
// The colours are the game file's. The first mover's colour is "B" on 8 x 8 and "W" on the
// other sizes (see MoveNotation::OpenerName); which of our two sides plays it is the
// numbering's opener, so the squares and the colours follow the game, not the screen.
namespace Assets::Script::DraughtsFen {

// One piece of a FEN: its square number, its colour and whether it is a king.
struct Piece {
    int square = 0;
    // Of the first mover's colour.
    bool firstMover = true;
    bool king = false;

    friend bool operator==(const Piece&, const Piece&) = default;
};

// A FEN as read, before it is put on a board of our sides.
struct Setup {
    // The first mover's colour is to move.
    bool firstMoverToMove = true;
    // Every piece, by square number.
    std::vector<Piece> pieces;
};

// The letter of the first mover's colour: 'B' on 8 x 8, 'W' on the other sizes.
char FirstMoverLetter(int boardSize);

// The FEN of the position of `logic` with our side `toMove` to move: the colour to move,
// then the squares of "W" and of "B", each list by square number.
std::string Format(const MoveNotation::Numbering& numbering, const CheckersLogic& logic,
                   Role toMove);

// Reads a FEN for a board of `boardSize` (6, 8 or 10). Refused, with the reason after
// "FEN '...': ": a colour to move other than W or B, other than two colour lists, a colour
// listed twice, a square that is not a number of the board or is given twice, a man on the
// row where it would have been crowned, and more pieces of a colour than a side starts
// with.
checkers::Result<Setup> Parse(int boardSize, std::string_view text);

// Our side to move in `setup` when `numbering` says who plays the first mover's colour.
Role SideToMove(const MoveNotation::Numbering& numbering, const Setup& setup);

// Puts `setup` on the board of `logic` (every other square emptied) and sets its piece
// counts; the rules and the history stay. The board must be `numbering`'s size.
void Place(const MoveNotation::Numbering& numbering, const Setup& setup, CheckersLogic& logic);

}  // namespace Assets::Script::DraughtsFen
