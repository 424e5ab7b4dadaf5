/*
 * Converts boards, rule flags and turns to and from short texts. Parsing returns either the value
 * or a message naming the first problem found, and formatting writes boards and rules in the form
 * the parsers read. ParsePossibleBoard() runs ParseBoard() first for the syntax and then checks
 * whether the pieces could stand that way in a game. Both directions for rules go through the one
 * flag table, so a flag added there is read and written alike.
 */
#include "rules/BoardText.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace Assets::Script::BoardText {

namespace {

// The flags by name, in declaration order.
const std::array<std::pair<std::string_view, bool RuleSet::*>, 6> kFlags = {{
    {"captureBackward", &RuleSet::captureBackward},
    {"flyingKing", &RuleSet::flyingKing},
    {"flyingKingStopAfterCapture", &RuleSet::flyingKingStopAfterCapture},
    {"kingCapturePriority", &RuleSet::kingCapturePriority},
    {"captureMandatory", &RuleSet::captureMandatory},
    {"captureMandatoryMaxMen", &RuleSet::captureMandatoryMaxMen},
}};

// Keeps empty parts, so "a//b" gives three and an empty text gives one; the callers rely on this
// to notice missing rows and names. The parts are views into `text`, which must outlive them.
std::vector<std::string_view> split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(sep, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? at : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

std::string square(const Position& p) {
    return std::to_string(p.x) + "," + std::to_string(p.y);
}

}  // namespace

// Checks form only: the size, the row count, the row lengths, the digits, and that pieces stand on
// playable squares. Too many pieces or uncrowned men on their last row pass here.
checkers::Result<CheckersLogic> ParseBoard(int n, std::string_view rows, const RuleSet& rules) {
    using checkers::fail;
    if (n != 6 && n != 8 && n != 10) {
        return fail("board size must be 6, 8 or 10, not " + std::to_string(n));
    }
    const std::vector<std::string_view> lines = split(rows, '/');
    if (static_cast<int>(lines.size()) != n) {
        return fail("board needs " + std::to_string(n) + " rows separated by '/', got " +
                    std::to_string(lines.size()));
    }
    CheckersLogic logic(n, rules);
    logic.Board = RoleGrid(n);
    // The loop counts upwards from these, so whatever the constructor tallied has to go first.
    logic.redCount = 0;
    logic.blackCount = 0;
    for (int row = 0; row < n; ++row) {
        const std::string_view line = lines[static_cast<std::size_t>(row)];
        // The text starts with the top row: on a board of 8, row 0 of the text is y = 7 and the
        // last row is y = 0.
        const int y = n - 1 - row;
        if (static_cast<int>(line.size()) != n) {
            return fail("board row " + std::to_string(row + 1) + " (y = " + std::to_string(y) +
                        ") needs " + std::to_string(n) + " digits, got " +
                        std::to_string(line.size()));
        }
        for (int x = 0; x < n; ++x) {
            const char c = line[static_cast<std::size_t>(x)];
            if (c < '0' || c > '4') {
                return fail("board square " + std::to_string(x) + "," + std::to_string(y) +
                            " must be a digit 0-4, not '" + std::string(1, c) + "'");
            }
            // The range check above makes this cast sound: 0 is empty, 1 and 2 are the White and
            // Black man, 3 and 4 the White and Black king.
            const auto role = static_cast<Role>(c - '0');
            if (role != Role::NONE && (x + y) % 2 != 0) {
                return fail("board square " + std::to_string(x) + "," + std::to_string(y) +
                            " is not a playable square (x + y is odd) but holds a piece");
            }
            logic.Board.set(x, y, role);
            // Despite their names, redCount tallies the Black pieces and blackCount the White
            // ones, kings included.
            if (SideOf(role) == Role::Black) ++logic.redCount;
            if (SideOf(role) == Role::White) ++logic.blackCount;
        }
    }
    return logic;
}

checkers::Result<CheckersLogic> ParsePossibleBoard(int n, std::string_view rows,
                                                   const RuleSet& rules) {
    auto parsed = ParseBoard(n, rows, rules);
    if (!parsed) return parsed;
    const CheckersLogic& logic = *parsed;
    // Each side starts with as many pieces as it can ever have: the starting position's.
    const CheckersLogic start(n, rules);
    // One side's starting count serves as the limit for both.
    const int most = start.redCount;
    int black = 0;
    int white = 0;
    // Read in the text's order, top row first, so the square named is the one the reader
    // of the text meets first.
    for (int y = n - 1; y >= 0; --y) {
        for (int x = 0; x < n; ++x) {
            const Role role = logic.Board(x, y);
            const std::string where = "board square " + std::to_string(x) + "," + std::to_string(y);
            if (role == Role::Black && y == n - 1) {
                return checkers::fail(where +
                                      " holds a Black man (2) on the top row, where Black "
                                      "men are crowned: put a Black king (4) there");
            }
            if (role == Role::White && y == 0) {
                return checkers::fail(where +
                                      " holds a White man (1) on the bottom row, where "
                                      "White men are crowned: put a White king (3) there");
            }
            const Role side = SideOf(role);
            // Null for an empty square, which then skips the count. The increment comes before the
            // comparison, so the piece reported is the first one over the limit.
            int* count = side == Role::Black ? &black : side == Role::White ? &white : nullptr;
            if (count != nullptr && ++*count > most) {
                const char* name = side == Role::Black ? "Black" : "White";
                std::string message = where + " holds one " + name;
                message += " piece too many: a side has at most " + std::to_string(most);
                message += n == 8 ? " men and kings on an " : " men and kings on a ";
                message += std::to_string(n) + "x" + std::to_string(n) + " board";
                return checkers::fail(std::move(message));
            }
        }
    }
    return parsed;
}

// Writes the rows from the top down with a slash between them and none after the last, the layout
// ParseBoard() reads.
std::string FormatBoard(const CheckersPosition& logic) {
    std::string text;
    const int n = logic.boardSize;
    for (int y = n - 1; y >= 0; --y) {
        for (int x = 0; x < n; ++x)
            text += static_cast<char>('0' + static_cast<int>(logic.Board(x, y)));
        if (y > 0) text += '/';
    }
    return text;
}

checkers::Result<RuleSet> ParseRules(std::string_view list) {
    using checkers::fail;
    RuleSet rules;
    // All flags are cleared first, because the list names the ones that are on and a flag left out
    // must end up off, whatever a fresh RuleSet holds.
    for (const auto& [name, flag] : kFlags) rules.*flag = false;
    if (list == "none") return rules;
    const std::vector<std::string_view> names = split(list, ',');
    // "none" is a whole list of its own; among flags it is refused whatever else is wrong
    // with the list.
    if (std::find(names.begin(), names.end(), "none") != names.end()) {
        return fail("'none' stands alone and cannot be combined with flags");
    }
    // An empty list arrives as one empty name and is refused as unknown, so no flags has to be
    // written "none". A repeated name merely sets its flag again.
    for (std::string_view name : names) {
        bool known = false;
        for (const auto& [flagName, flag] : kFlags) {
            if (name == flagName) {
                rules.*flag = true;
                known = true;
            }
        }
        if (!known) {
            return fail("unknown rule flag '" + std::string(name) + "'");
        }
    }
    return rules;
}

std::string FormatRules(const RuleSet& rules) {
    std::string text;
    for (const auto& [name, flag] : kFlags) {
        if (!(rules.*flag)) continue;
        if (!text.empty()) text += ',';
        text += name;
    }
    // No flags set gives "none" rather than an empty text, which ParseRules() would refuse.
    return text.empty() ? "none" : text;
}

// Moves are parted by spaces, and a jump adds the captured square: from 1,2 to 3,4 over 2,3 reads
// "1,2-3,4x2,3". An empty turn gives an empty text.
std::string FormatTurn(const Turn& turn) {
    std::string text;
    for (const CheckersMove& m : turn) {
        if (!text.empty()) text += ' ';
        text += square(m.from) + "-" + square(m.to);
        if (m.IsJump()) text += "x" + square(m.killedPieces);
    }
    return text;
}

}  // namespace Assets::Script::BoardText
