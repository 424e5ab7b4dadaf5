// Perft from the starting position: generation and play of every turn, measured in
// leaf positions per second on one core.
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

BENCHMARK(BM_Perft8x8English)->Arg(9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Perft10x10International)->Arg(7)->Unit(benchmark::kMillisecond);
