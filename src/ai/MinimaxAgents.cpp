#include "ai/MinimaxAgents.h"

#include <cstdint>
#include <ctime>
#include <random>
#include <vector>

#include "rules/TurnGenerator.h"
#include "rules/TurnList.h"
#include "rules/TurnPlayer.h"

namespace Assets::Script {

namespace {

int localSeconds() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_sec;
}

// The root's bounds, -2^31 and 2^31 as floats: outside every score.
constexpr float kRootAlpha = -2147483648.0f;
constexpr float kRootBeta = 2147483648.0f;

// One search: the depth limit read once at its start, and a turn list per ply reused for
// every position at that ply, so the search allocates only while the lists grow.
class Search {
public:
    Search(const HeuristicCalculation& heuristic, int limit)
        : heuristic_(heuristic), limit_(limit) {}

    // `depth` counts the turns played below the root; `ply` indexes this search's lists.
    float alphaBeta(CheckersLogic& logic, Role side, int depth, int ply, float alpha, float beta,
                    Turn* result) {
        // Step 1: a leaf when the limit is reached or the game is over for the side to move.
        if (depth >= limit_ || logic.redCount <= 0 || logic.blackCount <= 0)
            return heuristic_.evaluateBoard(logic, side);
        if (lists_.size() <= static_cast<std::size_t>(ply)) lists_.resize(ply + 1);
        TurnList& legal = lists_[static_cast<std::size_t>(ply)];
        generator_.generate(logic, side, legal);
        if (legal.empty()) return heuristic_.evaluateBoard(logic, side);

        // Step 2: every turn in order; strict comparisons keep the first of equal turns.
        std::size_t best = legal.size();
        TurnUndo undo;
        if (side == Role::Black) {
            for (std::size_t i = 0; i < legal.size(); ++i) {
                PlayTurn(logic, legal[i], undo);
                const float v = alphaBeta(logic, Role::White, depth + 1, ply + 1, alpha, beta,
                                          nullptr);
                UndoTurn(logic, undo);
                if (v > alpha) {
                    alpha = v;
                    best = i;
                }
                if (alpha > beta) break;
            }
        } else {
            for (std::size_t i = 0; i < legal.size(); ++i) {
                PlayTurn(logic, legal[i], undo);
                const float v = alphaBeta(logic, Role::Black, depth + 1, ply + 1, alpha, beta,
                                          nullptr);
                UndoTurn(logic, undo);
                if (v < beta) {
                    beta = v;
                    best = i;
                }
                if (beta < alpha) break;
            }
        }
        // Step 3: the root hands its choice back.
        if (depth == 0 && result != nullptr && best < legal.size()) {
            for (const Step& s : legal[best]) result->push_back(s.toMove());
        }
        return side == Role::Black ? alpha : beta;
    }

private:
    const HeuristicCalculation& heuristic_;
    int limit_;
    TurnGenerator generator_;
    std::vector<TurnList> lists_;
};

}  // namespace

std::atomic<int> MinimaxAgents::maxDepth{2};
int (*MinimaxAgents::secondsOfLocalTime)() = &localSeconds;

MinimaxAgents::MinimaxAgents(Role aiSide_, Role playerSide_, int AILevel)
    : playerSide(playerSide_), aiSide(aiSide_), aiLevel(AILevel) {
    maxDepth.store(AILevel + 1);
}

Turn MinimaxAgents::StartAiMakeMove(const CheckersLogic& logic, bool shouldCheckNoJump) {
    // Step 1: work on a copy; the caller's position is never touched.
    Turn result;
    CheckersLogic c = logic.Clone();
    TurnGenerator generator;
    TurnList legal;
    generator.generate(c, aiSide, legal);
    if (legal.empty()) return result;

    // Step 2: Easy plays a random turn, seeded by the seconds of the local time.
    if (aiLevel == 0) {
        std::mt19937 random(static_cast<std::uint32_t>(secondsOfLocalTime()));
        random();  // the first value is discarded
        const auto count = static_cast<std::uint64_t>(legal.size());
        std::uint64_t index = (static_cast<std::uint64_t>(random()) * count) >> 32;
        if (index > count - 1) index = count - 1;
        return legal.toTurn(static_cast<std::size_t>(index));
    }

    // Step 3: search when a capture is available (or when told not to look for one).
    bool anyCapture = false;
    for (std::size_t i = 0; i < legal.size() && !anyCapture; ++i)
        anyCapture = legal[i].front().isJump();
    if (anyCapture || !shouldCheckNoJump) {
        alphaBeta(c, aiSide, 0, kRootAlpha, kRootBeta, result);
        return result;
    }

    // Step 4: no capture: Medium plays at random, Hard and Expert search at Hard's depth.
    MinimaxAgents fallback(aiSide, playerSide, aiLevel == 1 ? 0 : 2);
    return fallback.StartAiMakeMove(c, aiLevel == 1);
}

float MinimaxAgents::alphaBeta(CheckersLogic& logic, Role side, int depth, float alpha,
                               float beta, Turn& resultMoveList) {
    // The shared limit is read once per search, so an agent created on another thread
    // while this one thinks cannot move the goal posts under it.
    Search search(heuristic, maxDepth.load());
    return search.alphaBeta(logic, side, depth, 0, alpha, beta, &resultMoveList);
}

bool MinimaxAgents::canExploreFurther(const CheckersLogic& logic, Role side, int depth) {
    return logic.CheckEndGameGetWinner(side) == Role::NONE && depth != maxDepth.load();
}

}  // namespace Assets::Script
