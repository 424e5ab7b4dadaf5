// Perft from the starting position: generation and play of every turn, measured in
// leaf positions per second on one core. Every leaf's turn is played and taken back (no
// counting of the last ply from the list's size): the last two plies are listed in the
// generator's own order and each turn played as soon as it is listed
// (TurnGenerator::countTwoPlies), the plies above are listed unordered too. The deep runs are
// the quoted figures:
//
//   taskset -c 2 build/bench/checkers_bench --benchmark_filter=Perft
//       --benchmark_repetitions=5 --benchmark_report_aggregates_only=true  (one line)
//
// 8 x 8 English depth 11 counts 85,242,128 leaves; 10 x 10 international depth 9 counts
// 41,022,614 (every listed capture counted, the same captures in another order too).
#include <benchmark/benchmark.h>

#include "rules/BoardText.h"
#include "rules/CheckersLogic.h"
#include "rules/Perft.h"

using namespace Assets::Script;

namespace {

void runPerft(benchmark::State& state, int size, const char* rules) {
    const RuleSet r = *BoardText::ParseRules(rules);
    CheckersLogic logic(size, r);
    const int depth = static_cast<int>(state.range(0));
    std::uint64_t nodes = 0;
    for (auto _ : state) nodes += Perft(logic, Role::Black, depth);
    state.counters["nodes"] = static_cast<double>(nodes) / static_cast<double>(state.iterations());
    state.counters["nodes/s"] =
        benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
}

void BM_Perft8x8English(benchmark::State& state) {
    runPerft(state, 8, "captureMandatory");
}
void BM_Perft10x10International(benchmark::State& state) {
    runPerft(state, 10, "captureBackward,flyingKing,captureMandatory,captureMandatoryMaxMen");
}

}  // namespace

BENCHMARK(BM_Perft8x8English)->Arg(9)->Arg(11)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Perft10x10International)->Arg(7)->Arg(9)->Unit(benchmark::kMillisecond);
