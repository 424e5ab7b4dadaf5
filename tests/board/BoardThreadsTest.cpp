#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "BoardFixture.h"

using Assets::Script::Role;
using Assets::Script::RuleSet;

namespace {

// Tests that run the computer's worker thread; named so the ThreadSanitizer pass picks
// them up.
class ThreadsBoardTest : public BoardFixture {
protected:
    // A game against the computer in which the computer opens.
    CheckerBoard& computerOpens(GameModeType level, int size = 8) {
        CheckerBoard& board = makeBoard(size);
        board.Set(level, RuleSet{}, Role::White, nullptr, 0, 0);
        board.GenerateBoard();
        return board;
    }

    // Steps frames until the board hands its turn to a worker (for at most `seconds`).
    // Stopping right there matters: any later frame may already pick a quick answer up.
    bool untilWorkerStarts(CheckerBoard& board, double seconds = 0.5) {
        return backend->runUntil([&board] { return board.aiHandOff() != nullptr; }, seconds);
    }
};

TEST_F(ThreadsBoardTest, TheComputerWaitsThenItsAnswerIsPlayedAndTheTurnPassesBack) {
    const double start = world().clock().time();
    CheckerBoard& board = computerOpens(GameModeType::EASY);
    EXPECT_EQ(events, (std::vector<std::string>{"score(12,12)", "moves(0,0)", "turn(0,1)"}));
    backend->run(0.25);
    EXPECT_EQ(board.aiHandOff(), nullptr) << "no worker before 0.3 s";
    ASSERT_TRUE(untilWorkerStarts(board));
    EXPECT_GE(world().clock().time() - start, 0.3 - 1e-4);
    const std::shared_ptr<AiHandOff> block = board.aiHandOff();
    ASSERT_TRUE(waitForWorker(*block));
    // The worker searched its own copy: the board's position is untouched until pick-up.
    EXPECT_TRUE(board.logic->histories.empty());
    EXPECT_EQ(board.CurrentTurn(), Role::White);

    events.clear();
    backend->step();
    EXPECT_EQ(board.aiHandOff(), nullptr);
    EXPECT_FALSE(block->isDone()) << "the flag is cleared when the answer is picked up";
    EXPECT_EQ(board.logic->histories.size(), 1u);
    EXPECT_TRUE(board.IsAnimating());
    EXPECT_TRUE(events.empty()) << "the turn passes when the slide has ended";
    ASSERT_TRUE(untilTurnShown(board));
    EXPECT_EQ(board.moveBlack(), 1);
    EXPECT_EQ(board.moveRed(), 0);
    EXPECT_EQ(board.CurrentTurn(), Role::Black);
    EXPECT_EQ(events, (std::vector<std::string>{"score(12,12)", "moves(0,1)", "turn(1,0)",
                                                "snapshot(0,1)"}));
    EXPECT_TRUE(board.CanUndo());
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(board.getPiece(x, y) != nullptr, board.logic->PieceAt(x, y) != Role::NONE)
                << x << "," << y;
}

TEST_F(ThreadsBoardTest, APausedBoardPlaysAReadyAnswerOnlyInTheFirstFrameAfterResuming) {
    CheckerBoard& board = computerOpens(GameModeType::MEDIUM);
    ASSERT_TRUE(untilWorkerStarts(board));
    board.pauseGame();
    ASSERT_TRUE(waitForWorker(*board.aiHandOff()));
    backend->stepFrames(30);
    EXPECT_EQ(board.CurrentTurn(), Role::White);
    EXPECT_EQ(board.moveBlack(), 0);
    EXPECT_TRUE(board.aiHandOff()->isDone());

    board.unpauseGame();
    backend->step();
    EXPECT_TRUE(board.IsAnimating());
    EXPECT_EQ(board.logic->histories.size(), 1u);
    ASSERT_TRUE(untilTurnShown(board));
    EXPECT_EQ(board.CurrentTurn(), Role::Black);
    EXPECT_EQ(board.moveBlack(), 1);
}

TEST_F(ThreadsBoardTest, AWaitCutShortByHidingTheBoardCompletesOnceItIsShownAgain) {
    CheckerBoard& board = computerOpens(GameModeType::EASY);
    backend->run(0.1);
    boardObject->setActive(false);
    backend->run(1.0);
    EXPECT_EQ(board.aiHandOff(), nullptr) << "a hidden board starts no worker";
    boardObject->setActive(true);
    const double shown = world().clock().time();
    backend->run(0.1);
    EXPECT_EQ(board.aiHandOff(), nullptr) << "the rest of the wait still runs";
    ASSERT_TRUE(untilWorkerStarts(board));
    // 0.1 s had passed before the board was hidden: 0.2 s were left, to within a frame.
    EXPECT_NEAR(world().clock().time() - shown, 0.2, 1.0 / 60 + 1e-4);
    ASSERT_TRUE(waitForWorker(*board.aiHandOff()));
    backend->step();
    ASSERT_TRUE(untilTurnShown(board));
    EXPECT_EQ(board.CurrentTurn(), Role::Black);
    EXPECT_EQ(board.moveBlack(), 1);
}

// A scripted run on a reproducible clock plays the same frames whatever the machine's speed:
// the frame that looks for the answer waits for it. A normal clock never waits.
TEST_F(ThreadsBoardTest, OnAReproducibleClockTheFirstFrameAfterTheWaitPlaysTheAnswer) {
    for (const bool reproducible : {false, true}) {
        SCOPED_TRACE(reproducible ? "reproducible" : "normal");
        world().clock().setReproducible(reproducible);
        CheckerBoard& board = computerOpens(GameModeType::EASY);
        // The worker holds its answer back until the frame waits for it, or until the
        // test lets it go after the frame: whatever either thread's speed, the answer can
        // only be there during the frame if the frame waited for it.
        auto letGo = std::make_shared<std::atomic<bool>>(false);
        board.AiThreadStart = [letGo](std::shared_ptr<AiHandOff> b) {
            while (!letGo->load(std::memory_order_acquire) &&
                   !b->FrameWaiting.load(std::memory_order_acquire))
                std::this_thread::yield();
            b->calculateNextMoveAi();
        };
        ASSERT_TRUE(untilWorkerStarts(board));
        const std::shared_ptr<AiHandOff> block = board.aiHandOff();
        backend->step();
        EXPECT_EQ(board.logic->histories.size(), reproducible ? 1u : 0u);
        EXPECT_EQ(block->FrameWaiting.load(), reproducible);
        letGo->store(true, std::memory_order_release);
        // The normal clock's board picks the answer up in a later frame.
        if (!reproducible) {
            ASSERT_TRUE(waitForWorker(*block));
        }
        ASSERT_TRUE(untilTurnShown(board));
        EXPECT_EQ(board.moveBlack(), 1);
        boardObject->destroy();
        backend->step();
    }
    world().clock().setReproducible(false);
}

// Master thinks on the worker like the other levels: half a second on a normal clock, while
// the frames go on; on a reproducible clock a count of positions, so its turn is the analysis
// engine's best within that count, the same on any machine.
TEST_F(ThreadsBoardTest, MasterThinksOnTheWorkerOnTheClockOrForItsCountWhenReproducible) {
    using Assets::Script::MinimaxAgents;
    for (const bool reproducible : {false, true}) {
        SCOPED_TRACE(reproducible ? "reproducible" : "normal");
        world().clock().setReproducible(reproducible);
        CheckerBoard& board = computerOpens(GameModeType::MASTER);
        EXPECT_EQ(board.AILevel, MinimaxAgents::kMasterLevel);
        const Assets::Script::CheckersLogic start = board.logic->Clone();
        auto seen = std::make_shared<Assets::Script::AnalysisLimits>();
        auto gate = std::make_shared<std::atomic<bool>>(reproducible);
        board.AiThreadStart = [seen, gate, reproducible](std::shared_ptr<AiHandOff> b) {
            *seen = b->agent.masterLimits;
            while (!gate->load(std::memory_order_acquire)) std::this_thread::yield();
            // Half a second of the clock is not what this test is about; a small count is.
            if (!reproducible) b->agent.masterLimits = {.timeMs = 0, .maxNodes = 5'000};
            b->calculateNextMoveAi();
        };
        ASSERT_TRUE(untilWorkerStarts(board));
        const std::shared_ptr<AiHandOff> block = board.aiHandOff();
        EXPECT_EQ(block->agent.aiLevel, MinimaxAgents::kMasterLevel);
        if (!reproducible) {
            // The frames go on while Master thinks, and nothing is played meanwhile.
            backend->stepFrames(20);
            EXPECT_TRUE(board.logic->histories.empty());
            EXPECT_EQ(board.CurrentTurn(), Role::White);
            gate->store(true, std::memory_order_release);
            ASSERT_TRUE(waitForWorker(*block));
            EXPECT_EQ(seen->timeMs, MinimaxAgents::kMasterThinkMs);
            EXPECT_EQ(seen->maxNodes, 0u);
        }
        backend->step();
        ASSERT_EQ(board.logic->histories.size(), 1u);
        if (reproducible) {
            EXPECT_EQ(seen->timeMs, 0);
            EXPECT_EQ(seen->maxNodes, MinimaxAgents::kMasterReproducibleNodes);
            Assets::Script::AnalysisEngine engine(MinimaxAgents::kMasterTableBits);
            const auto best = engine.analyse(start, Role::White, MinimaxAgents::MasterLimits(true));
            ASSERT_FALSE(best.turns.empty());
            EXPECT_TRUE(board.AiMoves() == best.turns.front().turn)
                << "the engine's best within the count";
        }
        ASSERT_TRUE(untilTurnShown(board));
        EXPECT_EQ(board.moveBlack(), 1);
        EXPECT_EQ(board.CurrentTurn(), Role::Black);
        boardObject->destroy();
        backend->step();
    }
    world().clock().setReproducible(false);
}

TEST_F(ThreadsBoardTest, ABoardDestroyedWhileItsSearchRunsLeavesTheSearchToFinishOnItsCopy) {
    computerOpens(GameModeType::EXPERT, 10);
    CheckerBoard* board = boardObject->component<CheckerBoard>();
    // Hold the worker at its start so the board surely goes while the search is under way.
    auto gate = std::make_shared<std::atomic<bool>>(false);
    board->AiThreadStart = [gate](std::shared_ptr<AiHandOff> b) {
        while (!gate->load(std::memory_order_acquire)) std::this_thread::yield();
        b->calculateNextMoveAi();
    };
    backend->run(0.35);
    ASSERT_NE(board->aiHandOff(), nullptr);
    const std::shared_ptr<AiHandOff> block = board->aiHandOff();
    boardObject->destroy();
    backend->step();
    EXPECT_EQ(world().findComponent<CheckerBoard>(true), nullptr);
    EXPECT_FALSE(block->isDone());
    gate->store(true, std::memory_order_release);

    // The worker still finishes and publishes into the block nobody will read.
    ASSERT_TRUE(waitForWorker(*block));
    EXPECT_FALSE(block->AiMoves.empty());
    EXPECT_TRUE(block->position.histories.empty());

    // A new board plays on meanwhile, its first search next to (or after) the old one.
    CheckerBoard& next = computerOpens(GameModeType::EASY);
    ASSERT_TRUE(untilWorkerStarts(next));
    ASSERT_TRUE(waitForWorker(*next.aiHandOff()));
    backend->step();
    ASSERT_TRUE(untilTurnShown(next));
    EXPECT_EQ(next.moveBlack(), 1);
}

TEST_F(ThreadsBoardTest, ABoardDestroyedDuringTheComputersWaitStartsNoWorker) {
    CheckerBoard& board = computerOpens(GameModeType::EASY);
    auto started = std::make_shared<std::atomic<int>>(0);
    board.AiThreadStart = [started](std::shared_ptr<AiHandOff> b) {
        started->fetch_add(1);
        b->calculateNextMoveAi();
    };
    backend->run(0.15);
    ASSERT_EQ(board.aiHandOff(), nullptr) << "still waiting";
    boardObject->destroy();
    backend->step();
    ASSERT_EQ(world().findComponent<CheckerBoard>(true), nullptr);
    // Well past the end of the wait.
    backend->run(1.0);
    EXPECT_EQ(started->load(), 0);
}

TEST_F(ThreadsBoardTest, AnEmptyAnswerStillPlaysAComputerTurnAndPassesTheTurnBack) {
    CheckerBoard& board = computerOpens(GameModeType::EASY);
    // A search that publishes nothing.
    board.AiThreadStart = [](std::shared_ptr<AiHandOff> b) {
        b->ThreadEnd.store(true, std::memory_order_release);
    };
    ASSERT_TRUE(untilWorkerStarts(board));
    ASSERT_TRUE(waitForWorker(*board.aiHandOff()));
    backend->step();
    ASSERT_TRUE(untilTurnShown(board));
    EXPECT_EQ(board.moveBlack(), 1) << "the computer played a turn";
    EXPECT_EQ(board.logic->histories.size(), 1u);
    EXPECT_EQ(board.CurrentTurn(), Role::Black);
    EXPECT_TRUE(board.InputOpen());
    EXPECT_FALSE(board.legalsMoves().empty());
    expectViewsMatchEngine(board);
}

}  // namespace
