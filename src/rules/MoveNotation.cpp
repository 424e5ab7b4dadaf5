/*
 * Converts between board positions and square numbers, and between turns and text such as "22-18"
 * or "22x15". Turned settles which way round the diagram lies, and SquareNumber and SquareAt both
 * go through it, so they stay inverses on the played squares. FormatTurn and ParseTurn both reduce
 * a turn to its path of squares and take the side's legal turns, since whether start and end
 * suffice depends on what else could be played. No state is kept between calls.
 */
#include "rules/MoveNotation.h"

#include <algorithm>

#include <cstddef>

namespace Assets::Script::MoveNotation {

namespace {

// Turned half a circle against the screen: the diagram's top row is our y = 0 and its left
// column our x = n - 1. Otherwise the diagram is the screen as seen (top row y = n - 1).
bool Turned(const Numbering& numbering) {
    // Black's side is y = 0 here. With Black opening on 8 both flags are true, so the diagram is
    // turned and number 1 falls in row y = 0; with White opening on 8 they differ and number 1
    // falls in row y = 7.
    const bool openerAtBottom = numbering.opener == Role::Black;
    const bool openerOnTop = OpenerOnLowNumbers(numbering.boardSize);
    return openerAtBottom == openerOnTop;
}

bool ValidSize(int n) {
    return n == 6 || n == 8 || n == 10;
}

// The landing squares of a turn: its start, then where each step ends.
std::vector<Position> Path(const Turn& turn) {
    std::vector<Position> path;
    if (turn.empty()) return path;
    path.reserve(turn.size() + 1);
    path.push_back(turn.front().from);
    for (const CheckersMove& step : turn) path.push_back(step.to);
    return path;
}

// Only the first step is looked at, so a turn is taken to be all captures or all quiet. An empty
// turn counts as quiet.
bool IsCapture(const Turn& turn) {
    return !turn.empty() && turn.front().IsJump();
}

// True when another turn of `legal` of the same kind starts and ends where `turn` does.
bool ReadsAlike(const Turn& turn, const std::vector<Turn>& legal) {
    const std::vector<Position> path = Path(turn);
    return std::ranges::any_of(legal, [&](const Turn& other) {
        if (other.empty() || IsCapture(other) != IsCapture(turn)) return false;
        const std::vector<Position> otherPath = Path(other);
        // Comparing whole paths keeps the turn from matching itself when it is in the list.
        return otherPath != path && otherPath.front() == path.front() &&
               otherPath.back() == path.back();
    });
}

// Quotes input for an error message: at most 40 bytes, with each byte outside printable ASCII
// shown as '?', so a long or binary text cannot spoil the message.
std::string Describe(std::string_view text) {
    std::string shown;
    for (char c : text.substr(0, 40)) {
        const auto u = static_cast<unsigned char>(c);
        shown += (u < 0x20 || u >= 0x7f) ? '?' : c;
    }
    if (text.size() > 40) shown += "...";
    return "'" + shown + "'";
}

}  // namespace

bool OpenerOnLowNumbers(int boardSize) {
    return boardSize == 8;
}

std::string_view OpenerName(int boardSize) {
    return OpenerOnLowNumbers(boardSize) ? "Black" : "White";
}

int SquareCount(int boardSize) {
    return boardSize * boardSize / 2;
}

// Gives 0 for an unsupported size, a square off the board or an unplayed one. On 8, (0, 0) is row
// 7, column 0 unturned, so 7 * 4 + 0 + 1 = 29; turned it is row 0, column 7, so 0 + 3 + 1 = 4.
int SquareNumber(const Numbering& numbering, Position square) {
    const int n = numbering.boardSize;
    if (!ValidSize(n) || square.x < 0 || square.y < 0 || square.x >= n || square.y >= n) return 0;
    if ((square.x + square.y) % 2 != 0) return 0;
    const bool turned = Turned(numbering);
    const int row = turned ? square.y : n - 1 - square.y;
    const int column = turned ? n - 1 - square.x : square.x;
    return row * (n / 2) + column / 2 + 1;
}

Position SquareAt(const Numbering& numbering, int number) {
    const int n = numbering.boardSize;
    // The size test must come first, because the divisions below use n / 2. ParseTurn recognises a
    // refused number by the default Position.
    if (!ValidSize(n) || number < 1 || number > SquareCount(n)) return {};
    const int row = (number - 1) / (n / 2);
    const int index = (number - 1) % (n / 2);
    // Even rows of the diagram start with an unplayed square, odd rows with a played one.
    const int column = row % 2 == 0 ? 2 * index + 1 : 2 * index;
    if (Turned(numbering)) return {n - 1 - column, row};
    return {column, n - 1 - row};
}

std::string FormatTurn(const Numbering& numbering, const Turn& turn,
                       const std::vector<Turn>& legal) {
    if (turn.empty()) return {};
    const std::vector<Position> path = Path(turn);
    const auto number = [&](Position p) { return std::to_string(SquareNumber(numbering, p)); };
    if (!IsCapture(turn)) return number(path.front()) + "-" + number(path.back());
    std::string text = number(path.front());
    // Landings between are written out only when start and end would also fit another capture.
    if (ReadsAlike(turn, legal)) {
        for (std::size_t i = 1; i < path.size(); ++i) text += "x" + number(path[i]);
    } else {
        text += "x" + number(path.back());
    }
    return text;
}

checkers::Result<Turn> ParseTurn(const Numbering& numbering, std::string_view text,
                                 const std::vector<Turn>& legal) {
    using checkers::fail;
    // The squares and the separator.
    std::vector<Position> squares;
    char separator = 0;
    std::size_t i = 0;
    // Running on at i == text.size() lets empty text and a trailing separator, as in "22-", reach
    // the missing-number error instead of being accepted.
    while (i <= text.size()) {
        std::size_t end = i;
        int value = 0;
        // Every digit is consumed, but value stops growing once it reaches 1000, so it stays below
        // 10000 and cannot overflow however long the number is.
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
            // Any number past the board's last square is refused the same way.
            if (value < 1000) value = value * 10 + (text[end] - '0');
            ++end;
        }
        if (end == i) return fail("turn " + Describe(text) + ": expects square numbers");
        const Position square = SquareAt(numbering, value);
        if (square == Position{})
            return fail("turn " + Describe(text) + ": no square " +
                        Describe(text.substr(i, end - i)) + " on a board of " +
                        std::to_string(SquareCount(numbering.boardSize)) + " squares");
        squares.push_back(square);
        if (squares.size() > static_cast<std::size_t>(SquareCount(numbering.boardSize)) + 1)
            return fail("turn " + Describe(text) + ": too many squares");
        if (end == text.size()) break;
        const char c = text[end];
        if (c != '-' && c != 'x' && c != 'X')
            return fail("turn " + Describe(text) + ": expects '-' or 'x' between squares");
        const char kind = c == '-' ? '-' : 'x';
        if (separator != 0 && kind != separator)
            return fail("turn " + Describe(text) + ": mixes '-' and 'x'");
        separator = kind;
        i = end + 1;
    }
    // A lone number leaves the loop with separator still 0, so this test has to precede the
    // reading of the separator.
    if (squares.size() < 2) return fail("turn " + Describe(text) + ": expects two squares");
    const bool capture = separator == 'x';
    if (!capture && squares.size() != 2)
        return fail("turn " + Describe(text) + ": a quiet turn has two squares");

    // The legal turn with exactly these landing squares, else the only one with
    // this start and end.
    const Turn* byEnds = nullptr;
    int endsCount = 0;
    for (const Turn& turn : legal) {
        if (turn.empty() || IsCapture(turn) != capture) continue;
        const std::vector<Position> path = Path(turn);
        // An exact path wins at once, even over a longer capture with the same ends. With three or
        // more squares given this is the only way to match, so a partial list of landings is
        // refused.
        if (path == squares) return turn;
        if (squares.size() == 2 && path.front() == squares.front() &&
            path.back() == squares.back()) {
            byEnds = &turn;
            ++endsCount;
        }
    }
    if (endsCount == 1) return *byEnds;
    if (endsCount > 1)
        return fail("turn " + Describe(text) +
                    ": several captures read alike; name the squares landed on between");
    return fail("turn " + Describe(text) + ": not a legal turn here");
}

}  // namespace Assets::Script::MoveNotation
