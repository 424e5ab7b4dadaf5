#pragma once

#include <CLI/CLI.hpp>

#include <iosfwd>

namespace CheckersCli {

// `hub`: the analysis engine behind a draughts interface, by the Hub protocol on standard
// input and output (see cli/HubLine.h for the syntax of its lines).
//
// The interface says `hub` and gets our name and parameters, sets what differs from the
// defaults, says `init` and gets `ready`. For each search it sends the position (`pos`),
// the limits (`level`) and `go`; we answer with an `info` line and `done move=...`. The
// parameter `variant` chooses the board and the rules (see kVariants in HubCommand.cpp):
// every board size the rules engine plays, 6 x 6, 8 x 8 and 10 x 10. Positions are the
// colour to move ('W' or 'B') and one letter per playable square in the standard
// numbering ('w', 'b' men, 'W', 'B' kings, 'e' empty); turns are written "32-28" and
// "28x19x23" (from, to, then every captured square).
//
// A line we cannot read, or cannot do, is answered with `error message="..."` and nothing
// else happens; an unknown command too. A refused `pos` leaves no position, so that a `go`
// after it is refused rather than played on the position before. End of input, or `quit`,
// ends the program at once, a running search with it.
struct HubOptions {
    CLI::App* command = nullptr;

    // Declares `hub` on `app`.
    void AddTo(CLI::App& app);
};

namespace HubCommand {

// Reads commands from standard input until its end or `quit`; exit status 0, or 1 when the
// answers could not be written.
int Run(std::ostream& out, std::ostream& err);

}  // namespace HubCommand

}  // namespace CheckersCli
