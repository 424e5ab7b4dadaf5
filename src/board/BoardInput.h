#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "board/TurnListener.h"
#include "platform/core/Math.h"
#include "rules/CheckersLogic.h"
#include "rules/Position.h"

namespace platform {
class Component;
}
class BoardEvents;
class BoardTurnCycle;
class HintOverlay;
struct BoardGrid;

// The player's presses on one board: a touch or click becomes a board square (main camera,
// the board's own hit area, the board-local point, the nearest square centre), each frame's
// press is judged once whichever input path sees it first, and a judged press selects a
// piece or, with a piece selected, lands on a square of its turns: a multi-capture may be
// pressed hop by hop, each landing narrowing the piece's turns until one is meant, or by
// its final square alone (LandingChoice). A turn chosen is played through the turn flow; a
// turn that passes, an undo or a relisting drops the selection.
class BoardInput final : public TurnListener {
public:
    // The board component (its object's hit area and transform take the presses), the
    // board's grid, its position (what a refusal is about), its turn flow (the legal turns,
    // whose turn it is, where a chosen turn is played), its markers and its events.
    BoardInput(platform::Component& board, const BoardGrid& grid,
               const std::unique_ptr<Assets::Script::CheckersLogic>& logic, BoardTurnCycle& flow,
               HintOverlay& hints, BoardEvents& events)
        : board(board), grid(grid), logic(logic), flow(flow), hints(hints), events(events) {}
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
    void forgetSelection() {
        selected = {-1, -1};
        passed.clear();
    }
    // The landing squares pressed so far of the selected piece's capture, in order.
    const std::vector<Assets::Script::Position>& passedLandings() const { return passed; }

    // The presses of this frame; called by the frame step while input is open.
    void HandleInput();
    // On the computer's turn: a press on the board only raises the board's refusal event.
    void NoticePressWhileComputerMoves();
    // Whether the board takes presses now: playing, no turn being shown, and the person's
    // turn or two players.
    bool InputOpen() const;
    // Claims this frame's press; false when input is closed or the press is already taken.
    bool TakePress();
    // A press on square (num, num2): with a piece selected, a landing of its turns narrows
    // them or plays the one it picks out; any other press drops the selection and is judged
    // as a new selection.
    void GiveMeFakeRaycast(int num, int num2);

    void turnFinished() override { forgetSelection(); }
    void turnsTakenBack() override { forgetSelection(); }
    void turnRelisted() override { forgetSelection(); }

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
    // With a piece selected, the press on (toX, toY) as the next landing: plays the turn it
    // picks out, or narrows the piece's turns to those landing there; false when it is no
    // landing of them.
    bool MakeMove(int toX, int toY);

    platform::Component& board;
    const BoardGrid& grid;
    const std::unique_ptr<Assets::Script::CheckersLogic>& logic;
    BoardTurnCycle& flow;
    HintOverlay& hints;
    BoardEvents& events;
    Assets::Script::Position selected{-1, -1};
    // The landings of the selected piece's capture pressed so far.
    std::vector<Assets::Script::Position> passed;
    // The selection, and its landings, that a press on a square that continues none of its
    // turns has just dropped.
    Assets::Script::Position dropped{-1, -1};
    std::vector<Assets::Script::Position> droppedPassed;
    bool started = false;
    // The frame whose press has been judged; -1 before the first.
    std::int64_t pressTakenFrame = -1;
};
