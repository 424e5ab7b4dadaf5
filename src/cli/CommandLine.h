#pragma once

#include <iosfwd>

namespace CheckersCli {

// The checkers-cli program: reads the arguments, runs the subcommand and says how it went.
//
// Exit status: 0 done; 1 `ai` or `analyse` found no turn to play (one line on `err` says
// why), `dxp` could not play its games (no connection, a peer that broke the protocol,
// went silent or refused the game: one line on `err`), or the answer could not be written
// to `out` (a full disk, a closed pipe: said on `err`); 2 bad input (one line on `err`
// naming what is wrong, nothing on `out`); 3 the engine answered something it must never
// answer.
class CommandLine {
public:
    static int Run(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
};

}  // namespace CheckersCli
