// The computer thinks on a worker thread while the main thread may set up new games:
// several searches at once, each on its own copy of a position, with agent construction
// writing the shared depth limit all the while. Run under ThreadSanitizer by CI.

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <string>
#include <thread>
#include <vector>

#include "AgentTesting.h"
#include "RandomPositions.h"
#include "ai/MinimaxAgents.h"
#include "rules/CheckersLogic.h"
#include "rules/CheckersMove.h"
#include "rules/Role.h"

namespace {

using ai_testing::AgentTest;
using ai_testing::Dice;
using ai_testing::IsLegal;
using ai_testing::MakeRandomPosition;
using ai_testing::RandomPosition;
using Assets::Script::CheckersLogic;
using Assets::Script::MinimaxAgents;
using Assets::Script::Opponent;
using Assets::Script::Role;
using Assets::Script::SearchDepthLimit;
using Assets::Script::Turn;

using ThreadsMinimaxAgentsTest = AgentTest;

struct Outcome {
    std::string position;
    int level = 0;
    Turn turn;
    bool legal = false;
    bool unchanged = false;
};

TEST_F(ThreadsMinimaxAgentsTest, WorkersSearchWhileTheMainThreadCreatesAgents) {
    FixSeconds(41);  // set before any worker starts; only read from then on
    constexpr int kWorkers = 4;
    constexpr int kPositionsPerWorker = 40;
    constexpr std::size_t kRounds = 3;
    std::vector<std::vector<RandomPosition>> work(kWorkers);
    Dice dice(99);
    for (int w = 0; w < kWorkers; ++w) {
        for (int i = 0; i < kPositionsPerWorker; ++i) {
            const int size = 6 + 2 * dice.Below(3);
            work[static_cast<std::size_t>(w)].push_back(
                i % 2 == 0 ? ai_testing::MakePlayedPosition(dice, size)
                           : MakeRandomPosition(dice, {size, 2, 4, 25}));
        }
    }
    // Two workers also think about the same game, each on its own copy.
    const RandomPosition& shared = work[1].front();
    work[2].front() =
        RandomPosition{shared.size, shared.rows, shared.rules, shared.side, shared.logic.Clone()};

    std::vector<std::vector<Outcome>> outcomes(kWorkers);
    std::atomic<int> running{kWorkers};
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w) {
        workers.emplace_back([w, &work, &outcomes, &running] {
            const auto& mine = work[static_cast<std::size_t>(w)];
            for (std::size_t k = 0; k < kRounds * mine.size(); ++k) {
                const std::size_t i = k % mine.size();
                const RandomPosition& p = mine[i];
                const int level = static_cast<int>((k + static_cast<std::size_t>(w)) % 4);
                MinimaxAgents agent(p.side, Opponent(p.side), level);
                CheckersLogic game = p.logic.Clone();
                Outcome o;
                o.position = p.Describe();
                o.level = level;
                o.turn = agent.StartAiMakeMove(game, k % 3 != 0);
                o.legal = IsLegal(p.logic, p.side, o.turn);
                o.unchanged = game.Board == p.logic.Board &&
                              game.RedPieces() == p.logic.RedPieces() &&
                              game.BlackPieces() == p.logic.BlackPieces();
                outcomes[static_cast<std::size_t>(w)].push_back(std::move(o));
            }
            running.fetch_sub(1);
        });
    }
    // The main thread keeps starting games meanwhile.
    int created = 0;
    do {
        const MinimaxAgents agent(Role::Black, Role::White, created % 4);
        ++created;
        std::this_thread::yield();
    } while (running.load() > 0);
    for (std::thread& t : workers) t.join();

    for (const auto& list : outcomes) {
        ASSERT_EQ(list.size(), kRounds * kPositionsPerWorker);
        for (const Outcome& o : list) {
            EXPECT_TRUE(o.legal) << o.position << ", level " << o.level << ": "
                                 << ai_testing::Text(o.turn);
            EXPECT_TRUE(o.unchanged) << o.position << ", level " << o.level;
        }
    }
    const int limit = SearchDepthLimit::shared()->load();
    EXPECT_GE(limit, 1);
    EXPECT_LE(limit, 4);
}

}  // namespace
