#pragma once

#include <CLI/CLI.hpp>

#include <optional>
#include <string>

#include "base/Result.h"
#include "rules/CheckersLogic.h"
#include "rules/Role.h"
#include "rules/RuleSet.h"

namespace CheckersCli {

// The options every subcommand takes to describe a position: --size, --board, --turn and
// --rules, as typed.
struct GameOptions {
    int size = 8;
    std::optional<std::string> board;
    std::string turn = "black";
    std::optional<std::string> rules;

    // Declares the four options on `command`, writing into this record.
    void AddTo(CLI::App& command);
};

// The position a subcommand works on: the game (its grid, counts and rules) and the side
// to move.
struct GameSetup {
    Assets::Script::CheckersLogic logic;
    Assets::Script::Role side;

    // The setup the options describe, or the message naming what is wrong with them.
    static checkers::Result<GameSetup> From(const GameOptions& options);
};

// "Black" or "White".
std::string SideName(Assets::Script::Role side);

// Why the side to move has no turn, for a command that needs one: "ai: the White side (black
// pieces) has no piece on the board, so no turn to play", or that every piece is blocked.
std::string NoTurnReason(const std::string& command, const GameSetup& setup);

}  // namespace CheckersCli
