#include "board/BoardTurnCycle.h"

#include "board/BoardEvents.h"
#include "board/TurnListener.h"
#include "rules/RepeatedTurns.h"

template <typename Call>
void BoardTurnCycle::tell(Call call) {
    for (TurnListener* listener : listeners) call(*listener);
}

void BoardTurnCycle::restoreCounters(std::int32_t red, std::int32_t black) {
    redTurns = red;
    blackTurns = black;
}

void BoardTurnCycle::startGame(Role opening) {
    drawOfferOpen = true;
    playing = true;
    underWay = false;
    shownEnded = false;
    currentTurn = opening;
}

void BoardTurnCycle::DoStartTurn() {
    events.scoreChanged(logic->redCount, logic->blackCount);
    events.moveCountChanged(redTurns, blackTurns);

    const Role winner = logic->CheckEndGameGetWinner(currentTurn);
    if (winner != Role::NONE) {
        // The game is over: nothing more happens on this board, even before the session
        // manager pauses it, and no press is judged against the last turn's moves.
        playing = false;
        legalTurns.clear();
        tell([](TurnListener& l) { l.playingChanged(); });
        events.gameOver(winner);
        return;
    }
    if (computerToMove()) {
        events.sideToMove(false, true);
        tell([](TurnListener& l) { l.computerToMove(); });
        return;
    }
    events.sideToMove(true, false);
    if (mode == BoardGameType::VsRobot) {
        events.snapshotDue(*logic, redTurns, blackTurns);
        checkDrawGame();
    }
    undoAllowed = true;
    legalTurns = logic->GetLegalMoves(currentTurn);
    tell([](TurnListener& l) { l.turnOpened(); });
}

void BoardTurnCycle::play(const Turn& turn) {
    // Closing the turn for a list without steps would leave it with nothing to finish it.
    if (turn.empty()) return;
    undoAllowed = false;
    underWay = true;
    shownEnded = false;
    logic->MakeMoveSeq(turn);
    tell([&turn](TurnListener& l) { l.turnPlayed(turn); });
    // A turn the views had nothing to show for has passed already.
    finishShownTurn();
}

void BoardTurnCycle::finishShownTurn() {
    if (!shownEnded) return;
    shownEnded = false;
    FinishTurn();
}

void BoardTurnCycle::FinishTurn() {
    underWay = false;
    if (currentTurn == Role::White)
        ++blackTurns;
    else
        ++redTurns;
    currentTurn = Assets::Script::Opponent(currentTurn);
    tell([](TurnListener& l) { l.turnFinished(); });
    DoStartTurn();
}

void BoardTurnCycle::pauseGame() {
    playing = false;
    tell([](TurnListener& l) { l.playingChanged(); });
}

void BoardTurnCycle::unpauseGame() {
    playing = true;
    tell([](TurnListener& l) { l.playingChanged(); });
}

void BoardTurnCycle::checkDrawGame() {
    if (drawOfferOpen && checkRepeatMove()) {
        drawOfferOpen = false;
        events.drawOffered();
    }
}

bool BoardTurnCycle::checkRepeatMove() {
    // Without a history there is nothing to look back on, and the last count stands.
    if (!logic || logic->histories.empty()) return false;
    const Assets::Script::RepeatedTurns found =
        Assets::Script::CountRepeatedTurns(logic->histories);
    repeats = found.repeatCount;
    return found.repeated;
}

void BoardTurnCycle::relistOpenTurn() {
    // Undo is allowed exactly from the start of a person's turn until a turn is played.
    if (!undoAllowed || logic == nullptr) return;
    if (computerToMove()) return;
    legalTurns = logic->GetLegalMoves(currentTurn);
    tell([](TurnListener& l) { l.turnRelisted(); });
    if (legalTurns.empty()) {
        DoStartTurn();
        return;
    }
    tell([](TurnListener& l) { l.turnOpened(); });
}

void BoardTurnCycle::Undo() {
    if (!undoAllowed || redTurns + blackTurns < 2) return;
    logic->Undo(2);
    if (blackTurns > 0) --blackTurns;
    if (redTurns > 0) --redTurns;
    // What the views show of the old position goes with it: a selection made before the
    // undo names a square of that position.
    tell([](TurnListener& l) { l.turnsTakenBack(); });
    DoStartTurn();
}
