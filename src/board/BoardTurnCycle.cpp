#include "board/BoardTurnCycle.h"

#include "board/CheckerBoard.h"
#include "rules/RepeatedTurns.h"

void BoardTurnCycle::restoreCounters(std::int32_t red, std::int32_t black) {
    redTurns = red;
    blackTurns = black;
}

void BoardTurnCycle::startGame(Role opening) {
    drawOfferOpen = true;
    playing = true;
    currentTurn = opening;
}

void BoardTurnCycle::DoStartTurn() {
    CheckerBoard& b = board;
    if (b.UpdateScoreVisually) b.UpdateScoreVisually(b.logic->redCount, b.logic->blackCount);
    if (b.UpdateMoveCountVisually) b.UpdateMoveCountVisually(redTurns, blackTurns);

    const Role winner = b.logic->CheckEndGameGetWinner(currentTurn);
    if (winner != Role::NONE) {
        // The game is over: nothing more happens on this board, even before the session
        // manager pauses it, and no press is judged against the last turn's moves.
        playing = false;
        legalTurns.clear();
        b.lastMoveMarks.update();
        if (b.EndGame) b.EndGame(winner);
        return;
    }
    if (currentTurn != b.PlayerSide && b.Mode == CheckerBoard::GameType::VsRobot) {
        if (b.updateCurrentTurnVisually) b.updateCurrentTurnVisually(false, true);
        b.computerTurn.begin();
        return;
    }
    if (b.updateCurrentTurnVisually) b.updateCurrentTurnVisually(true, false);
    if (b.Mode == CheckerBoard::GameType::VsRobot) {
        if (b.StoreSnapshot) b.StoreSnapshot(*b.logic, redTurns, blackTurns);
        checkDrawGame();
    }
    undoAllowed = true;
    legalTurns = b.logic->GetLegalMoves(currentTurn);
    b.hintOverlay.ShowHintsLegalsMove();
}

void BoardTurnCycle::FinishTurn() {
    if (currentTurn == Role::White)
        ++blackTurns;
    else
        ++redTurns;
    currentTurn = Assets::Script::Opponent(currentTurn);
    board.input.forgetSelection();
    board.hintOverlay.clearHint();
    board.lastMoveMarks.turnFinished();
    DoStartTurn();
}

void BoardTurnCycle::checkDrawGame() {
    if (drawOfferOpen && checkRepeatMove()) {
        drawOfferOpen = false;
        if (board.SuggestDrawGame) board.SuggestDrawGame();
    }
}

bool BoardTurnCycle::checkRepeatMove() {
    // Without a history there is nothing to look back on, and the last count stands.
    if (!board.logic || board.logic->histories.empty()) return false;
    const Assets::Script::RepeatedTurns found =
        Assets::Script::CountRepeatedTurns(board.logic->histories);
    repeats = found.repeatCount;
    return found.repeated;
}

void BoardTurnCycle::relistOpenTurn() {
    CheckerBoard& b = board;
    // Undo is allowed exactly from the start of a person's turn until a turn is played.
    if (!undoAllowed || b.logic == nullptr) return;
    if (currentTurn != b.PlayerSide && b.Mode != CheckerBoard::GameType::PvP) return;
    legalTurns = b.logic->GetLegalMoves(currentTurn);
    b.input.forgetSelection();
    b.reasonMarks.clear();
    if (legalTurns.empty()) {
        DoStartTurn();
        return;
    }
    b.hintOverlay.ShowHintsLegalsMove();
}

void BoardTurnCycle::Undo() {
    if (!undoAllowed || redTurns + blackTurns < 2) return;
    board.logic->Undo(2);
    if (blackTurns > 0) --blackTurns;
    if (redTurns > 0) --redTurns;
    // A selection made before the undo names a square of the old position.
    board.input.forgetSelection();
    board.hintOverlay.clearHint();
    board.lastMoveMarks.clear();
    board.reasonMarks.clear();
    board.pieceViews.UndoRestorePosition();
    DoStartTurn();
}
