#pragma once

#include <string>
#include <string_view>

#include "base/Result.h"
#include "rules/CheckersLogic.h"
#include "rules/CheckersMove.h"
#include "rules/CheckersPosition.h"
#include "rules/RuleSet.h"

// The text forms of positions, rule sets and turns used by the command-line tool, the
// tests and the benchmarks.
//
// A position is n rows separated by '/', the first row y = n - 1 (top of the screen), the
// last y = 0; each row has n digits for x = 0 ... n - 1, each the Role value of the square
// (0 empty, 1 White, 2 Black, 3 KING_BLACK, 4 KING_RED).
// A rule set is a comma-separated list of the flags that are on, or "none".
// A turn is its steps separated by one space; a step is "fx,fy-tx,ty", followed for a
// capture by "x" and the captured square: "2,2-4,4x3,3 4,4-6,6x5,5".
namespace Assets::Script::BoardText {

// A game of size n (6, 8 or 10) under `rules` holding the position of `rows`; the counts
// are derived from the grid and the history is empty. An error's message says what is
// wrong with the text.
checkers::Result<CheckersLogic> ParseBoard(int n, std::string_view rows, const RuleSet& rules);
// The same for a position typed by a person (--board): it must be one a game can reach.
// Refused as well: more pieces (men and kings) of a side than it starts with, and a man on
// the row where it would have been crowned (y = n - 1 for a Black man, y = 0 for a White
// man); the message names the square.
checkers::Result<CheckersLogic> ParsePossibleBoard(int n, std::string_view rows,
                                                   const RuleSet& rules);
// The position of `logic` in row notation.
std::string FormatBoard(const CheckersPosition& logic);

// The rule set of a flag list; "none" (every flag off) is refused among flags.
checkers::Result<RuleSet> ParseRules(std::string_view list);
std::string FormatRules(const RuleSet& rules);

std::string FormatTurn(const Turn& turn);

}  // namespace Assets::Script::BoardText
