#pragma once

#include <iosfwd>

#include "cli/GameSetup.h"
#include "rules/Perft.h"

namespace CheckersCli {

// The subcommands that answer one question about one position. Each writes its answer to
// `out` (and timing to `err`) and returns the process exit status.
namespace QueryCommands {

// `moves`: the legal turns of the side to move, one a line, in the engine's order; nothing
// at all when the side has no turn.
int Moves(GameSetup& setup, std::ostream& out);

// `perft`: the number of positions `depth` turns deep; with `divide` first one line per
// root turn with its own count. The total is always the last line; time and speed go to
// `err`. `counting` may count the last ply from the list's size (bulk) and count captures
// that take the same pieces from and to the same squares once (unique). With `progress`
// (a long run, with `err` on a terminal) a line on `err` counts the root turns done so
// far, rewritten in place and wiped before the time is printed.
int Perft(GameSetup& setup, int depth, bool divide, bool progress,
          Assets::Script::PerftCounting counting, std::ostream& out, std::ostream& err);

// `ai`: the turn a fresh computer opponent of `level` picks for the side to move; exit
// status 1, with nothing on `out` and the reason on `err`, when that side has no turn.
int Ai(GameSetup& setup, int level, std::ostream& out, std::ostream& err);

}  // namespace QueryCommands

}  // namespace CheckersCli
