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
// The board takes one press on a piece (to select it) and, with a piece selected, presses on
// the squares its turn lands on, in order (see LandingChoice): each one narrows the piece's
// turns until one is meant. When a press is refused the player wants to know which rule
// stood in the way; this answers, naming the pieces the answer is about, so that a caller
// can word it with coordinates (DescribeVerdict) or point at the pieces on the board
// (DescribeVerdictForBoard).

// Who is to move: the person at the board, or the computer.
enum class Mover { Person, Computer };

enum class PressReason {
    Legal,               // the press is taken (a piece selected, a landing, or a turn played)
    ComputersTurn,       // the computer is to move
    EmptySquare,         // nothing stands on the pressed square
    OpponentsPiece,      // the piece belongs to the other side
    NoMove,              // the piece has nowhere to go
    CaptureCompulsory,   // a capture exists and only captures may be played
    LongestCaptureOnly,  // only the captures taking the most pieces may be played
    KingCaptureFirst,    // a king can take, so men may not
    ManForwardOnly,      // a man does not go backward (nor take backward, when so set)
    NotOnPath,           // no turn of the selected piece lands there (after the landings pressed)
};

struct PressVerdict {
    PressReason reason = PressReason::Legal;
    // The pieces the reason is about, bottom row first: for CaptureCompulsory and
    // KingCaptureFirst the pieces that may take, for LongestCaptureOnly those whose capture
    // takes the most; for OpponentsPiece and NoMove the piece pressed; for ManForwardOnly the
    // man pressed or selected; for NotOnPath the selected piece. Empty for the others.
    std::vector<Position> pieces;
    // For LongestCaptureOnly: how many pieces the longest capture takes.
    std::size_t longest = 0;
};

// The verdict on the last of `presses`, judged as the board judges a run of presses: the
// first on a piece, and while a piece is selected each next one on a landing square of its
// turns (LandingChoice). A press the board would refuse drops the selection, and the board
// then judges that same press as a new selection; so does this. A press on another piece
// that can move selects that piece, which is legal too. When a press before the last would
// already play a turn, the presses after it belong to the next position and the verdict is
// Legal. `side` is the side to move (White or Black); `presses` holds squares on the board.
PressVerdict WhyNot(const CheckersLogic& logic, Role side, Mover mover,
                    const std::vector<Position>& presses);

// The verdict in plain words with the pieces named by coordinates, as the command line
// prints it: "legal", or the reason, e.g. "a capture is compulsory: the pieces on 2,2 and
// 6,2 can take".
std::string DescribeVerdict(const PressVerdict& verdict);

// The verdict as the game screen words it, for a board that marks the verdict's pieces
// while the words show: one short sentence without coordinates, e.g. "A capture is
// compulsory: the marked piece can take."
std::string DescribeVerdictForBoard(const PressVerdict& verdict);

}  // namespace Assets::Script
