#pragma once

#include <CLI/CLI.hpp>

#include <iosfwd>
#include <string>

#include "cli/GameSetup.h"

namespace CheckersCli {

// `analyse`: the analysis engine on one position. Every turn of the side to move is
// printed, best first, one a line: the turn as `moves` writes it, then its score and the
// depth reached ("2,2-3,3 score +0.35 depth 9"). A score is in men, from the mover's side
// (a man is 1.00, a king 2.50, or 3.00 when kings fly, plus small positional terms), or
// "win in N" / "loss in N" when the search proves a result N turns ahead (both sides'
// turns counted). The depth, positions visited and speed go to standard error.
struct AnalyseOptions {
    GameOptions game;
    // Thinking time in milliseconds (0: none, then --depth must be given).
    int ms = 200;
    // The deepest iteration; 0 for no limit but the time.
    int depth = 0;
    CLI::App* command = nullptr;

    // Declares `analyse` and its options on `app`.
    void AddTo(CLI::App& app);
    // What is wrong with the options taken together, or "".
    std::string Problem() const;
};

namespace AnalyseCommand {

// Runs the analysis; exit status 0, or 1 with nothing printed when the side has no turn.
int Run(GameSetup& setup, const AnalyseOptions& options, std::ostream& out, std::ostream& err);

// "+0.35", "-1.00", "win in 5", "loss in 4".
std::string FormatScore(int score);

}  // namespace AnalyseCommand

}  // namespace CheckersCli
