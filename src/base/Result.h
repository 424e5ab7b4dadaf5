#pragma once

#include <string>
#include <utility>

#include <tl/expected.hpp>

namespace checkers {

// Why a piece of outside input (a save file, a stored preference, a board or rule list
// from the command line) was refused, in words fit for the log or the terminal.
struct Error {
    std::string message;
};

// A value read from outside input, or the reason it was refused.
template <typename T>
using Result = tl::expected<T, Error>;

// The refusal of a Result: `return checkers::fail("no such square");`.
inline tl::unexpected<Error> fail(std::string message) {
    return tl::unexpected<Error>(Error{std::move(message)});
}

}  // namespace checkers
