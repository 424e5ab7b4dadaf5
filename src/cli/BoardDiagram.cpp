/*
 * Draws a position as lines of text, optionally marking the turn that led to it. Draw first fills
 * a character grid from Symbol, then overwrites captured squares and notes the ones to bracket,
 * and only then joins the rows with labels and borders. The grid is indexed by row, then column,
 * with row 0 at the bottom of the picture.
 */
#include "cli/BoardDiagram.h"

#include <vector>

namespace CheckersCli {

using Assets::Script::CheckersLogic;
using Assets::Script::Role;
using Assets::Script::Turn;

char BoardDiagram::Symbol(Role piece, bool darkSquare) {
    switch (piece) {
        case Role::Black:
            return 'r';
        case Role::KING_RED:
            return 'R';
        case Role::White:
            return 'b';
        case Role::KING_BLACK:
            return 'B';
        // The square's shade matters only here, where there is no piece to show.
        default:
            return darkSquare ? '.' : ' ';
    }
}

std::string BoardDiagram::Legend() {
    return "pieces: r/R Black side man/king (red), b/B White side man/king (black)\n"
           "marks:  . empty square, [ ] start and end of the last turn, x just captured\n";
}

std::string BoardDiagram::Draw(const CheckersLogic& logic, const Turn* lastTurn) {
    const int n = logic.BoardSize();
    // The grid of characters, and per square whether it is bracketed.
    std::vector<std::string> cells(static_cast<std::size_t>(n),
                                   std::string(static_cast<std::size_t>(n), ' '));
    std::vector<std::vector<bool>> marked(static_cast<std::size_t>(n),
                                          std::vector<bool>(static_cast<std::size_t>(n), false));
    auto at = [&](int x, int y) -> char& {
        return cells[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
    };
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) at(x, y) = Symbol(logic.PieceAt(x, y), (x + y) % 2 == 0);
    if (lastTurn != nullptr && !lastTurn->empty()) {
        for (const auto& step : *lastTurn) {
            // A captured piece has left the board; its square is empty unless the capturing
            // piece came to rest there later in the turn.
            if (step.IsJump() &&
                logic.PieceAt(step.killedPieces.x, step.killedPieces.y) == Role::NONE)
                at(step.killedPieces.x, step.killedPieces.y) = 'x';
        }
        const auto& from = lastTurn->front().from;
        const auto& to = lastTurn->back().to;
        // A turn that ends where it began marks one square twice, which still draws a single pair
        // of brackets.
        marked[static_cast<std::size_t>(from.y)][static_cast<std::size_t>(from.x)] = true;
        marked[static_cast<std::size_t>(to.y)][static_cast<std::size_t>(to.x)] = true;
    }

    // Four blanks match what stands before the first cell of a row: the label, a space, the bar
    // and the first separator.
    std::string labels = "    ";
    for (int x = 0; x < n; ++x) {
        // One character per label: the sum is a digit only up to 9, which covers boards up to 10
        // squares wide.
        labels += static_cast<char>('0' + x);
        labels += x + 1 < n ? " " : "\n";
    }
    // A row holds n cells and n + 1 separators, so for n = 8 the border has 17 dashes.
    const std::string border =
        "  +" + std::string(static_cast<std::size_t>(2 * n + 1), '-') + "+\n";

    std::string text = labels + border;
    for (int y = n - 1; y >= 0; --y) {
        // Separators sit between the cells; a bracketed (dark) square never shares one with
        // another bracketed square, since the squares beside it in its row are light.
        std::string separators(static_cast<std::size_t>(n) + 1, ' ');
        for (int x = 0; x < n; ++x) {
            if (!marked[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]) continue;
            // Square x lies between separators x and x + 1: brackets on squares 1 and 3 fill
            // separators 1, 2, 3 and 4.
            separators[static_cast<std::size_t>(x)] = '[';
            separators[static_cast<std::size_t>(x) + 1] = ']';
        }
        const char label = static_cast<char>('0' + y);
        text += label;
        text += " |";
        for (int x = 0; x < n; ++x) {
            text += separators[static_cast<std::size_t>(x)];
            text += at(x, y);
        }
        text += separators[static_cast<std::size_t>(n)];
        text += "| ";
        text += label;
        text += '\n';
    }
    text += border + labels;
    return text;
}

}  // namespace CheckersCli
