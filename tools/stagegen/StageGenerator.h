#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// checkers-stagegen's work: draws positions from games the computer plays against itself,
// keeps those whose goal the analysis engine proves with a clear margin, and lays them out
// as the stage catalogue, easiest first in each level.
//
// Everything follows from the seed: the games' random turns come from a generator of our
// own seeded per game, the searches run to fixed depths and node counts (never a clock), and
// each position is judged by an engine of its own. So the same seed writes the same
// catalogue whatever the number of threads.
namespace stagegen {

struct Options {
    std::uint64_t seed = 26;
    // Self-play games per board size and rule family.
    int games = 1600;
    // Stages per level (300 for the game's catalogue; fewer for a quick trial).
    int stagesPerLevel = 300;
    std::size_t jobs = 1;
};

// What a run did, for its closing lines.
struct Report {
    // Positions the self-play reached (each once), the shots proved among them, and the
    // positions the engine scores clearly for the side to move (the won stages' candidates).
    std::size_t positions = 0;
    std::size_t shotsKept = 0;
    std::size_t winsKept = 0;
    // Won positions played out against a level's computer, and how many it won each time.
    std::size_t winsTried = 0;
    std::size_t winsWon = 0;
    // Stages written per level, the stated depth of its deepest shot and its longest shot
    // in turns of the person.
    std::array<int, 4> stages{};
    std::array<int, 4> deepestShot{};
    std::array<int, 4> longestShot{};
    // Stages that fell back to a candidate outside their level's bounds.
    int fallbacks = 0;
};

// The catalogue's text (its header comment naming `command`, then one stage a line).
std::string Generate(const Options& options, const std::string& command, Report& report);

}  // namespace stagegen
