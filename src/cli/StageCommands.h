#pragma once

#include <CLI/CLI.hpp>

#include <cstddef>
#include <iosfwd>
#include <string>

namespace CheckersCli {

// The options of `stage` and its three subcommands, as typed.
struct StageOptions {
    // The catalogue file; empty for the game's own (see StageCommands::DefaultCatalogue).
    std::string catalogue;
    // list, show, check: the level as typed (easy ... expert, or 0 ... 3); check: empty for
    // every level.
    std::string level;
    // show: the stage's number, 1 ... 300.
    int number = 0;
    // check: threads to check on.
    int jobs = 1;

    CLI::App* list = nullptr;
    CLI::App* show = nullptr;
    CLI::App* check = nullptr;

    // Declares `stage`'s subcommands and their options on `stage`, writing into this record.
    void AddTo(CLI::App& stage);
};

// The stage catalogue's subcommands. Each returns its exit status: 0 done, 1 when `check`
// found a stage that does not hold, 2 with the one-line message on `err` of what is wrong
// with the options or the catalogue file.
class StageCommands {
public:
    // One line a stage of the level: NUMBER SIZE RULES FEN GOAL PAR.
    static int List(const StageOptions& options, std::ostream& out, std::ostream& err);
    // One stage: its line, the goal in the game's words, the board and the solution.
    static int Show(const StageOptions& options, std::ostream& out, std::ostream& err);
    // Proves every stage (of one level, with --level) as the tests do: one line on `err`
    // naming each stage that does not hold, a summary on `out`.
    static int Check(const StageOptions& options, std::ostream& out, std::ostream& err);

    // The game's catalogue as a build or an installed tree lays it out: assets/stages.txt
    // beside the program, else ../share/checkers/assets/stages.txt from it.
    static std::string DefaultCatalogue();
};

}  // namespace CheckersCli
