/*
 * Reads FEN text into a list of pieces, writes a position as FEN, and sets a read list on a game's
 * board. Parse needs only the board size: its Setup speaks of square numbers and the first mover's
 * colour, not of our sides. SideToMove and Place then use a Numbering, whose opener says which
 * side that colour is. Place does no checks of its own and relies on those Parse made. Since Parse
 * never touches a board, a refused text leaves the game as it was.
 */
#include "rules/DraughtsFen.h"

#include <algorithm>
#include <cstddef>

namespace Assets::Script::DraughtsFen {

namespace {

using checkers::fail;

// Strips spaces and tabs only, so a line break stays in the text and is refused as part of a
// field. The result is a view into the caller's text, not a copy.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Empty parts are kept: "1,,2" gives three parts and an empty text gives one, so a stray comma
// reaches Parse as an empty item and is refused there.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    while (true) {
        const std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + 1);
    }
}

// Text from a file shown in a message: at most 40 characters, control characters as '?'.
std::string Shown(std::string_view text) {
    std::string shown;
    for (char c : text.substr(0, 40)) {
        // Without the cast, a byte from 0x80 up could be negative where char is signed. Each byte
        // of a multi-byte character shows as its own '?'.
        const auto u = static_cast<unsigned char>(c);
        shown += (u < 0x20 || u >= 0x7f) ? '?' : c;
    }
    if (text.size() > 40) shown += "...";
    return "'" + shown + "'";
}

// A square number of at most three digits, or -1.
int Number(std::string_view text) {
    // The length limit keeps the value at 999 or less, so it cannot overflow. Zero passes here and
    // is refused by Parse's range check.
    if (text.empty() || text.size() > 3) return -1;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// True when a man of the colour stands where it would have been crowned: the first mover
// starts on the low numbers on 8 x 8 and is crowned on the last row, elsewhere the other
// way round.
bool OnCrowningRow(int boardSize, bool firstMover, int square) {
    const int perRow = boardSize / 2;
    // Comparing the two flags covers both colours: the first mover with the opener on low numbers,
    // or the other colour with the opener on high ones. On 8 x 8, with 32 squares and 4 to a row,
    // the first mover is crowned on 29 to 32 and the other colour on 1 to 4.
    const bool crownsOnLastRow = firstMover == MoveNotation::OpenerOnLowNumbers(boardSize);
    return crownsOnLastRow ? square > MoveNotation::SquareCount(boardSize) - perRow
                           : square <= perRow;
}

}  // namespace

char FirstMoverLetter(int boardSize) {
    return MoveNotation::OpenerName(boardSize).front();
}

std::string Format(const MoveNotation::Numbering& numbering, const CheckersLogic& logic,
                   Role toMove) {
    const char first = FirstMoverLetter(numbering.boardSize);
    const char second = first == 'W' ? 'B' : 'W';
    std::string white = "W";
    std::string black = "B";
    // Walking the squares by number fills both lists in one pass, each already in order.
    for (int number = 1; number <= MoveNotation::SquareCount(numbering.boardSize); ++number) {
        const Position square = MoveNotation::SquareAt(numbering, number);
        const Role piece = logic.PieceAt(square.x, square.y);
        const Role side = SideOf(piece);
        if (side == Role::NONE) continue;
        const char colour = side == numbering.opener ? first : second;
        std::string& list = colour == 'W' ? white : black;
        // A list longer than its colour letter already has a square in it. A side without pieces
        // stays a bare "W" or "B", which Parse accepts.
        if (list.size() > 1) list += ',';
        if (piece == KingOf(side)) list += 'K';
        list += std::to_string(number);
    }
    return std::string(1, toMove == numbering.opener ? first : second) + ":" + white + ":" + black;
}

