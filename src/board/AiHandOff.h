#pragma once

#include <atomic>
#include <memory>

#include "ai/MinimaxAgents.h"
#include "rules/CheckersLogic.h"
#include "rules/CheckersMove.h"

// What the board and the worker thread of one computer turn share. The worker owns the
// block together with the board through a shared pointer, so a board destroyed while the
// computer thinks leaves the worker with everything it touches; the block goes when the
// last of the two lets go of it.
//
// Publishing: the worker fills AiMoves completely and only then sets ThreadEnd with a
// release store; the frame thread reads ThreadEnd with an acquire load before it looks at
// AiMoves. No lock is needed.
class AiHandOff {
public:
    // A block for a search from `position` (the worker's own copy) by `agent` (a copy too,
    // so the worker never reaches into the board).
    AiHandOff(Assets::Script::CheckersLogic position, Assets::Script::MinimaxAgents agent);

    // The worker's work: runs the search on the copy, fills AiMoves, then sets ThreadEnd.
    void calculateNextMoveAi();
    // On the frame thread: when the answer is published, clears the flag, moves the answer
    // into `out` and returns true; otherwise false and `out` is left alone.
    bool takeAnswer(Assets::Script::Turn& out);
    // Whether the answer has been published (acquire load).
    bool isDone() const { return ThreadEnd.load(std::memory_order_acquire); }
    // On the frame thread of a reproducible run: waits until the answer is published,
    // however long the search takes on this machine.
    void waitForAnswer();

    // The worker's copy of the position; only the worker touches it after the start.
    Assets::Script::CheckersLogic position;
    // The worker's copy of the computer opponent.
    Assets::Script::MinimaxAgents agent;
    // The computer's chosen turn, its steps in order; complete before ThreadEnd is set.
    Assets::Script::Turn AiMoves;
    // Set by the worker once AiMoves is complete.
    std::atomic<bool> ThreadEnd{false};
    // Set by the frame thread as it begins to wait for the answer (a worker may hold its
    // answer back until then to see that the frame waits).
    std::atomic<bool> FrameWaiting{false};
};
