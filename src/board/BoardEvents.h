#pragma once

#include "rules/CheckersLogic.h"
#include "rules/Role.h"
#include "rules/WhyNot.h"

// What a board's parts tell whoever plays on the board, raised where it happens. The board
// (CheckerBoard) passes each on through its own event of that meaning, when that is set.
class BoardEvents {
public:
    using Role = Assets::Script::Role;

    // The piece counts, the Black side's first (UpdateScoreVisually).
    virtual void scoreChanged(int red, int black) = 0;
    // The move counters (UpdateMoveCountVisually).
    virtual void moveCountChanged(int red, int black) = 0;
    // Whose turn it is: the player's side (or either player's with two players), or the
    // computer's (updateCurrentTurnVisually).
    virtual void sideToMove(bool player, bool computer) = 0;
    // The first selection of the game (GameStarted).
    virtual void firstSelection() = 0;
    // The game is over (EndGame).
    virtual void gameOver(Role winner) = 0;
    // The computer repeats itself (SuggestDrawGame).
    virtual void drawOffered() = 0;
    // The position at the start of a person's turn against the computer (StoreSnapshot).
    virtual void snapshotDue(const Assets::Script::CheckersLogic& logic, int moveRed,
                             int moveBlack) = 0;
    // A press was refused (PressRefused).
    virtual void pressRefused(const Assets::Script::PressVerdict& verdict) = 0;
    // An undo is about to put the views back on their squares, and has done so
    // (ReplacingViews, ViewsReplaced).
    virtual void replacingViews() = 0;
    virtual void viewsReplaced() = 0;

protected:
    ~BoardEvents() = default;
};
