#include "board/AiHandOff.h"

#include <chrono>
#include <thread>
#include <utility>

AiHandOff::AiHandOff(Assets::Script::CheckersLogic pos, Assets::Script::MinimaxAgents ai)
    : position(std::move(pos)), agent(std::move(ai)) {}

void AiHandOff::calculateNextMoveAi() {
    AiMoves = agent.StartAiMakeMove(position, true);
    // Only now is the list complete: the release store publishes it to the frame thread.
    ThreadEnd.store(true, std::memory_order_release);
}

void AiHandOff::waitForAnswer() {
    FrameWaiting.store(true, std::memory_order_release);
    while (!isDone()) std::this_thread::sleep_for(std::chrono::microseconds(100));
}

bool AiHandOff::takeAnswer(Assets::Script::Turn& out) {
    if (!ThreadEnd.load(std::memory_order_acquire)) return false;
    // Cleared before the list is used, so a stale flag can never replay an answer.
    ThreadEnd.store(false, std::memory_order_relaxed);
    out = std::move(AiMoves);
    AiMoves.clear();
    return true;
}
