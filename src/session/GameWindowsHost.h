#pragma once

// What the end-of-game windows (WinController, LoseWindow, TowPlayersWindow, and the last
// look at the board they offer) and the new-game window ask of the game they stand over.
// The session manager (GameManager) implements it and hands itself to its windows, which it
// opens; so a window knows the session only by this, and the manager may include the
// windows.
class GameWindowsHost {
public:
    // Shows or hides the board: a window hides it while it is up.
    virtual void setBoardActive(bool active) = 0;
    // The game's time on its clock: the windows that close a game show it.
    virtual float GameTime() const = 0;
    // Replaces the game with a new one under the current settings.
    virtual void RegenBoard() = 0;
    // Opens the new-game window over the game (the lose window's button leads there).
    virtual void openNewGameWindow() = 0;
    // A new game in the mode the new-game window has just set: a new board, and the game
    // screen's headers and badge for that mode.
    virtual void startChosenGame() = 0;

protected:
    ~GameWindowsHost() = default;
};
