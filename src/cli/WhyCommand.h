#pragma once

#include <CLI/CLI.hpp>

#include <iosfwd>
#include <string>
#include <vector>

#include "base/Result.h"
#include "cli/GameSetup.h"
#include "rules/Position.h"

namespace CheckersCli {

// `why`: the reason the board would refuse the last of one or two presses, or "legal".
struct WhyOptions {
    GameOptions game;
    // Each "X,Y", in the order pressed: a piece, then perhaps a landing square.
    std::vector<std::string> presses;
    // The side to move is the computer's.
    bool computer = false;

    // Declares the options on `command`, writing into this record.
    void AddTo(CLI::App& command);
};

namespace WhyCommand {

// The squares of `presses` ("X,Y" each) on an n x n board, or the message naming the first
// one that is wrong.
checkers::Result<std::vector<Assets::Script::Position>> ParsePresses(
    const std::vector<std::string>& presses, int n);

// Prints the reason for the last press (or "legal") on one line; returns the exit status.
int Why(const GameSetup& setup, const std::vector<Assets::Script::Position>& presses, bool computer,
        std::ostream& out);

}  // namespace WhyCommand

}  // namespace CheckersCli
