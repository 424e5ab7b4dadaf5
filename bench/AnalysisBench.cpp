// The analysis engine: how deep it gets in the coach's 200 ms on the hard positions, how
// many positions a second it visits, and how it scores against the Expert level.
// BM_BaselineDepth gives the same figures for the frozen earlier engine (the one
// `checkers-cli match --baseline` plays), so one run shows both:
//
//   build/bench/checkers_bench --benchmark_filter='(Analysis|Baseline)Depth'
//
// The match figures play whole games from varied openings (four random turns, seeded by
// the game's number), the engine taking Black in even games and White in odd ones, 200
// turns at most (then a draw). The game count, the first game's number and the engine's
// time per turn come from the environment, so a long run can be split over processes:
//
//   CHECKERS_ANALYSIS_GAMES=200 CHECKERS_ANALYSIS_FIRST=0 CHECKERS_ANALYSIS_MS=200
//   build/bench/checkers_bench --benchmark_filter='AnalysisVsExpert/8'
//
// (the first line set in the environment of the second; defaults: 10 games from game 0, 200 ms).
// Only one computer level plays in the process at a time, as in a game against a person, so the
// level's depth limit is its own.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <string>

#include "HardPositions.h"
#include "ai/AnalysisEngine.h"
#include "ai/BaselineAnalysis.h"
#include "ai/MinimaxAgents.h"
#include "rules/BoardText.h"

using namespace Assets::Script;

namespace {

int FromEnvironment(const char* name, int fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return fallback;
    return std::atoi(text);
}

// Depth and positions a second of a fresh `Engine` (a fresh table, as the coach's first
// question has) in 200 ms on hard position state.range(0).
template <class Engine>
void DepthIn200Ms(benchmark::State& state) {
    const HardPosition& p = kHardPositions[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(std::string(p.name));
    const RuleSet rules = *BoardText::ParseRules(kHardRules);
    const CheckersLogic logic = std::move(*BoardText::ParseBoard(p.size, p.rows, rules));
    AnalysisLimits limits;
    limits.timeMs = 200;
    double depth = 0;
    double nodes = 0;
    for (auto _ : state) {
        Engine engine;
        const AnalysisResult result = engine.analyse(logic, Role::Black, limits);
        depth += result.depth;
        nodes += static_cast<double>(result.nodes);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["depth"] = depth / runs;
    state.counters["nodes/s"] = benchmark::Counter(nodes, benchmark::Counter::kIsRate);
}

void BM_AnalysisDepth(benchmark::State& state) {
    DepthIn200Ms<AnalysisEngine>(state);
}

void BM_BaselineDepth(benchmark::State& state) {
    DepthIn200Ms<BaselineAnalysis>(state);
}

enum class Outcome { EngineWins, Draw, ExpertWins };

Outcome PlayGame(int size, int game, int ms) {
    CheckersLogic logic(size, RuleSet{});
    std::mt19937 random(static_cast<unsigned>(game) * 2654435761u + static_cast<unsigned>(size));
    const Role engineSide = game % 2 == 0 ? Role::Black : Role::White;
    const MinimaxAgents expert(Opponent(engineSide), engineSide, 3);
    AnalysisEngine engine;
    AnalysisLimits limits;
    limits.timeMs = ms;
    Role side = Role::Black;
    for (int turns = 0; turns < 200; ++turns) {
        const Role winner = logic.CheckEndGameGetWinner(side);
        if (winner != Role::NONE)
            return winner == engineSide ? Outcome::EngineWins : Outcome::ExpertWins;
        Turn turn;
        if (turns < 4) {
            const std::vector<Turn> legal = logic.GetLegalMoves(side);
            turn = legal[std::uniform_int_distribution<std::size_t>(0, legal.size() - 1)(random)];
        } else if (side == engineSide) {
            turn = engine.analyse(logic, side, limits).turns.front().turn;
        } else {
            turn = expert.StartAiMakeMove(logic, true);
        }
        logic.MakeMoveSeq(turn);
        side = Opponent(side);
    }
    return Outcome::Draw;
}

void BM_AnalysisVsExpert(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const int games = FromEnvironment("CHECKERS_ANALYSIS_GAMES", 10);
    const int first = FromEnvironment("CHECKERS_ANALYSIS_FIRST", 0);
    const int ms = FromEnvironment("CHECKERS_ANALYSIS_MS", 200);
    int wins = 0;
    int draws = 0;
    int losses = 0;
    for (auto _ : state) {
        for (int game = first; game < first + games; ++game) {
            switch (PlayGame(size, game, ms)) {
                case Outcome::EngineWins:
                    ++wins;
                    break;
                case Outcome::Draw:
                    ++draws;
                    break;
                case Outcome::ExpertWins:
                    ++losses;
                    break;
            }
        }
    }
    state.SetLabel(std::to_string(games) + " games from game " + std::to_string(first) + ", " +
                   std::to_string(ms) + " ms a turn");
    state.counters["wins"] = wins;
    state.counters["draws"] = draws;
    state.counters["losses"] = losses;
    // Points per game: a win 1, a draw 1/2.
    state.counters["score"] = (wins + 0.5 * draws) / (wins + draws + losses);
}

}  // namespace

BENCHMARK(BM_AnalysisDepth)
    ->DenseRange(0, static_cast<int>(kHardPositions.size()) - 1)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineDepth)
    ->DenseRange(0, static_cast<int>(kHardPositions.size()) - 1)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalysisVsExpert)->Arg(6)->Arg(8)->Arg(10)->Iterations(1)->Unit(benchmark::kSecond);
