#include <benchmark/benchmark.h>

#include "rules/CheckersLogic.h"
#include "rules/Perft.h"

using namespace Assets::Script;

static void BM_PerftEnglish8x8(benchmark::State& state) {
    RuleSet r{false, false, false, false, true, false};
    CheckersLogic l(8, r);
    std::uint64_t nodes = 0;
    for (auto _ : state) nodes += Perft(l, Role::Black, static_cast<int>(state.range(0)));
    state.counters["nodes/s"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PerftEnglish8x8)->Arg(9)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
