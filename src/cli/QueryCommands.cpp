#include "cli/QueryCommands.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <utility>
#include <vector>

#include "ai/MinimaxAgents.h"
#include "rules/BoardText.h"
#include "rules/Perft.h"

namespace CheckersCli::QueryCommands {

using Assets::Script::MinimaxAgents;
using Assets::Script::Opponent;
using Assets::Script::Turn;
namespace BoardText = Assets::Script::BoardText;

int Moves(GameSetup& setup, std::ostream& out) {
    for (const Turn& turn : setup.logic.GetLegalMoves(setup.side))
        out << BoardText::FormatTurn(turn) << '\n';
    return 0;
}

int Perft(GameSetup& setup, int depth, bool divide, bool progress,
          Assets::Script::PerftCounting counting, std::ostream& out, std::ostream& err) {
    const auto start = std::chrono::steady_clock::now();
    std::uint64_t total = 0;
    if (progress && depth > 0) {
        // Root turn by root turn, each on its own copy of the position, to say how far the
        // count has come.
        // The root turns as the count takes them (one ply deep, each counts 1).
        std::vector<Turn> turns;
        for (auto& [turn, one] : Assets::Script::PerftDivide(setup.logic, setup.side, 1, counting))
            turns.push_back(std::move(turn));
        std::size_t done = 0;
        for (const Turn& turn : turns) {
            Assets::Script::CheckersLogic after = setup.logic.Clone();
            after.MakeMoveSeq(turn);
            const std::uint64_t count = Assets::Script::Perft(
                after, Assets::Script::Opponent(setup.side), depth - 1, counting);
            if (divide) out << BoardText::FormatTurn(turn) << ' ' << count << '\n' << std::flush;
            total += count;
            ++done;
            err << "\rperft " << depth << ": " << done << " of " << turns.size()
                << " root turns counted, " << total << " positions so far" << std::flush;
        }
        err << "\r\x1b[K" << std::flush;
    } else if (divide && depth > 0) {
        for (const auto& [turn, count] :
             Assets::Script::PerftDivide(setup.logic, setup.side, depth, counting)) {
            out << BoardText::FormatTurn(turn) << ' ' << count << '\n';
            total += count;
        }
    } else {
        total = Assets::Script::Perft(setup.logic, setup.side, depth, counting);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    out << total << '\n';

    char line[160];
    const char* noun = total == 1 ? "position" : "positions";
    if (seconds > 0) {
        std::snprintf(line, sizeof line, "perft %d: %llu %s in %.3f s, %.0f nodes/s\n", depth,
                      static_cast<unsigned long long>(total), noun, seconds,
                      static_cast<double>(total) / seconds);
    } else {
        std::snprintf(line, sizeof line, "perft %d: %llu %s in %.3f s\n", depth,
                      static_cast<unsigned long long>(total), noun, seconds);
    }
    err << line;
    return 0;
}

int Ai(GameSetup& setup, int level, std::ostream& out, std::ostream& err) {
    // The board asks the computer only when it has a turn to play; so do we.
    if (setup.logic.GetLegalMoves(setup.side).empty()) {
        err << "checkers-cli: " << NoTurnReason("ai", setup) << '\n';
        return 1;
    }
    // A fresh agent, as at the start of a game against a person: its construction sets the
    // shared depth limit for its level.
    MinimaxAgents agent(setup.side, Opponent(setup.side), level);
    const Turn turn = agent.StartAiMakeMove(setup.logic, true);
    if (turn.empty()) return 1;
    out << BoardText::FormatTurn(turn) << '\n';
    return 0;
}

}  // namespace CheckersCli::QueryCommands
