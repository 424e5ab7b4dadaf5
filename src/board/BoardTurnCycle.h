#pragma once

#include <cstdint>
#include <vector>

#include "rules/CheckersMove.h"
#include "rules/Role.h"

class CheckerBoard;

// The turn cycle of one board: the start of every turn (reports, the end-of-game test, the
// snapshot and draw check on the person's turn, the legal turns and their hints), the end
// of a played turn (counting it and passing the turn), pausing, and undo with the counters
// and permission it keeps.
class BoardTurnCycle {
public:
    using Role = Assets::Script::Role;

    explicit BoardTurnCycle(CheckerBoard& board) : board(board) {}
    BoardTurnCycle(const BoardTurnCycle&) = delete;
    BoardTurnCycle& operator=(const BoardTurnCycle&) = delete;

    // The side to move.
    Role CurrentTurn() const { return currentTurn; }
    // Legal turns of the side to move, listed at the start of each turn open to input.
    const std::vector<Assets::Script::Turn>& legalsMoves() const { return legalTurns; }
    // False while the game is paused or over.
    bool isPlaying() const { return playing; }
    // Finished turns of the Black side.
    std::int32_t moveRed() const { return redTurns; }
    // Finished turns of the White side.
    std::int32_t moveBlack() const { return blackTurns; }
    // Undo is allowed now.
    bool canUndo() const { return undoAllowed; }
    // Matches found by the last repetition check.
    std::int32_t repeatCount() const { return repeats; }
    // The draw offer has not yet been made in this game.
    bool shouldCheckDraw() const { return drawOfferOpen; }

    // The counters of a stored game being resumed.
    void restoreCounters(std::int32_t red, std::int32_t black);
    // A new game, opened by `opening`: playing, and the draw offer still to make.
    void startGame(Role opening);
    // The start of every turn: reports, tests for the end, then hands the turn over.
    void DoStartTurn();
    // Counts the played turn, passes the turn and starts the next one.
    void FinishTurn();
    // A turn is being played: undo waits for the next turn open to input.
    void turnPlayed() { undoAllowed = false; }
    // Stops and resumes the frame step.
    void pauseGame() { playing = false; }
    void unpauseGame() { playing = true; }
    // Takes back the last turn of each side, when undo is allowed.
    void Undo();
    // Lists the legal turns of a turn open to input again (the rules changed under it) and
    // shows its hints afresh, without a selection; nothing on the computer's turn, during a
    // played turn's slide or after the end. A side left without a turn meets the end test.
    void relistOpenTurn();

private:
    // The draw check at the start of a person's turn: offers the draw once per game.
    void checkDrawGame();
    // Whether the last side to move has shuttled between its last two turns long enough.
    bool checkRepeatMove();

    CheckerBoard& board;
    Role currentTurn = Role::Black;
    std::vector<Assets::Script::Turn> legalTurns;
    bool playing = false;
    std::int32_t redTurns = 0;
    std::int32_t blackTurns = 0;
    bool undoAllowed = false;
    std::int32_t repeats = 0;
    bool drawOfferOpen = true;
};
