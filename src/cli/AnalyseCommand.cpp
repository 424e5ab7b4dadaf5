/*
 * Declares the analyse command, runs the engine on one position and prints its scored turns. AddTo
 * binds the options to the struct's fields, Problem judges them together once they are parsed, and
 * Run turns them into search limits, times the search and writes one line a turn to `out`. The
 * summary and the reason for having no turn go to `err`, so `out` holds nothing but turns.
 */
#include "cli/AnalyseCommand.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ostream>

#include "ai/AnalysisEngine.h"
#include "cli/NumberOption.h"
#include "rules/BoardText.h"

namespace CheckersCli {

using Assets::Script::AnalysisEngine;
using Assets::Script::AnalysisLimits;
using Assets::Script::AnalysisResult;
namespace BoardText = Assets::Script::BoardText;

namespace {

// An analysis longer than ten minutes is a mistake on the command line.
constexpr int kLongestMs = 600000;
constexpr int kDeepest = 64;

}  // namespace

void AnalyseOptions::AddTo(CLI::App& app) {
    command = app.add_subcommand(
        "analyse",
        "Analyse the position with the analysis engine: every turn of the side to move, best "
        "first, one a line as `moves` writes it, then 'score S depth D'. S is in men from the "
        "mover's side (a man 1.00, a king 1.3 to 4.2 by the rules and the pieces left), or "
        "'win in N' / 'loss in N' turns; exit 1 when the side has no turn");
    game.AddTo(*command);
    command
        ->add_option("--ms", ms,
                     "Thinking time in milliseconds, 0 to " + std::to_string(kLongestMs) +
                         " (default 200; 0 for no time limit, with --depth)")
        ->transform(WholeNumberIn(0, kLongestMs, "from 0 to " + std::to_string(kLongestMs)));
    command
        ->add_option("--depth", depth,
                     "Deepest search in turns, 1 to " + std::to_string(kDeepest) +
                         " (default: as deep as the time allows)")
        ->transform(WholeNumberIn(1, kDeepest, "from 1 to " + std::to_string(kDeepest)));
}

std::string AnalyseOptions::Problem() const {
    // Zero time lifts the time limit and zero depth means none was asked for, so together they
    // would leave only the ceiling of kDeepest turns to stop the search.
    if (ms == 0 && depth == 0) return "analyse: --ms 0 (no time limit) needs --depth";
    return {};
}

namespace AnalyseCommand {

std::string FormatScore(int score) {
    // A proven result is kept as its distance from kWin: a score of kWin - 5 reads "win in 5", and
    // 4 - kWin reads "loss in 4".
    if (score > AnalysisEngine::kWinBound)
        return "win in " + std::to_string(AnalysisEngine::kWin - score);
    if (score < -AnalysisEngine::kWinBound)
        return "loss in " + std::to_string(AnalysisEngine::kWin + score);
    // The sign is written apart from the digits because -35 / 100 is 0 and would lose it: -35
    // gives "-0.35", 135 gives "+1.35" and 0 gives "+0.00".
    char text[32];
    std::snprintf(text, sizeof text, "%c%d.%02d", score < 0 ? '-' : '+', std::abs(score) / 100,
                  std::abs(score) % 100);
    return text;
}

int Run(GameSetup& setup, const AnalyseOptions& options, std::ostream& out, std::ostream& err) {
    AnalysisLimits limits;
    limits.timeMs = options.ms;
    limits.maxDepth = options.depth == 0 ? kDeepest : options.depth;
    limits.scoreEveryTurn = true;
    AnalysisEngine engine;
    const auto start = std::chrono::steady_clock::now();
    const AnalysisResult result = engine.analyse(setup.logic, setup.side, limits);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (result.turns.empty()) {
        err << "checkers-cli: " << NoTurnReason("analyse", setup) << '\n';
        return 1;
    }
    for (const auto& turn : result.turns) {
        out << BoardText::FormatTurn(turn.turn) << " score " << FormatScore(turn.score) << " depth "
            << result.depth << '\n';
    }
    char line[160];
    std::snprintf(line, sizeof line, "analyse: depth %d, %llu positions in %.3f s", result.depth,
                  static_cast<unsigned long long>(result.nodes), seconds);
    err << line;
    // Two equal clock readings would mean a division by zero, so the speed is left out then.
    if (seconds > 0) {
        std::snprintf(line, sizeof line, ", %.0f nodes/s",
                      static_cast<double>(result.nodes) / seconds);
        err << line;
    }
    err << '\n';
    return 0;
}

}  // namespace AnalyseCommand

}  // namespace CheckersCli
