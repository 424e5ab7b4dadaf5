#pragma once

// What the session manager shows of a game on the screen beside it (the gameplay screen,
// GamePlayController, on the same scene object): the board's reports of the move counters,
// the piece counts and the side to move, and the headers of a game in a newly chosen mode. The
// manager finds it on its object; the screen drives the manager, so the manager knows it only by
// this.
class GameDisplay {
public:
    // The move counters: the player's side (the person, or player one) first.
    virtual void UpdateMoveCountVisually(int PlayerMoveCount, int AIMoveCount) = 0;
    // The piece counts, the player's side first.
    virtual void UpdatePiecestVisually(int player, int ai) = 0;
    // Whether the player's side is to move; `ai` is not used.
    virtual void UpdateCurrentTurnVisually(bool player, bool ai) = 0;
    // The headers and the badge of the mode a new game has just been started in.
    virtual void startNewGame() = 0;

protected:
    ~GameDisplay() = default;
};
