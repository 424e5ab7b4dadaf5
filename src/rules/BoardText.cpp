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
    logic.redCount = 0;
    logic.blackCount = 0;
    for (int row = 0; row < n; ++row) {
        const std::string_view line = lines[static_cast<std::size_t>(row)];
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
            const auto role = static_cast<Role>(c - '0');
            if (role != Role::NONE && (x + y) % 2 != 0) {
                return fail("board square " + std::to_string(x) + "," + std::to_string(y) +
                            " is not a playable square (x + y is odd) but holds a piece");
            }
            logic.Board.set(x, y, role);
            if (SideOf(role) == Role::Black) ++logic.redCount;
            if (SideOf(role) == Role::White) ++logic.blackCount;
        }
    }
    return logic;
}

std::string FormatBoard(const CheckersLogic& logic) {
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
    for (const auto& [name, flag] : kFlags) rules.*flag = false;
    if (list == "none") return rules;
    const std::vector<std::string_view> names = split(list, ',');
    // "none" is a whole list of its own; among flags it is refused whatever else is wrong
    // with the list.
    if (std::find(names.begin(), names.end(), "none") != names.end()) {
        return fail("'none' stands alone and cannot be combined with flags");
    }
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
    return text.empty() ? "none" : text;
}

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
