#pragma once

#include <functional>
#include <memory>
#include <thread>

#include "ai/MinimaxAgents.h"
#include "board/TurnListener.h"
#include "platform/objects/Routine.h"
#include "rules/CheckersLogic.h"
#include "rules/CheckersMove.h"

namespace platform {
class Component;
}
class AiHandOff;
class BoardTurnCycle;

// The computer's turn on one board: a wait of scaled game time (which a hidden board
// finishes once it is shown again), then a detached worker thread searching its own copy of
// the position, sharing only a hand-off block with the board, then the pick-up of the
// published answer in the frame step, which plays it through the turn flow like a person's
// turn. It begins when the turn flow says the computer is to move.
class ComputerTurnRunner final : public TurnListener {
public:
    // The worker's entry point: runs one computer search on its hand-off block.
    using ThreadStart = std::function<void(std::shared_ptr<AiHandOff>)>;

    // Seconds of scaled game time the computer waits before it starts thinking.
    static constexpr float kAiDelay = 0.3f;

    // The board component (it runs the wait as its routine), the board's position and
    // computer opponent (the worker gets copies of both), the worker's entry point, and the
    // turn flow (whose turn it is, where the answer is played).
    ComputerTurnRunner(platform::Component& board,
                       const std::unique_ptr<Assets::Script::CheckersLogic>& logic,
                       const std::unique_ptr<Assets::Script::MinimaxAgents>& agent,
                       const ThreadStart& threadStart, BoardTurnCycle& flow)
        : board(board), logic(logic), agent(agent), threadStart(threadStart), flow(flow) {}
    ComputerTurnRunner(const ComputerTurnRunner&) = delete;
    ComputerTurnRunner& operator=(const ComputerTurnRunner&) = delete;

    // The worker of the last computer turn; detached once started.
    const std::thread& AiThread() const { return worker; }
    // The block shared with the current computer turn's worker; null when no computer answer
    // is awaited.
    const std::shared_ptr<AiHandOff>& aiHandOff() const { return handOff; }
    // The computer's chosen turn once picked up from the worker.
    const Assets::Script::Turn& AiMoves() const { return answer; }

    // A new game: no answer kept from before.
    void reset();
    // The computer is to move: waits the computer's delay, then starts the worker.
    void begin();
    // In the frame step on the computer's turn: plays the answer once it is published.
    void pickUp();
    // The board is being hidden: remembers how much of the wait is left.
    void boardHidden();
    // The board is shown again: a wait cut short by hiding goes on.
    void boardShown();

    void computerToMove() override { begin(); }

private:
    // Starts waiting out what is left of the delay.
    void beginAiWait();
    // Waits `seconds` of scaled time, then starts the worker.
    platform::Routine StartAi(float seconds);
    void startAiThread();

    platform::Component& board;
    const std::unique_ptr<Assets::Script::CheckersLogic>& logic;
    const std::unique_ptr<Assets::Script::MinimaxAgents>& agent;
    const ThreadStart& threadStart;
    BoardTurnCycle& flow;
    std::thread worker;
    std::shared_ptr<AiHandOff> handOff;
    Assets::Script::Turn answer;
    // A computer turn's delay is under way and its worker has not started yet.
    bool aiWaitPending = false;
    // Scaled seconds of the delay still to wait, and the clock time the current wait began.
    float aiWaitRemaining = 0;
    double aiWaitStartedAt = 0;
    platform::RoutineHandle aiWait;
};
