#pragma once

#include <cstdint>
#include <optional>

#include "platform/Math.h"
#include "rules/Position.h"

class CheckerBoard;

// The player's presses on one board: a touch or click becomes a board square (main camera,
// the board's own hit area, the board-local point, the nearest square centre), each frame's
// press is judged once whichever input path sees it first, and a judged press selects a
// piece or chooses the turn to play.
class BoardInput {
public:
    explicit BoardInput(CheckerBoard& board) : board(board) {}
    BoardInput(const BoardInput&) = delete;
    BoardInput& operator=(const BoardInput&) = delete;

    // Square of the selected piece; (-1, -1) when nothing is selected.
    Assets::Script::Position moveFrom() const { return selected; }
    void moveFrom(Assets::Script::Position square) { selected = square; }
    // GameStarted has been raised on this board.
    bool gameStarted() const { return started; }

    // A new game: nothing selected, GameStarted not raised yet.
    void reset();
    // Drops the selection (a turn ended, or undo went back to an older position).
    void forgetSelection() { selected = {-1, -1}; }

    // The presses of this frame; called by the frame step while input is open.
    void HandleInput();
    // On the computer's turn: a press on the board only raises the board's refusal event.
    void NoticePressWhileComputerMoves();
    // Whether the board takes presses now: playing, no turn being shown, and the person's
    // turn or two players.
    bool InputOpen() const;
    // Claims this frame's press; false when input is closed or the press is already taken.
    bool TakePress();
    // A press on square (num, num2): plays the selected piece's turn ending there, or judges
    // the press as a new selection.
    void GiveMeFakeRaycast(int num, int num2);

private:
    // The board-local point under a screen point when the board's own hit area is the one
    // hit there; none when nothing or something else is hit.
    std::optional<platform::Vec2> boardPointUnder(platform::Vec2 screen) const;
    // A press at a point in the board object's local coordinates.
    void GiveMeARaycast(platform::Vec2 raycastPosition);
    // Selects the piece on (xx, yy), or flags the press as an error.
    void ClickBoard(int xx, int yy);
    // Raises the board's refusal event for a press on (xx, yy), when it is set.
    void TellRefusal(int xx, int yy);
    // Plays the legal turn of the side to move that starts on (fromX, fromY) and ends on
    // (toX, toY); false when there is none.
    bool MakeMove(int fromX, int fromY, int toX, int toY);

    CheckerBoard& board;
    Assets::Script::Position selected{-1, -1};
    // The selection a press on a square that is no landing of it has just dropped.
    Assets::Script::Position dropped{-1, -1};
    bool started = false;
    // The frame whose press has been judged; -1 before the first.
    std::int64_t pressTakenFrame = -1;
};
