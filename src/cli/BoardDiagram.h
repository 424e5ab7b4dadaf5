#pragma once

#include <string>

#include "rules/CheckersLogic.h"
#include "rules/CheckersMove.h"

namespace CheckersCli {

// A small text picture of a board, top row (y = n - 1) first, with the coordinates around
// it:
//
//       0 1 2 3 4 5 6 7
//     +-----------------+
//   7 |   b   b   b   b | 7
//   ...
//   0 | r   r   r   r   | 0
//     +-----------------+
//       0 1 2 3 4 5 6 7
//
// '.' is an empty dark square and ' ' a light one; 'r'/'R' a man/king of the Black side
// (the red pieces), 'b'/'B' a man/king of the White side (the black pieces). When the turn
// just played is given, its start and end squares are bracketed ("[.]" and "[r]") and the
// squares of the pieces it captured show 'x'.
class BoardDiagram {
public:
    // The picture of `logic`, `lastTurn` (or null) being the turn that led to it. Every line
    // ends with '\n'.
    static std::string Draw(const Assets::Script::CheckersLogic& logic,
                            const Assets::Script::Turn* lastTurn);

    // The character of one square's content.
    static char Symbol(Assets::Script::Role piece, bool darkSquare);

    // Two lines explaining the symbols.
    static std::string Legend();
};

}  // namespace CheckersCli
