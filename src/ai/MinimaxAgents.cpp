#include "ai/MinimaxAgents.h"

#include <cstdint>
#include <ctime>
#include <random>
#include <utility>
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

int (*MinimaxAgents::secondsOfLocalTime)() = &localSeconds;

MinimaxAgents::MinimaxAgents(Role aiSide_, Role playerSide_, int AILevel)
    : MinimaxAgents(aiSide_, playerSide_, AILevel, SearchDepthLimit::shared()) {}

MinimaxAgents::MinimaxAgents(Role aiSide_, Role playerSide_, int AILevel,
                             std::shared_ptr<SearchDepthLimit> limit)
    : playerSide(playerSide_), aiSide(aiSide_), maxDepth(std::move(limit)), aiLevel(AILevel) {
    if (AILevel != kMasterLevel) maxDepth->store(AILevel + 1);
}

AnalysisLimits MinimaxAgents::MasterLimits(bool reproducible) {
    AnalysisLimits limits;
    limits.timeMs = reproducible ? 0 : kMasterThinkMs;
    limits.maxNodes = reproducible ? kMasterReproducibleNodes : 0;
    return limits;
}

Turn MinimaxAgents::StartAiMakeMove(const CheckersLogic& logic, bool shouldCheckNoJump) const {
    // The agent works on a copy; the caller's position is never touched.
    CheckersLogic c = logic.Clone();
    TurnGenerator generator;
    TurnList legal;
    generator.generate(c, aiSide, legal);

    if (aiLevel == 0) return randomTurn(c, legal);
    if (aiLevel == kMasterLevel) return masterTurn(c, legal);

    // The other levels search whenever a capture is available (or when told not to look
    // for one), as deep as the shared limit says now.
    bool anyCapture = false;
    for (std::size_t i = 0; i < legal.size() && !anyCapture; ++i)
        anyCapture = legal[i].front().isJump();
    if (anyCapture || !shouldCheckNoJump) return searchedTurn(c, legal, maxDepth->load());

    // Without a capture Medium plays as Easy and Hard and Expert search as Hard, and the
    // shared limit becomes that level's: 1 after Medium's turn, 3 after the others'. So
    // Medium's and Expert's later capture turns look no further than that.
    if (aiLevel == 1) {
        maxDepth->store(1);
        return randomTurn(c, legal);
    }
    maxDepth->store(3);
    return searchedTurn(c, legal, 3);
}

Turn MinimaxAgents::randomTurn(const CheckersLogic& logic, const TurnList& legal) {
    // Seeded by the seconds of the local time; the first value is discarded.
    if (legal.empty()) return {};
    std::mt19937 random(static_cast<std::uint32_t>(secondsOfLocalTime()));
    random();
    const auto count = static_cast<std::uint64_t>(legal.size());
    std::uint64_t index = (static_cast<std::uint64_t>(random()) * count) >> 32;
    if (index > count - 1) index = count - 1;
    return legal.toTurn(static_cast<std::size_t>(index), logic.Board);
}

Turn MinimaxAgents::masterTurn(const CheckersLogic& logic, const TurnList& legal) const {
    // A single turn needs no thought; otherwise the engine's best.
    if (legal.size() == 1) return legal.toTurn(0, logic.Board);
    if (legal.empty()) return {};
    AnalysisEngine engine(kMasterTableBits);
    const AnalysisResult result = engine.analyse(logic, aiSide, masterLimits);
    if (result.turns.empty()) return {};
    return result.turns.front().turn;
}

Turn MinimaxAgents::searchedTurn(CheckersLogic& logic, const TurnList& legal, int limit) const {
    // The root's turn is the first one, in legal order, of the best minimax value within
    // the depth limit: what the plain walk of alphaBeta() from the widest window
    // (-2^31, 2^31) picks. FastSearch finds the same turn with far fewer positions visited.
    FastSearch search(heuristic, limit);
    const std::size_t best = search.chooseRootTurn(logic, aiSide, legal);
    if (best < legal.size()) return legal.toTurn(best, logic.Board);
    return {};
}

float MinimaxAgents::alphaBeta(CheckersLogic& logic, Role side, int depth, float alpha, float beta,
                               Turn& resultMoveList) const {
    // The shared limit is read once per search, so an agent created on another thread
    // while this one thinks cannot move the goal posts under it.
    PlainSearch search(heuristic, maxDepth->load());
    return search.alphaBeta(logic, side, depth, 0, alpha, beta, &resultMoveList);
}

bool MinimaxAgents::canExploreFurther(const CheckersLogic& logic, Role side, int depth) {
    return logic.CheckEndGameGetWinner(side) == Role::NONE &&
           depth != SearchDepthLimit::shared()->load();
}

}  // namespace Assets::Script
