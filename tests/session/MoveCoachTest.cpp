#include <algorithm>
#include <chrono>
#include <thread>

#include "SessionFixture.h"
#include "ai/AnalysisEngine.h"
#include "board/Hint.h"
#include "rules/BoardText.h"
#include "session/MoveCoach.h"

namespace {

using Assets::Script::AnalysisEngine;
using Assets::Script::AnalysisLimits;
using Assets::Script::Role;
using Assets::Script::Turn;

class MoveCoachTest : public SessionFixture {
public:
    MoveCoach& addCoach(const AnalysisLimits& limits) {
        MoveCoach* coach = scene.manager->object().addComponent<MoveCoach>();
        coach->manager = scene.manager;
        coach->limits = limits;
        return *coach;
    }

    static AnalysisLimits fixedDepth(int depth) {
        AnalysisLimits limits;
        limits.timeMs = 0;
        limits.maxDepth = depth;
        return limits;
    }

    // Steps frames until the coach has its answer, sleeping between frames on the wall
    // clock while the worker thinks (so a broken worker cannot hang the run).
    bool untilAnswered(MoveCoach& coach, double maxSeconds = 60) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
        while (coach.Thinking() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            backend->step();
        }
        return !coach.Thinking();
    }

    // The engine's own choice for the board's position at the coach's settings.
    Turn engineChoice(Role side, const AnalysisLimits& limits) {
        AnalysisEngine engine(MoveCoach::kTableBits);
        return engine.analyse(*board().logic, side, limits).turns.front().turn;
    }

    bool shown(const Assets::Script::Position& square) {
        Hint* h = board().hintAt(square.x, square.y);
        return h != nullptr && h->object().activeSelf();
    }

    bool isLegal(const Turn& turn) {
        const auto& legal = board().legalsMoves();
        return std::find(legal.begin(), legal.end(), turn) != legal.end();
    }
};

TEST_F(MoveCoachTest, MarksTheEnginesTurnForThePersonAgainstTheComputer) {
    enter("HARD");
    ASSERT_TRUE(untilPersonToMove());
    // One turn each first, so the position is not the opening's.
    playFirstLegalTurn();
    ASSERT_TRUE(untilPersonToMove());

    const AnalysisLimits limits = fixedDepth(5);
    MoveCoach& coach = addCoach(limits);
    ASSERT_TRUE(coach.Ask());
    EXPECT_TRUE(coach.Thinking());
    EXPECT_FALSE(coach.Ask()) << "one question at a time";
    ASSERT_TRUE(untilAnswered(coach));

    const Turn recommended = coach.Recommended();
    ASSERT_FALSE(recommended.empty());
    EXPECT_TRUE(isLegal(recommended)) << Assets::Script::BoardText::FormatTurn(recommended);
    EXPECT_EQ(recommended, engineChoice(Role::Black, limits));
    // The path markers: where the piece starts, every landing square.
    EXPECT_TRUE(shown(recommended.front().from));
    std::vector<Assets::Script::Position> path{recommended.front().from};
    for (const auto& step : recommended) {
        EXPECT_TRUE(shown(step.to));
        path.push_back(step.to);
        if (step.IsJump())
            for (const auto& cell : board().GetCellBetweenMove(step)) path.push_back(cell);
    }
    // ... and nothing else: the can-move markers of the turn's start are gone.
    int others = 0;
    const int n = board().boardSize;
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y)
            if (shown({x, y}) &&
                std::find(path.begin(), path.end(), Assets::Script::Position{x, y}) == path.end())
                ++others;
    EXPECT_EQ(others, 0);
    // The board still takes the person's press as before.
    EXPECT_TRUE(board().InputOpen());
    EXPECT_EQ(board().CurrentTurn(), Role::Black);
}

TEST_F(MoveCoachTest, CoachesEitherPlayerAndNeverTheComputer) {
    // Two players: the White side opens, and the coach answers for it.
    enter("TWOPLAYER");
    ASSERT_EQ(board().CurrentTurn(), Role::White);
    const AnalysisLimits limits = fixedDepth(4);
    MoveCoach& coach = addCoach(limits);
    ASSERT_TRUE(coach.Ask());
    ASSERT_TRUE(untilAnswered(coach));
    EXPECT_TRUE(isLegal(coach.Recommended()));
    EXPECT_EQ(coach.Recommended(), engineChoice(Role::White, limits));
}

TEST_F(MoveCoachTest, StaysSilentOnTheComputersTurn) {
    prefs().setInt(PrefsKeys::playAsDrop, 1);
    enter("EASY");
    ASSERT_EQ(board().CurrentTurn(), Role::White) << "the computer opens";
    MoveCoach& coach = addCoach(fixedDepth(3));
    EXPECT_FALSE(coach.Ask());
    EXPECT_FALSE(coach.Thinking());
}

// The search runs beside the frames: frames go on while it thinks, and an answer about a
// position that is gone is not shown.
TEST_F(MoveCoachTest, FramesGoOnWhileItThinksAndAStaleAnswerIsDropped) {
    enter("EASY");
    ASSERT_TRUE(untilPersonToMove());
    AnalysisLimits limits;
    limits.timeMs = 400;
    MoveCoach& coach = addCoach(limits);
    ASSERT_TRUE(coach.Ask());
    // The person plays before the coach has answered: the frames that animate the turn run
    // while the worker is still thinking.
    playFirstLegalTurn();
    EXPECT_NE(board().moveRed(), 0);
    ASSERT_TRUE(untilAnswered(coach));
    EXPECT_TRUE(coach.Recommended().empty()) << "the position it was asked about is gone";
}

}  // namespace
