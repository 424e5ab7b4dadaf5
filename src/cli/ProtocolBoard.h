#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"
#include "rules/CheckersLogic.h"
#include "rules/CheckersMove.h"
#include "rules/MoveNotation.h"
#include "rules/Role.h"
#include "rules/RuleSet.h"

// What the two engine protocols share: a board written as one letter per playable square,
// in the standard numbering, and a turn named by its start, its final square and the set of
// squares it captures on.
//
// Both protocols name the colours as draughts players do. The colour that moves first in a
// game from the start (White on 10 x 10 and 6 x 6, Black on 8 x 8) is our Black side, the
// red pieces at the bottom of the screen; the other colour is our White side. The squares
// are numbered as in our game files with our Black side as the opener.
namespace CheckersCli::ProtocolBoard {

// The numbering both protocols use on a board of `boardSize`.
Assets::Script::MoveNotation::Numbering NumberingOf(int boardSize);

// The letters a protocol writes a board in: a man and a king of each colour, and an empty
// square.
struct Letters {
    char firstMoverMan;
    char firstMoverKing;
    char otherMan;
    char otherKing;
    char empty = 'e';
};

// The position `squares` describes (one letter per playable square, square 1 first) on a
// new board of `boardSize` played by `rules`. Refused, with the reason: a string of another
// length, a letter that is none of `letters`, a man on the row where it would have been
// crowned, and more pieces of a colour than a side starts with.
checkers::Result<Assets::Script::CheckersLogic> ReadBoard(int boardSize,
                                                          const Assets::Script::RuleSet& rules,
                                                          std::string_view squares,
                                                          const Letters& letters);

// The letters of the board of `logic`, square 1 first.
std::string WriteBoard(const Assets::Script::CheckersLogic& logic, const Letters& letters);

// A turn as the protocols send it: where it starts and ends, and every square it captures
// on, in any order.
struct TurnFields {
    int from = 0;
    int to = 0;
    std::vector<int> captured;
};

// The fields of `turn` on a board numbered by `numbering`, the captured squares in the
// order the turn takes them.
TurnFields FieldsOf(const Assets::Script::MoveNotation::Numbering& numbering,
                    const Assets::Script::Turn& turn);

// The turn of `legal` that `fields` name (the captured squares compared as a set), or
// nullptr when none does. Two turns that take the same pieces between the same squares
// leave the same position, so either one is the answer.
const Assets::Script::Turn* FindTurn(const Assets::Script::MoveNotation::Numbering& numbering,
                                     const TurnFields& fields,
                                     const std::vector<Assets::Script::Turn>& legal);

// Why the side to move on `logic` may not start a game: it has no turn, or the other side
// has no piece. Empty when a game can be played from the position.
std::string WhyNoGame(const Assets::Script::CheckersLogic& logic, Assets::Script::Role toMove);

}  // namespace CheckersCli::ProtocolBoard
