// checkers-stagegen: writes the stage catalogue (data/stages.txt) from games the computer
// plays against itself, keeping the positions the analysis engine proves.
//
//   checkers-stagegen --out data/stages.txt [--seed N] [--games N] [--stages N] [--jobs N]

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "stagegen/StageGenerator.h"

// Turns the command line into an Options, has Generate build the whole catalogue in memory, and
// only then opens the output file, so a rejected option or an exception during generation leaves
// an existing catalogue untouched. The Report that Generate fills feeds the closing lines and the
// exit code.
int main(int argc, char** argv) {
    CLI::App app{
        "Write the stage catalogue: positions from self-play games of the computer levels and "
        "the analysis engine, kept when the engine proves their goal with a clear margin. The "
        "same seed writes the same file, whatever the number of threads.",
        "checkers-stagegen"};
    stagegen::Options options;
    std::string out;
    app.add_option("--out", out, "The catalogue file to write")->required();
    app.add_option("--seed", options.seed, "Seed of the self-play games (default 26)");
    app.add_option("--games", options.games,
                   "Self-play games per board size and rule family (default 1600)")
        ->check(CLI::Range(1, 1000000));
    app.add_option("--stages", options.stagesPerLevel, "Stages per level (default 300)")
        ->check(CLI::Range(1, 300));
    app.add_option("--jobs", options.jobs, "Threads to work on (default 1)")
        ->check(CLI::Range(1, 256));
    // Returns from main here on a bad or missing option, and also after printing --help.
    CLI11_PARSE(app, argc, argv);

    // Rebuilt from the parsed values, so defaults are spelled out too. --jobs is left out because
    // the thread count must not change the text; --out is in it, so another path changes the
    // header comment.
    std::string command = "checkers-stagegen --seed " + std::to_string(options.seed) + " --games " +
                          std::to_string(options.games) + " --stages " +
                          std::to_string(options.stagesPerLevel) + " --out " + out;
    const auto started = std::chrono::steady_clock::now();
    stagegen::Report report;
    const std::string text = stagegen::Generate(options, command, report);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;

    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file << text;
    // Closing before the test flushes the buffer, so a write that fails only at that point, as on
    // a full disk, is still caught.
    file.close();
    if (!file) {
        std::fprintf(stderr, "checkers-stagegen: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("positions %zu, shots proved %zu, won positions scored clearly %zu\n",
                report.positions, report.shotsKept, report.winsKept);
    std::printf("won positions played out %zu, won every time %zu\n", report.winsTried,
                report.winsWon);
    // Same order as the Report arrays, index 0 being easy.
    const char* names[] = {"easy", "medium", "hard", "expert"};
    bool complete = true;
    for (int l = 0; l < 4; ++l) {
        std::printf("%s: %d stages, deepest shot depth %d, longest shot %d turns\n", names[l],
                    report.stages[l], report.deepestShot[l], report.longestShot[l]);
        // One short level is enough: 299 stages against 300 asked gives exit code 1, though the
        // file is already written.
        complete = complete && report.stages[l] == options.stagesPerLevel;
    }
    if (report.fallbacks > 0)
        std::printf("stages outside their level's bounds: %d\n", report.fallbacks);
    std::printf("wrote %s in %.1f s\n", out.c_str(), took.count());
    return complete ? 0 : 1;
}
