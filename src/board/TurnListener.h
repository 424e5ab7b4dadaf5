#pragma once

#include "rules/CheckersMove.h"

// What the board's views hear of its turn flow (BoardTurnCycle owns it): each view follows the
// turns it shows by overriding the calls it cares about. Listeners are called in the order
// they were added.
class TurnListener {
public:
    // A turn open to input has its legal turns listed: the start of the person's turn (of
    // either player's with two players), or the same turn listed again.
    virtual void turnOpened() {}
    // The computer is to move.
    virtual void computerToMove() {}
    // `turn` has been played on the position and is to be shown.
    virtual void turnPlayed(const Assets::Script::Turn& /*turn*/) {}
    // The turn shown has ended and passed to the other side; the next turn starts after this.
    virtual void turnFinished() {}
    // The last turn of each side has been taken back; the turn starts again after this.
    virtual void turnsTakenBack() {}
    // The open turn is listed again (the rules or the hints changed under it): what was
    // selected or pointed at before is void.
    virtual void turnRelisted() {}
    // The game stopped or went on: paused, resumed, or over.
    virtual void playingChanged() {}

protected:
    ~TurnListener() = default;
};