checkers::Result<Setup> Parse(int boardSize, std::string_view text) {
    const std::string what = "FEN " + Shown(text) + ": ";
    // Comes before the calls below that take the board size, so they see only 6, 8 or 10.
    if (boardSize != 6 && boardSize != 8 && boardSize != 10)
        return fail(what + "no board of size " + std::to_string(boardSize));
    const char first = FirstMoverLetter(boardSize);
    const int count = MoveNotation::SquareCount(boardSize);

    // The fields, a closing full stop allowed.
    std::string_view body = Trim(text);
    // Takes off one full stop, then trims again for a space in front of it. A text of just "." is
    // then refused as empty.
    if (!body.empty() && body.back() == '.') body = Trim(body.substr(0, body.size() - 1));
    if (body.empty()) return fail(what + "empty");
    const std::vector<std::string_view> fields = Split(body, ':');
    if (fields.size() != 3)
        return fail(what +
                    "expects the colour to move and the squares of W and of B, "
                    "separated by ':'");

    Setup setup;
    const std::string_view mover = Trim(fields[0]);
    if (mover != "W" && mover != "B")
        return fail(what + "the colour to move must be W or B, not " + Shown(mover));
    setup.firstMoverToMove = mover.front() == first;

    // Each colour's list of squares, men and kings.
    std::vector<bool> taken(static_cast<std::size_t>(count) + 1, false);
    bool listed[2] = {false, false};
    for (std::size_t f = 1; f < fields.size(); ++f) {
        const std::string_view field = Trim(fields[f]);
        if (field.empty() || (field.front() != 'W' && field.front() != 'B'))
            return fail(what + "each colour's squares start with W or B");
        const char colour = field.front();
        const bool firstMover = colour == first;
        // The colours may come in either order. With exactly two lists and no colour allowed
        // twice, both must be there.
        bool& seen = listed[colour == 'W' ? 0 : 1];
        if (seen) return fail(what + "the squares of " + std::string(1, colour) + " given twice");
        seen = true;
        const std::string_view list = Trim(field.substr(1));
        if (list.empty()) continue;  // a colour without pieces
        int pieces = 0;
        for (std::string_view item : Split(list, ',')) {
            item = Trim(item);
            // The 'K' holds for the whole item: "K1-3" is three kings, on 1, 2 and 3.
            const bool king = !item.empty() && (item.front() == 'K' || item.front() == 'k');
            if (king) item = Trim(item.substr(1));
            const std::size_t dash = item.find('-');
            // Without a dash the whole item is the number, and it is treated as a run of one
            // square. In "1-2-3" the second half is "2-3", which Number refuses, as it does the
            // empty half of "-5".
            const int from = Number(Trim(item.substr(0, dash)));
            const int to =
                dash == std::string_view::npos ? from : Number(Trim(item.substr(dash + 1)));
            if (from < 0 || to < 0)
                return fail(what + Shown(item) + " is not a square number or a run a-b");
            // Both ends are checked before the loop below uses the squares as indexes into taken.
            for (const int square : {from, to})
                if (square < 1 || square > count)
                    return fail(what + "no square " + std::to_string(square) + " on a board of " +
                                std::to_string(count) + " squares");
            if (from > to) return fail(what + "the run " + Shown(item) + " goes backwards");
            for (int square = from; square <= to; ++square) {
                // One table serves both colours, so this catches a square claimed by W and B as
                // well as overlapping items such as "1-5,3".
                if (taken[static_cast<std::size_t>(square)])
                    return fail(what + "square " + std::to_string(square) + " is given twice");
                taken[static_cast<std::size_t>(square)] = true;
                if (!king && OnCrowningRow(boardSize, firstMover, square))
                    return fail(what + "a man of " + std::string(1, colour) + " on square " +
                                std::to_string(square) + ", where it would have been crowned");
                setup.pieces.push_back({square, firstMover, king});
                ++pieces;
            }
        }
        // Kings count like men. For size 8 this is 4 * 3 = 12.
        const int most = (boardSize / 2) * (boardSize / 2 - 1);
        if (pieces > most)
            return fail(what + std::string(1, colour) + " has " + std::to_string(pieces) +
                        " pieces, more than the " + std::to_string(most) + " a side starts with");
    }
    // No square occurs twice, so sorting leaves one possible order: the same position gives equal
    // lists however its text was arranged.
    std::ranges::sort(setup.pieces, {}, &Piece::square);
    return setup;
}

Role SideToMove(const MoveNotation::Numbering& numbering, const Setup& setup) {
    return setup.firstMoverToMove ? numbering.opener : Opponent(numbering.opener);
}

void Place(const MoveNotation::Numbering& numbering, const Setup& setup, CheckersLogic& logic) {
    const int n = numbering.boardSize;
    // SetPieceAt leaves the counts alone, so the board is emptied and both counts are zeroed
    // before the pieces are counted in again.
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) logic.SetPieceAt(x, y, Role::NONE);
    logic.redCount = 0;
    logic.blackCount = 0;
    for (const Piece& piece : setup.pieces) {
        const Position square = MoveNotation::SquareAt(numbering, piece.square);
        // The letters of the text play no part here: on 8 x 8 a "B" piece is the first mover's,
        // and becomes a White piece when the numbering's opener is White.
        const Role side = piece.firstMover ? numbering.opener : Opponent(numbering.opener);
        logic.SetPieceAt(square.x, square.y, piece.king ? KingOf(side) : side);
        (side == Role::Black ? logic.redCount : logic.blackCount)++;
    }
}

}  // namespace Assets::Script::DraughtsFen
