#include "ai/MinimaxAgents.h"

#include <cstdint>
#include <ctime>
#include <random>
#include <vector>

#include "ai/FastSearch.h"
#include "ai/PlainSearch.h"
#include "rules/TurnGenerator.h"
#include "rules/TurnList.h"

namespace Assets::Script {

namespace {

int localSeconds() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_sec;
}

}  // namespace

std::atomic<int> MinimaxAgents::maxDepth{2};
int (*MinimaxAgents::secondsOfLocalTime)() = &localSeconds;

MinimaxAgents::MinimaxAgents(Role aiSide_, Role playerSide_, int AILevel)
    : playerSide(playerSide_), aiSide(aiSide_), aiLevel(AILevel) {
    maxDepth.store(AILevel + 1);
}

Turn MinimaxAgents::StartAiMakeMove(const CheckersLogic& logic, bool shouldCheckNoJump) const {
    // Step 1: work on a copy; the caller's position is never touched.
    Turn result;
    CheckersLogic c = logic.Clone();
    TurnGenerator generator;
    TurnList legal;
    generator.generate(c, aiSide, legal);

    // Step 2: Easy plays a random turn, seeded by the seconds of the local time.
    if (aiLevel == 0) {
        if (legal.empty()) return result;  // no turn to draw from
        std::mt19937 random(static_cast<std::uint32_t>(secondsOfLocalTime()));
        random();  // the first value is discarded
        const auto count = static_cast<std::uint64_t>(legal.size());
        std::uint64_t index = (static_cast<std::uint64_t>(random()) * count) >> 32;
        if (index > count - 1) index = count - 1;
        return legal.toTurn(static_cast<std::size_t>(index), c.Board);
    }

    // Step 3: search when a capture is available (or when told not to look for one).
    bool anyCapture = false;
    for (std::size_t i = 0; i < legal.size() && !anyCapture; ++i)
        anyCapture = legal[i].front().isJump();
    if (anyCapture || !shouldCheckNoJump) {
        // The root's turn is the first one, in legal order, of the best minimax value
        // within the depth limit: what the plain walk of alphaBeta() from the widest
        // window (-2^31, 2^31) picks. FastSearch finds the same turn with far fewer
        // positions visited.
        FastSearch search(heuristic, maxDepth.load());
        const std::size_t best = search.chooseRootTurn(c, aiSide, legal);
        if (best < legal.size()) result = legal.toTurn(best, c.Board);
        return result;
    }

    // Step 4: no capture: Medium plays at random, Hard and Expert search at Hard's depth.
    MinimaxAgents fallback(aiSide, playerSide, aiLevel == 1 ? 0 : 2);
    return fallback.StartAiMakeMove(c, aiLevel == 1);
}

float MinimaxAgents::alphaBeta(CheckersLogic& logic, Role side, int depth, float alpha, float beta,
                               Turn& resultMoveList) const {
    // The shared limit is read once per search, so an agent created on another thread
    // while this one thinks cannot move the goal posts under it.
    PlainSearch search(heuristic, maxDepth.load());
    return search.alphaBeta(logic, side, depth, 0, alpha, beta, &resultMoveList);
}

bool MinimaxAgents::canExploreFurther(const CheckersLogic& logic, Role side, int depth) {
    return logic.CheckEndGameGetWinner(side) == Role::NONE && depth != maxDepth.load();
}

}  // namespace Assets::Script
