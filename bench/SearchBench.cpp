// The Expert level's choice on the hard positions: one new agent per choice, as a game's
// board creates it, so the depth limit starts at 4 every time.
#include <benchmark/benchmark.h>

#include "HardPositions.h"
#include "ai/MinimaxAgents.h"
#include "rules/BoardText.h"

using namespace Assets::Script;

namespace {

void BM_ExpertChoice(benchmark::State& state) {
    const HardPosition& p = kHardPositions[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(std::string(p.name));
    const RuleSet rules = *BoardText::ParseRules(kHardRules);
    const CheckersLogic logic = std::move(*BoardText::ParseBoard(p.size, p.rows, rules));
    for (auto _ : state) {
        MinimaxAgents agent(Role::Black, Role::White, 3);
        benchmark::DoNotOptimize(agent.StartAiMakeMove(logic, true));
    }
}

}  // namespace

BENCHMARK(BM_ExpertChoice)
    ->DenseRange(0, static_cast<int>(kHardPositions.size()) - 1)
    ->Unit(benchmark::kMillisecond);
