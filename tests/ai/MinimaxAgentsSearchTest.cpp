// The agent's search against the reference search of ReferenceSearch.h on many seeded
// random positions: same score, same turn, same treatment of the bounds, and the position
// handed back as it came.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "AgentTesting.h"
#include "RandomPositions.h"
#include "ReferenceSearch.h"
#include "ai/MinimaxAgents.h"
#include "rules/CheckersLogic.h"
#include "rules/CheckersMove.h"
#include "rules/Role.h"
#include "rules/RuleSet.h"

namespace {

using ai_testing::AgentTest;
using ai_testing::Dice;
using ai_testing::MakeRandomPosition;
using ai_testing::PositionShape;
using ai_testing::RandomPosition;
using ai_testing::Text;
using Assets::Script::CheckersLogic;
using Assets::Script::CheckersMove;
using Assets::Script::MinimaxAgents;
using Assets::Script::Opponent;
using Assets::Script::Role;
using Assets::Script::RuleSet;
using Assets::Script::SearchDepthLimit;
using Assets::Script::Turn;

using MinimaxAgentsSearchTest = AgentTest;

bool HasCapture(const CheckersLogic& logic, Role side) {
    for (const Turn& t : logic.GetLegalMoves(side))
        if (t.front().IsJump()) return true;
    return false;
}

void ExpectSamePosition(const CheckersLogic& actual, const CheckersLogic& expected) {
    EXPECT_EQ(actual.Board, expected.Board);
    EXPECT_EQ(actual.RedPieces(), expected.RedPieces());
    EXPECT_EQ(actual.BlackPieces(), expected.BlackPieces());
    EXPECT_EQ(actual.histories, expected.histories);
}

std::vector<RandomPosition> PlayedPositions(Dice& dice, int count, int size) {
    std::vector<RandomPosition> out;
    for (int i = 0; i < count; ++i) out.push_back(ai_testing::MakePlayedPosition(dice, size));
    return out;
}

struct Window {
    float alpha;
    float beta;
};

// alphaBeta itself, at limits 1 to 4, from depth 0 or 1, with the root bounds and with
// narrow or even empty windows: score, chosen turn and the restored position must match
// the reference exactly.
TEST_F(MinimaxAgentsSearchTest, AlphaBetaMatchesTheReferenceForEveryLimitAndWindow) {
    Dice dice(20240611);
    struct Batch {
        int limit;
        int positions;
        PositionShape shape;
    };
    const Batch batches[] = {
        {1, 200, {6, 1, 5, 30}}, {1, 200, {8, 1, 6, 30}}, {1, 120, {10, 1, 6, 30}},
        {2, 200, {6, 1, 4, 30}}, {2, 200, {8, 1, 5, 30}}, {2, 120, {10, 1, 5, 30}},
        {3, 150, {6, 1, 4, 30}}, {3, 150, {8, 1, 4, 25}}, {3, 80, {10, 1, 4, 25}},
        {4, 80, {6, 1, 3, 25}},  {4, 80, {8, 1, 3, 20}},  {4, 40, {10, 1, 3, 15}},
    };
    int narrowWindowChoices = 0;
    int emptyResults = 0;
    for (const Batch& b : batches) {
        for (int i = 0; i < b.positions; ++i) {
            const RandomPosition p = MakeRandomPosition(dice, b.shape);
            SCOPED_TRACE(p.Describe() + ", limit " + std::to_string(b.limit));
            const ai_reference::Choice full = ai_reference::Choose(p.logic, p.side, b.limit);

            // The root bounds; windows around, below and above the true score; equal
            // bounds (which must not cut by themselves) at and beside it; and windows
            // outside every score.
            const float s = full.score;
            const Window windows[] = {{ai_reference::kRootAlpha, ai_reference::kRootBeta},
                                      {s - 1.0f, s + 1.0f},
                                      {s - 500.0f, s},
                                      {s, s + 500.0f},
                                      {s, s},
                                      {s - 1.0f, s - 1.0f},
                                      {s + 1.0f, s + 1.0f},
                                      {s - 1000.0f, s - 1000.0f},
                                      {s + 1000.0f, s + 1000.0f},
                                      {200000.0f, 300000.0f},
                                      {-300000.0f, -200000.0f}};
            const int startDepth = dice.Below(4) == 0 ? 1 : 0;
            for (const Window& w : windows) {
                MinimaxAgents agent(p.side, Opponent(p.side), 3);
                SearchDepthLimit::shared()->store(b.limit);
                // A step already in the list stays in front of whatever is appended.
                const CheckersMove marker(9, 9, 9, 9);
                Turn got{marker};
                Turn want{marker};
                CheckersLogic mine = p.logic.Clone();
                CheckersLogic theirs = p.logic.Clone();
                const float gotScore =
                    agent.alphaBeta(mine, p.side, startDepth, w.alpha, w.beta, got);
                const float wantScore = ai_reference::AlphaBeta{b.limit}(theirs, p.side, startDepth,
                                                                         w.alpha, w.beta, want);
                ASSERT_EQ(gotScore, wantScore)
                    << "window " << w.alpha << " " << w.beta << " from depth " << startDepth;
                ASSERT_EQ(Text(got), Text(want))
                    << "window " << w.alpha << " " << w.beta << " from depth " << startDepth;
                ExpectSamePosition(mine, p.logic);
                if (startDepth == 0 && w.alpha != ai_reference::kRootAlpha && want.size() > 1)
                    ++narrowWindowChoices;
                if (want.size() == 1) ++emptyResults;
            }
        }
    }
    // The narrow windows really did both: choose some turns and reject every turn.
    EXPECT_GT(narrowWindowChoices, 500);
    EXPECT_GT(emptyResults, 500);
}

// Among the best-scoring turns the first in GetLegalMoves order is chosen; checked against
// plain minimax values of every root turn (no cuts at all), on positions with ties.
TEST_F(MinimaxAgentsSearchTest, ChoosesTheFirstListedOfTheBestScoringTurns) {
    Dice dice(777);
    std::vector<RandomPosition> positions;
    for (int size : {6, 8, 10}) {
        for (int i = 0; i < 80; ++i)
            positions.push_back(MakeRandomPosition(dice, {size, 1, 4, 30}));
        for (RandomPosition& p : PlayedPositions(dice, 20, size)) positions.push_back(std::move(p));
    }
    int ties = 0;
    for (const RandomPosition& p : positions) {
        for (int limit = 1; limit <= (p.size == 10 ? 2 : 3); ++limit) {
            SCOPED_TRACE(p.Describe() + ", limit " + std::to_string(limit));
            const std::vector<float> values = ai_reference::RootValues(p.logic, p.side, limit);
            const std::vector<Turn> legal = p.logic.GetLegalMoves(p.side);
            ASSERT_EQ(values.size(), legal.size());
            const auto best = p.side == Role::Black
                                  ? std::max_element(values.begin(), values.end())
                                  : std::min_element(values.begin(), values.end());
            if (std::count(values.begin(), values.end(), *best) > 1) ++ties;

            MinimaxAgents agent(p.side, Opponent(p.side), 3);
            SearchDepthLimit::shared()->store(limit);
            CheckersLogic copy = p.logic.Clone();
            Turn chosen;
            const float score = agent.alphaBeta(copy, p.side, 0, ai_reference::kRootAlpha,
                                                ai_reference::kRootBeta, chosen);
            EXPECT_EQ(score, *best);
            EXPECT_EQ(Text(chosen), Text(legal[static_cast<std::size_t>(best - values.begin())]));
        }
    }
    EXPECT_GT(ties, 150);
}

// StartAiMakeMove's turn, whatever the shared limit (1 to 4) and level, when it searches
// (shouldCheckNoJump = false): the reference's turn at that limit. Random positions of
// every size and rule set, and positions from random games with many pieces.
TEST_F(MinimaxAgentsSearchTest, StartAiMakeMoveMatchesTheReferenceAtEverySharedLimit) {
    Dice dice(31337);
    std::vector<std::pair<RandomPosition, int>> cases;  // position, limit
    for (int limit = 1; limit <= 4; ++limit) {
        const int count = limit == 4 ? 250 : 500;
        for (int i = 0; i < count; ++i) {
            const int size = 6 + 2 * dice.Below(3);
            const PositionShape shape = limit == 4 ? PositionShape{size, 1, 3, size == 10 ? 15 : 25}
                                                   : PositionShape{size, 1, 5, 30};
            cases.emplace_back(MakeRandomPosition(dice, shape), limit);
        }
    }
    for (int size : {6, 8, 10}) {
        for (RandomPosition& p : PlayedPositions(dice, 60, size)) {
            const int limit = 1 + dice.Below(size == 10 ? 2 : 3);
            cases.emplace_back(std::move(p), limit);
        }
    }
    for (const auto& [p, limit] : cases) {
        SCOPED_TRACE(p.Describe() + ", limit " + std::to_string(limit));
        const ai_reference::Choice want = ai_reference::Choose(p.logic, p.side, limit);
        MinimaxAgents agent(p.side, Opponent(p.side), 1 + dice.Below(3));
        SearchDepthLimit::shared()->store(limit);
        ASSERT_EQ(Text(agent.StartAiMakeMove(p.logic, false)), Text(want.turn));
        ASSERT_EQ(SearchDepthLimit::shared()->load(), limit);
    }
}

// StartAiMakeMove at Hard and Expert over a run of games of ten positions each, with one
// agent per side and game: Hard always looks three turns ahead; Expert four while it has
// captures, three from the game's first turn without one on.
TEST_F(MinimaxAgentsSearchTest, HardAndExpertTurnsMatchTheReferenceAtTheirDepths) {
    Dice dice(4242);
    for (int level : {2, 3}) {
        std::optional<MinimaxAgents> black;
        std::optional<MinimaxAgents> white;
        int limit = 0;
        int searchedAt[5] = {0, 0, 0, 0, 0};
        int quietTurns = 0;
        for (int i = 0; i < 600; ++i) {
            if (i % 10 == 0) {
                black.emplace(Role::Black, Role::White, level);
                white.emplace(Role::White, Role::Black, level);
                limit = level + 1;
            }
            const int size = 6 + 2 * dice.Below(3);
            const PositionShape shape{size, 1, limit == 4 ? 3 : 4, size == 10 ? 15 : 25};
            // Each game opens with a few capture turns, so Expert's four-turn search is
            // exercised, before positions of any kind follow.
            RandomPosition p = MakeRandomPosition(dice, shape);
            while (i % 10 < 4 && !HasCapture(p.logic, p.side)) p = MakeRandomPosition(dice, shape);
            SCOPED_TRACE(p.Describe() + ", level " + std::to_string(level) + ", position " +
                         std::to_string(i));
            MinimaxAgents& agent = p.side == Role::Black ? *black : *white;
            const bool capture = HasCapture(p.logic, p.side);
            const int depth = capture ? limit : 3;
            const ai_reference::Choice want = ai_reference::Choose(p.logic, p.side, depth);
            const Turn got = agent.StartAiMakeMove(p.logic, true);
            ASSERT_EQ(Text(got), Text(want.turn));
            ++searchedAt[depth];
            if (!capture) {
                limit = 3;
                ++quietTurns;
            }
            ASSERT_EQ(SearchDepthLimit::shared()->load(), limit);
        }
        EXPECT_GT(quietTurns, 100);
        EXPECT_GT(searchedAt[3], 200);
        if (level == 3) {
            EXPECT_GT(searchedAt[4], 200);
        }
    }
}

}  // namespace
