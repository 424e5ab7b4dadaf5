#include "board/ComputerTurnRunner.h"

#include <thread>
#include <vector>

#include "board/AiHandOff.h"
#include "board/BoardTurnCycle.h"
#include "platform/core/FrameClock.h"
#include "platform/objects/Component.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"

void ComputerTurnRunner::reset() {
    answer.clear();
}

void ComputerTurnRunner::begin() {
    aiWaitRemaining = kAiDelay;
    beginAiWait();
}

void ComputerTurnRunner::beginAiWait() {
    aiWaitPending = true;
    aiWaitStartedAt = board.world().clock().time();
    // On a hidden board this starts nothing; boardShown picks the wait up again.
    if (board.object().activeInHierarchy()) aiWait = board.startRoutine(StartAi(aiWaitRemaining));
}

platform::Routine ComputerTurnRunner::StartAi(float seconds) {
    co_await platform::waitSeconds(seconds);
    startAiThread();
}

void ComputerTurnRunner::startAiThread() {
    aiWaitPending = false;
    // The worker gets its own position and agent: it never reads this board.
    handOff = std::make_shared<AiHandOff>(logic->Clone(), *agent);
    // On a reproducible clock Master counts positions instead of watching the clock, so its
    // turn does not depend on the machine.
    if (board.world().clock().reproducible())
        handOff->agent.masterLimits = Assets::Script::MinimaxAgents::MasterLimits(true);
    worker = std::thread(threadStart, handOff);
    worker.detach();
}

void ComputerTurnRunner::pickUp() {
    // A reproducible run takes the answer at the first frame it looks, however long the
    // worker needs on this machine.
    if (handOff && board.world().clock().reproducible()) handOff->waitForAnswer();
    if (handOff && handOff->takeAnswer(answer)) {
        handOff.reset();
        // A search that found nothing must not leave the computer's turn open for ever: it
        // plays its first legal turn, and without one the turn starts again, whose end test
        // then gives the game to the person.
        if (answer.empty()) {
            const std::vector<Assets::Script::Turn> legal =
                logic->GetLegalMoves(flow.CurrentTurn());
            if (!legal.empty()) answer = legal.front();
        }
        if (answer.empty())
            flow.DoStartTurn();
        else
            flow.play(answer);
    }
}

void ComputerTurnRunner::boardHidden() {
    // A hidden board stops its routines; remember how much of the delay is left.
    if (aiWaitPending) {
        const double waited = board.world().clock().time() - aiWaitStartedAt;
        aiWaitRemaining =
            waited >= aiWaitRemaining ? 0.0f : aiWaitRemaining - static_cast<float>(waited);
    }
}

void ComputerTurnRunner::boardShown() {
    if (aiWaitPending && !aiWait.isRunning()) beginAiWait();
}
