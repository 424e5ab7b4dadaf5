#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include <tl/expected.hpp>

namespace checkers {

// Why a piece of outside input (a save file, a stored preference, a board or rule list
// from the command line) was refused, in words fit for the log or the terminal.
struct Error {
    // What kind of refusal it is, for callers that treat them apart: a missing save file
    // is a first run, an unreadable one is left alone, a malformed one is put aside or
    // replaced.
    enum class Kind {
        // The input is there but its content is not what it must be.
        Malformed,
        // There is no input at all (no such file).
        Absent,
        // The file system refused: the input is there but could not be read (a folder, no
        // permission, an I/O error), or an output could not be written.
        Unreadable,
    };

    std::string message;
    Kind kind = Kind::Malformed;
    // For binary input: the byte the problem was found at.
    std::optional<std::size_t> offset;
    // For a refusal of the file system: the error number it gave (ENOSPC, EACCES, ...), so
    // that the player can be told in plain words; 0 when there is none.
    int systemError = 0;

    // The message, with " (at byte <offset>)" after it when the error has an offset that
    // the message does not name already ("unknown record type 19 at byte 91" stays as it is).
    std::string describe() const {
        if (!offset) return message;
        const std::string at = "at byte " + std::to_string(*offset);
        for (std::size_t i = message.find(at); i != std::string::npos;
             i = message.find(at, i + 1)) {
            const std::size_t end = i + at.size();
            const bool wordStarts = i == 0 || message[i - 1] == ' ' || message[i - 1] == '(';
            const bool numberEnds =
                end == message.size() || message[end] < '0' || message[end] > '9';
            if (wordStarts && numberEnds) return message;
        }
        return message + " (" + at + ")";
    }
    bool absent() const { return kind == Kind::Absent; }
};

// A value read from outside input, or the reason it was refused.
template <typename T>
using Result = tl::expected<T, Error>;

// The refusal of a Result: `return checkers::fail("no such square");`.
inline tl::unexpected<Error> fail(std::string message) {
    return tl::unexpected<Error>(Error{std::move(message), Error::Kind::Malformed, std::nullopt});
}

// A refusal of another kind than malformed content.
inline tl::unexpected<Error> fail(Error::Kind kind, std::string message) {
    return tl::unexpected<Error>(Error{std::move(message), kind, std::nullopt});
}

// A refusal of the file system, with the error number it gave.
inline tl::unexpected<Error> failSystem(int systemError, std::string message) {
    return tl::unexpected<Error>(
        Error{std::move(message), Error::Kind::Unreadable, std::nullopt, systemError});
}

// A refusal of binary input at byte `offset`.
inline tl::unexpected<Error> failAt(std::size_t offset, std::string message) {
    return tl::unexpected<Error>(Error{std::move(message), Error::Kind::Malformed, offset});
}

// The same refusal, passed on: `if (!read) return checkers::pass(read);`.
template <typename T>
tl::unexpected<Error> pass(const Result<T>& refused) {
    return tl::unexpected<Error>(refused.error());
}

}  // namespace checkers
