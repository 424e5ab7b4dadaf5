#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "rules/CheckersLogic.h"
#include "rules/Position.h"
#include "rules/Role.h"

namespace Assets::Script {

// Why a press on the board is refused, worked out from the legal turns and the rule flags.
//
// The board takes one press on a piece (to select it) and, with a piece selected, one press
// on the square where its turn ends. When a press is refused the player wants to know which
// rule stood in the way; this answers in plain words.

// Who is to move: the person at the board, or the computer.
enum class Mover { Person, Computer };

enum class PressReason {
    Legal,               // the press is taken (a piece selected, or its turn played)
    ComputersTurn,       // the computer is to move
    EmptySquare,         // nothing stands on the pressed square
    OpponentsPiece,      // the piece belongs to the other side
    NoMove,              // the piece has nowhere to go
    CaptureCompulsory,   // a capture exists and only captures may be played
    LongestCaptureOnly,  // only the captures taking the most pieces may be played
    KingCaptureFirst,    // a king can take, so men may not
    ManForwardOnly,      // a man does not go backward (nor take backward, when so set)
    CaptureGoesOn,       // the square is a landing halfway through the capture
    NotOnPath,           // the selected piece's turns do not end on that square
};

struct PressVerdict {
    PressReason reason = PressReason::Legal;
    // For CaptureCompulsory and KingCaptureFirst: the squares of the pieces that may take,
    // bottom row first.
    std::vector<Position> pieces;
    // For LongestCaptureOnly: how many pieces the longest capture takes.
    std::size_t longest = 0;
};

// The verdict on the last of `presses`. One press is a press on a piece; two are a selected
// piece and the square pressed next. When the first of two presses could not select its
// piece, the board judges the second one alone, and so does this. A second press on another
// piece that can move selects that piece, which is legal too.
// `side` is the side to move (White or Black); `presses` holds one or two squares on the
// board.
PressVerdict WhyNot(const CheckersLogic& logic, Role side, Mover mover,
                    const std::vector<Position>& presses);

// The verdict in plain words: "legal", or the reason, e.g. "a capture is compulsory: the
// pieces on 2,2 and 6,2 can take".
std::string DescribeVerdict(const PressVerdict& verdict);

}  // namespace Assets::Script
