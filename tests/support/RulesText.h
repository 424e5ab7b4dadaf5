#pragma once

// Small helpers for writing rules tests as tables: positions in row notation, rule lists,
// turns as text, and a readable dump of a list of turns for failure messages.

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rules/BoardText.h"
#include "rules/CheckersLogic.h"
#include "rules/CheckersMove.h"
#include "rules/RuleSet.h"

namespace TestSupport {

// The rules of a comma-separated flag list ("captureMandatory,flyingKing", or "none").
inline Assets::Script::RuleSet Rules(std::string_view list) {
    auto parsed = Assets::Script::BoardText::ParseRules(list);
    if (!parsed)
        throw std::invalid_argument("bad rule list '" + std::string(list) +
                                    "': " + parsed.error().message);
    return *parsed;
}

// The rule set of a 6-bit mask, bit 0 = captureBackward ... bit 5 = captureMandatoryMaxMen
// (the order of the flags in a rule set).
inline Assets::Script::RuleSet RulesFromMask(int mask) {
    Assets::Script::RuleSet r;
    r.captureBackward = (mask & 1) != 0;
    r.flyingKing = (mask & 2) != 0;
    r.flyingKingStopAfterCapture = (mask & 4) != 0;
    r.kingCapturePriority = (mask & 8) != 0;
    r.captureMandatory = (mask & 16) != 0;
    r.captureMandatoryMaxMen = (mask & 32) != 0;
    return r;
}

// A game of size n holding the position `rows` (row notation, first row y = n - 1).
inline Assets::Script::CheckersLogic Game(int n, std::string_view rows,
                                          const Assets::Script::RuleSet& rules) {
    auto parsed = Assets::Script::BoardText::ParseBoard(n, rows, rules);
    if (!parsed)
        throw std::invalid_argument("bad board '" + std::string(rows) +
                                    "': " + parsed.error().message);
    return std::move(*parsed);
}

inline Assets::Script::CheckersLogic Game(int n, std::string_view rows, std::string_view rules) {
    return Game(n, rows, Rules(rules));
}

// One step written "fx,fy-tx,ty", or "fx,fy-tx,ty" + "x" + "cx,cy" for a capture.
inline Assets::Script::CheckersMove StepFromText(std::string_view text) {
    std::vector<int> v;
    std::string number;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            number += c;
        } else {
            if (!number.empty()) v.push_back(std::atoi(number.c_str()));
            number.clear();
        }
    }
    if (!number.empty()) v.push_back(std::atoi(number.c_str()));
    if (v.size() == 4) return Assets::Script::CheckersMove(v[0], v[1], v[2], v[3]);
    if (v.size() == 6) return Assets::Script::CheckersMove(v[0], v[1], v[4], v[5], v[2], v[3]);
    throw std::invalid_argument("bad step '" + std::string(text) + "'");
}

// A turn written as its steps separated by spaces: "2,2-4,4x3,3 4,4-6,6x5,5".
inline Assets::Script::Turn TurnFromText(std::string_view text) {
    Assets::Script::Turn turn;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) turn.push_back(StepFromText(text.substr(start, end - start)));
        start = end + 1;
    }
    return turn;
}

inline std::vector<Assets::Script::Turn> TurnsFromText(const std::vector<std::string>& texts) {
    std::vector<Assets::Script::Turn> turns;
    for (const std::string& t : texts) turns.push_back(TurnFromText(t));
    return turns;
}

// The turns one per line, for failure messages.
inline std::string Describe(const std::vector<Assets::Script::Turn>& turns) {
    std::string out = std::to_string(turns.size()) + " turns:\n";
    for (const Assets::Script::Turn& t : turns)
        out += "  " + Assets::Script::BoardText::FormatTurn(t) + "\n";
    return out;
}

}  // namespace TestSupport
