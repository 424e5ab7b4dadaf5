#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"

// One line of the Hub protocol, by which a draughts interface drives an engine through its
// standard input and output: a command, then arguments, each `name=value` or a bare `name`
// (a flag, whose value is empty), separated by blanks. A value holding a blank or '=', or an
// empty one, is written between double quotes; there is no escape, so no value holds a
// double quote. Names and unquoted values have no control character, blank, '=' or '"'.
namespace CheckersCli::Hub {

struct Argument {
    std::string name;
    std::string value;
    // Written `name=value` rather than as a bare flag.
    bool hasValue = false;
};

struct Line {
    // Empty for a blank line.
    std::string command;
    std::vector<Argument> arguments;

    // The first argument called `name`, or nullptr.
    const Argument* find(std::string_view name) const;
};

// The command and arguments of `text` (without its line end). Refused, with the reason: a
// control character, a '"' or '=' where a name belongs, `name=` with no value, a value
// that opens a quote and never closes it, and a quoted value run into the next token.
checkers::Result<Line> Parse(std::string_view text);

// `value` as an argument's value: as it is when it parses so, otherwise between quotes
// (any '"' in it, which no value may hold, becomes '\'').
std::string Quoted(std::string_view value);

}  // namespace CheckersCli::Hub
