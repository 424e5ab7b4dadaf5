#include "cli/Match.h"

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ai/AnalysisEngine.h"
#include "ai/BaselineAnalysis.h"
#include "ai/MinimaxAgents.h"
#include "cli/BoardDiagram.h"
#include "rules/BoardText.h"

namespace CheckersCli {

using Assets::Script::AnalysisEngine;
using Assets::Script::AnalysisLimits;
using Assets::Script::BaselineAnalysis;
using Assets::Script::CheckersLogic;
using Assets::Script::MinimaxAgents;
using Assets::Script::Opponent;
using Assets::Script::Role;
using Assets::Script::SearchDepthLimit;
using Assets::Script::Turn;
namespace BoardText = Assets::Script::BoardText;

namespace {

std::string Counted(int count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

Match::Match(const GameSetup& setup, const MatchOptions& options)
    : setup_(setup), options_(options), pause_(options.show && isatty(STDOUT_FILENO) == 1) {}

int Match::LevelOf(Role side) const {
    return side == Role::White ? options_.whiteLevel : options_.blackLevel;
}

bool Match::IsBaseline(Role side) const {
    return LevelOf(side) == MatchOptions::kAnalysisLevel &&
           options_.baseline == (side == Role::White ? "white" : "black");
}

std::string Match::Player(Role side) const {
    if (IsBaseline(side)) return SideName(side) + " (baseline analysis)";
    if (LevelOf(side) == MatchOptions::kAnalysisLevel) return SideName(side) + " (analysis)";
    return SideName(side) + " (level " + std::to_string(LevelOf(side)) + ")";
}

void Match::PauseForWatcher() const {
    if (pause_) std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

int Match::Play(std::ostream& out, std::ostream& err) {
    int blackWins = 0;
    int whiteWins = 0;
    int draws = 0;
    for (int game = 1; game <= options_.games; ++game) {
        switch (PlayGame(game, out, err)) {
            case Outcome::BlackWins:
                ++blackWins;
                break;
            case Outcome::WhiteWins:
                ++whiteWins;
                break;
            case Outcome::Draw:
                ++draws;
                break;
            case Outcome::Fault:
                return 3;
        }
    }
    out << "summary: " << Counted(options_.games, "game", "games") << ", " << Player(Role::Black)
        << ' ' << Counted(blackWins, "win", "wins") << ", " << Player(Role::White) << ' '
        << Counted(whiteWins, "win", "wins") << ", " << Counted(draws, "draw", "draws") << '\n';
    out.flush();
    return 0;
}

Match::Outcome Match::PlayGame(int number, std::ostream& out, std::ostream& err) {
    CheckersLogic logic = setup_.logic.Clone();
    const std::string prefix = "game " + std::to_string(number) + ": ";

    // Each level moves its depth limit as it plays (Medium drops to 1 after its first quiet
    // turn, Expert to 3). Against a person a game has only one agent, so that limit is that
    // agent's alone; here each side gets a limit of its own, so each level plays exactly as
    // it would alone against a person. The analysis engine keeps nothing shared; it gets a
    // fresh table for every game, and so does the baseline engine.
    std::optional<MinimaxAgents> black;
    std::optional<MinimaxAgents> white;
    if (options_.blackLevel != MatchOptions::kAnalysisLevel)
        black.emplace(Role::Black, Role::White, options_.blackLevel,
                      std::make_shared<SearchDepthLimit>());
    if (options_.whiteLevel != MatchOptions::kAnalysisLevel)
        white.emplace(Role::White, Role::Black, options_.whiteLevel,
                      std::make_shared<SearchDepthLimit>());
    std::optional<AnalysisEngine> analysis;
    std::optional<BaselineAnalysis> baseline;
    if ((!black && !IsBaseline(Role::Black)) || (!white && !IsBaseline(Role::White)))
        analysis.emplace();
    if (IsBaseline(Role::Black) || IsBaseline(Role::White)) baseline.emplace();
    AnalysisLimits limits;
    limits.timeMs = options_.analysisMs;
    // The openings: the same seed gives the same games, each game its own.
    std::mt19937 random(options_.seed * 1000003u + static_cast<unsigned>(number));

    if (options_.show) {
        out << "Game " << number << " of " << options_.games << ": " << Player(Role::Black)
            << " against " << Player(Role::White) << ", " << logic.BoardSize() << 'x'
            << logic.BoardSize() << ", rules " << BoardText::FormatRules(logic.Rules()) << '\n'
            << BoardDiagram::Legend() << '\n'
            << "Start, " << SideName(setup_.side) << " to move\n"
            << BoardDiagram::Draw(logic, nullptr) << '\n';
        out.flush();
        PauseForWatcher();
    }

    Role side = setup_.side;
    int turns = 0;
    while (true) {
        // The game ends when the side to move has no piece or no turn left ...
        const Role winner = logic.CheckEndGameGetWinner(side);
        if (winner != Role::NONE) {
            const Role loser = Opponent(winner);
            const bool noPieces =
                (loser == Role::Black ? logic.RedPieces() : logic.BlackPieces()) <= 0;
            out << prefix << Player(winner) << " wins after " << Counted(turns, "turn", "turns")
                << " (" << SideName(loser) << (noPieces ? " has no piece left" : " cannot move")
                << ")\n";
            out.flush();
            return winner == Role::Black ? Outcome::BlackWins : Outcome::WhiteWins;
        }
        // ... and is a draw when the turn limit is reached first.
        if (turns >= options_.maxTurns) {
            out << prefix << "draw after " << Counted(turns, "turn", "turns") << " (turn limit)\n";
            out.flush();
            return Outcome::Draw;
        }

        // A random opening turn, or the side's computer opponent answers.
        Turn turn;
        std::optional<MinimaxAgents>& agent = side == Role::Black ? black : white;
        if (turns < options_.openings) {
            const std::vector<Turn> legal = logic.GetLegalMoves(side);
            turn = legal[std::uniform_int_distribution<std::size_t>(0, legal.size() - 1)(random)];
        } else if (agent) {
            turn = agent->StartAiMakeMove(logic, true);
        } else {
            const auto result = IsBaseline(side) ? baseline->analyse(logic, side, limits)
                                                 : analysis->analyse(logic, side, limits);
            if (!result.turns.empty()) turn = result.turns.front().turn;
        }

        // The board plays only turns it would offer a person.
        bool legal = false;
        for (const Turn& candidate : logic.GetLegalMoves(side)) legal = legal || candidate == turn;
        if (!legal) {
            err << "checkers-cli: the computer (" << Player(side) << ") answered the illegal turn '"
                << BoardText::FormatTurn(turn) << "' on board " << BoardText::FormatBoard(logic)
                << '\n';
            return Outcome::Fault;
        }
        logic.MakeMoveSeq(turn);
        ++turns;

        if (options_.show) {
            const bool opening = turns <= options_.openings;
            out << "Turn " << turns << ": "
                << (opening ? SideName(side) + " (opening)" : Player(side)) << ' '
                << BoardText::FormatTurn(turn) << '\n'
                << BoardDiagram::Draw(logic, &turn) << "  Black r/R: " << logic.RedPieces()
                << "   White b/B: " << logic.BlackPieces() << "\n\n";
            out.flush();
            PauseForWatcher();
        }
        side = Opponent(side);
    }
}

}  // namespace CheckersCli
