#pragma once

#include <CLI/CLI.hpp>

#include <string>
#include <string_view>

namespace CheckersCli {

// Reads a whole number written in plain decimal ("8", "-1"); false for anything else
// ("8.0", "0x8", "", "1e3") or a value beyond int.
bool ParseWholeNumber(std::string_view text, int& value);

// A CLI11 transform (add it with `transform`, not `check`) that the option's text is a whole
// number from `min` to `max`, with a message that says so, and that hands the option the
// plain number ("010" becomes "10"). `what` describes the allowed range, e.g. "from 0 to 3".
CLI::Validator WholeNumberIn(int min, int max, std::string what);

// The same for a board size: 6, 8 or 10.
CLI::Validator BoardSizeNumber();

}  // namespace CheckersCli
