// Perft from the starting position: generation and play of every turn, measured in
// leaf positions per second on one core, for each way of counting:
//
//  - leaves: every leaf's turn is played and taken back (no counting of the last ply from
//    the list's size): the last two plies are listed in the generator's own order and each
//    turn played as soon as it is listed (TurnGenerator::countTwoPlies), the plies above are
//    listed unordered too;
//  - bulk: the same, but the last ply is counted from the number of its turns, mostly read
//    off the masks without listing the turns (the processor's instruction counting the bits
//    where it has one);
//  - unique: as leaves, but of the captures that take the same pieces from and to the same
//    squares only one counts (only sequences of captures are compared);
//  - bulk_unique: both.
//
// BM_PerftModes* runs the four one after the other in every iteration (starting with a
// different one each time, so that none always runs first or last) and reports each one's
// leaves per second and the ratios: bulk_speedup (leaves time over bulk time),
// unique_slowdown (unique time over leaves time) and bulk_unique_speedup (unique time over
// bulk_unique time). The quoted figures, on one core no trial is using:
//
//   taskset -c 5 build/bench/checkers_bench --benchmark_filter=PerftModes
//       --benchmark_repetitions=5 --benchmark_report_aggregates_only=true  (one line)
//
// 8 x 8 English depth 11 counts 85,242,128 leaves in every way; 10 x 10 international depth
// 9 counts 41,022,614 (every listed capture counted, the same captures in another order
// too), and 41,022,423 with unique. A run whose count differs stops with an error.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <string>

#include "rules/BoardText.h"
#include "rules/CheckersLogic.h"
#include "rules/Perft.h"

using namespace Assets::Script;

namespace {

constexpr const char* kEnglish = "captureMandatory";
constexpr const char* kInternational =
    "captureBackward,flyingKing,captureMandatory,captureMandatoryMaxMen";

struct Mode {
    const char* name;
    PerftCounting counting;
};

constexpr std::array<Mode, 4> kModes = {{{"leaves", {false, false}},
                                         {"bulk", {true, false}},
                                         {"unique", {false, true}},
                                         {"bulk_unique", {true, true}}}};

// The published counts of the runs quoted: by default, and with unique.
struct Published {
    int size;
    int depth;
    std::uint64_t every;
    std::uint64_t unique;
};
constexpr std::array<Published, 4> kPublished = {{{8, 9, 3963680, 3963680},
                                                  {8, 11, 85242128, 85242128},
                                                  {10, 7, 1049442, 1049442},
                                                  {10, 9, 41022614, 41022423}}};

// Stops the benchmark with an error when a published count is known and `nodes` is not it.
bool CountIsPublished(benchmark::State& state, int size, int depth, PerftCounting counting,
                      std::uint64_t nodes) {
    for (const Published& p : kPublished) {
        if (p.size != size || p.depth != depth) continue;
        const std::uint64_t expected = counting.unique ? p.unique : p.every;
        if (nodes == expected) return true;
        state.SkipWithError(
            ("counted " + std::to_string(nodes) + ", published " + std::to_string(expected))
                .c_str());
        return false;
    }
    return true;
}

void runPerft(benchmark::State& state, int size, const char* rules, PerftCounting counting) {
    const RuleSet r = *BoardText::ParseRules(rules);
    CheckersLogic logic(size, r);
    const int depth = static_cast<int>(state.range(0));
    std::uint64_t nodes = 0;
    for (auto _ : state) {
        const std::uint64_t count = Perft(logic, Role::Black, depth, counting);
        if (!CountIsPublished(state, size, depth, counting, count)) return;
        nodes += count;
    }
    state.counters["nodes"] = static_cast<double>(nodes) / static_cast<double>(state.iterations());
    state.counters["nodes/s"] =
        benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
}

// The four ways in turn, each timed on its own.
void runModes(benchmark::State& state, int size, const char* rules) {
    const RuleSet r = *BoardText::ParseRules(rules);
    CheckersLogic logic(size, r);
    const int depth = static_cast<int>(state.range(0));
    std::array<double, kModes.size()> seconds{};
    std::array<std::uint64_t, kModes.size()> nodes{};
    // The mode that starts, moved on every iteration and from one repetition to the next.
    static std::size_t first = 0;
    for (auto _ : state) {
        for (std::size_t k = 0; k < kModes.size(); ++k) {
            const std::size_t m = (first + k) % kModes.size();
            const auto start = std::chrono::steady_clock::now();
            const std::uint64_t count = Perft(logic, Role::Black, depth, kModes[m].counting);
            seconds[m] +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (!CountIsPublished(state, size, depth, kModes[m].counting, count)) return;
            nodes[m] += count;
        }
        first = (first + 1) % kModes.size();
    }
    for (std::size_t m = 0; m < kModes.size(); ++m)
        state.counters[std::string(kModes[m].name) + "/s"] =
            static_cast<double>(nodes[m]) / seconds[m];
    state.counters["bulk_speedup"] = seconds[0] / seconds[1];
    state.counters["unique_slowdown"] = seconds[2] / seconds[0];
    state.counters["bulk_unique_speedup"] = seconds[2] / seconds[3];
}

void BM_Perft8x8English(benchmark::State& state, PerftCounting counting) {
    runPerft(state, 8, kEnglish, counting);
}
void BM_Perft10x10International(benchmark::State& state, PerftCounting counting) {
    runPerft(state, 10, kInternational, counting);
}
void BM_PerftModes8x8English(benchmark::State& state) {
    runModes(state, 8, kEnglish);
}
void BM_PerftModes10x10International(benchmark::State& state) {
    runModes(state, 10, kInternational);
}

}  // namespace

BENCHMARK_CAPTURE(BM_Perft8x8English, leaves, kModes[0].counting)
    ->Arg(9)
    ->Arg(11)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Perft8x8English, bulk, kModes[1].counting)
    ->Arg(11)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Perft8x8English, unique, kModes[2].counting)
    ->Arg(11)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Perft8x8English, bulk_unique, kModes[3].counting)
    ->Arg(11)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Perft10x10International, leaves, kModes[0].counting)
    ->Arg(7)
    ->Arg(9)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Perft10x10International, bulk, kModes[1].counting)
    ->Arg(9)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Perft10x10International, unique, kModes[2].counting)
    ->Arg(9)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Perft10x10International, bulk_unique, kModes[3].counting)
    ->Arg(9)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PerftModes8x8English)->Arg(11)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PerftModes10x10International)->Arg(9)->Unit(benchmark::kMillisecond);
