/*
 * Runs an engine search on a detached thread and marks the resulting turn on the board. Ask()
 * packs a copy of the position into a shared block, and everyFrame() polls the block's flag and
 * checks the answer against the present board before showing it.
 */
#include "session/MoveCoach.h"

#include <thread>

#include "board/CheckerBoard.h"
#include "session/GameManager.h"

using Assets::Script::AnalysisEngine;
using Assets::Script::Role;

CheckerBoard* MoveCoach::board() const {
    GameManager* m = manager.get();
    return m != nullptr ? m->checkerBoard.get() : nullptr;
}

bool MoveCoach::Ask() {
    CheckerBoard* b = board();
    if (pending != nullptr || b == nullptr || b->logic == nullptr || !b->isPlaying()) return false;
    const Role side = b->CurrentTurn();
    // Against the computer only the player's own side is coached; in other modes either side may
    // ask.
    if (b->Mode == CheckerBoard::GameType::VsRobot && side != b->PlayerSide) return false;
    if (b->legalsMoves().empty()) return false;
    // The clone gives the worker its own position, so turns played on the board meanwhile do not
    // touch what it reads.
    pending = std::make_shared<Question>(b->logic->Clone(), side, limits);
    askedBoard = b;
    // Detached, like the computer's worker: a screen closed meanwhile neither waits for it
    // nor is touched by it.
    std::thread([question = pending] {
        AnalysisEngine engine(kTableBits);
        const auto result = engine.analyse(question->position, question->side, question->limits);
        // With no turns found the answer stays empty, and everyFrame() then drops it.
        if (!result.turns.empty()) question->answer = result.turns.front().turn;
        question->done.store(true, std::memory_order_release);
    }).detach();
    if (Asked) Asked();
    return true;
}

void MoveCoach::everyFrame() {
    // The acquire load pairs with the worker's release store: once the flag reads true, the answer
    // is fully written.
    if (pending == nullptr || !pending->done.load(std::memory_order_acquire)) return;
    // Taken out before the checks, so even a dropped answer leaves Ask() free to start again.
    const std::shared_ptr<Question> question = std::move(pending);
    pending = nullptr;
    CheckerBoard* b = board();
    // Only an answer about the position on the board now is worth showing.
    if (b == nullptr || b != askedBoard.get() || b->logic == nullptr || !b->isPlaying() ||
        b->CurrentTurn() != question->side || !(b->logic->Board == question->position.Board) ||
        question->answer.empty())
        return;
    recommended = question->answer;
    b->clearHint();
    for (std::size_t i = 0; i < recommended.size(); ++i) b->ShowHintMove(recommended[i], i == 0);
}
