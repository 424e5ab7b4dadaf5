#pragma once

#include <CLI/CLI.hpp>

#include <iosfwd>
#include <string>

namespace CheckersCli {

// The options of `pdn` and its two subcommands, as typed.
struct PdnOptions {
    // The game file to read.
    std::string file;
    // to-snapshot: which game (1 is the first), the computer level whose saved game it
    // becomes, and the data folder (empty: $CHECKERS_DATA_DIR).
    int game = 1;
    int level = 0;
    std::string dataDir;

    CLI::App* check = nullptr;
    CLI::App* toSnapshot = nullptr;

    // Declares `pdn`'s subcommands and their options on `pdn`, writing into this record.
    void AddTo(CLI::App& pdn);
};

// The game-file subcommands. Each returns its exit status: 0 done, 2 with the one-line
// message on `err` of what is wrong with the file or the options.
class PdnCommands {
public:
    // Replays every game of the file under its tags; names the first turn that is not
    // legal by its game and move number.
    static int Check(const PdnOptions& options, std::ostream& out, std::ostream& err);
    // Writes the final position of one game as the saved game of a computer level, the
    // side to move then being the person's.
    static int ToSnapshot(const PdnOptions& options, std::ostream& out, std::ostream& err);
};

}  // namespace CheckersCli
