#pragma once

#include <iosfwd>
#include <string>

#include "cli/GameSetup.h"

namespace CheckersCli {

// How a match is played: the level of each side, the number of games, the turn limit that
// makes a game a draw, and whether each turn is shown. Level kAnalysisLevel is the analysis
// engine, thinking `analysisMs` milliseconds a turn. With `openings` each game first plays
// that many random turns (chosen by a generator seeded with `seed` and the game's number),
// so the games of a match differ; they count among the game's turns. `baseline` ("black" or
// "white") names a side whose analysis engine is the frozen earlier one, to measure the
// engine against.
struct MatchOptions {
    static constexpr int kAnalysisLevel = 4;
    int blackLevel = 0;
    int whiteLevel = 0;
    int games = 1;
    int maxTurns = 200;
    bool show = false;
    int analysisMs = 200;
    int openings = 0;
    unsigned seed = 1;
    std::string baseline;
};

// Computer against computer: every game starts from the setup's position with the setup's
// side to move, and each side's computer opponent answers its turns exactly as it would in
// a game against a person.
class Match {
public:
    Match(const GameSetup& setup, const MatchOptions& options);

    // Plays every game, writing one result line per game (and with `show` every turn) and a
    // summary to `out`. Returns the exit status: 0, or 3 when the computer answered with a
    // turn that is not legal (a fault of the engine, reported on `err`).
    int Play(std::ostream& out, std::ostream& err);

private:
    enum class Outcome { BlackWins, WhiteWins, Draw, Fault };

    Outcome PlayGame(int number, std::ostream& out, std::ostream& err);
    int LevelOf(Assets::Script::Role side) const;
    // True when `side` is played by the frozen earlier analysis engine.
    bool IsBaseline(Assets::Script::Role side) const;
    // "Black (level 3)", "White (analysis)", "White (baseline analysis)".
    std::string Player(Assets::Script::Role side) const;
    // Waits a moment between shown turns when a person is watching at a terminal.
    void PauseForWatcher() const;

    const GameSetup& setup_;
    MatchOptions options_;
    bool pause_;
};

}  // namespace CheckersCli
