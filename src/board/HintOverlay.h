#pragma once

#include <string>
#include <vector>

#include "board/TurnListener.h"
#include "rules/CheckersMove.h"
#include "rules/Position.h"

namespace platform {
class Component;
}
class BoardTurnCycle;
class Hint;
struct BoardGrid;

// The hint markers of one board, one per playable square: which pieces can move, where the
// selected piece can go and over which squares, the landings of a capture pressed so far,
// and where a press was wrong. A marker is shown by activating its object; its look is
// chosen on the Hint. It follows the turn flow: the can-move markers come with a turn open
// to input, every marker goes when a turn is played, passes or is taken back.
class HintOverlay final : public TurnListener {
public:
    // The board component (the markers are children of its object), the board's grid, its
    // turn flow (the legal turns, whose turn it is), and whether the can-move markers show
    // against the computer.
    HintOverlay(platform::Component& board, const BoardGrid& grid, const BoardTurnCycle& flow,
                const bool& showHint)
        : board(board), grid(grid), flow(flow), showHint(showHint) {}
    HintOverlay(const HintOverlay&) = delete;
    HintOverlay& operator=(const HintOverlay&) = delete;

    // hints()[x * boardSize + y] is the marker of playable square (x, y); null elsewhere.
    const std::vector<Hint*>& hints() const { return markers; }
    // Markers currently showing the error look, in the order they were shown.
    const std::vector<Hint*>& errorsHintObject() const { return errorMarkers; }

    // Empty places for the markers of the grid, made from `markerTemplate`, and no error
    // markers.
    void reset(const std::string& markerTemplate);
    // Makes the marker of square (x, y) from the marker template and puts it there, in world
    // coordinates (the board stands at its template transform while it is set up).
    void GenerateHintsTile(int x, int y);
    // The marker of square (x, y), or null (not playable or outside the grid).
    Hint* hintAt(int x, int y) const;
    // Hides every marker.
    void clearHint();
    // Hides all markers and shows the can-move markers of the side to move.
    void ShowHintsLegalsMove();
    // Shows the markers of one step of the selected turn.
    void ShowHintMove(Assets::Script::CheckersMove move, bool isFirstStep);
    // Shows the selected piece's `turns` step by step, then the destination look on every
    // square where one of them ends (a press there ends the turn, whatever another turn
    // drawn later made of the square), then the passed look on the landings `passed`.
    void ShowSelection(const std::vector<Assets::Script::Turn>& turns,
                       const std::vector<Assets::Script::Position>& passed);
    // The squares strictly between a step's two squares, from `from` towards `to`.
    static std::vector<Assets::Script::Position> GetCellBetweenMove(
        Assets::Script::CheckersMove move);
    // Shows the error look on the marker of (x, y), when it has one not already showing it.
    void showError(int x, int y);
    // Hides the error markers, last shown first, and forgets them.
    void clearErrorsHint();

    void turnOpened() override { ShowHintsLegalsMove(); }
    void turnPlayed(const Assets::Script::Turn& /*turn*/) override { clearHint(); }
    void turnFinished() override { clearHint(); }
    void turnsTakenBack() override { clearHint(); }

private:
    platform::Component& board;
    const BoardGrid& grid;
    const BoardTurnCycle& flow;
    const bool& showHint;
    std::string markerTemplate;
    std::vector<Hint*> markers;
    std::vector<Hint*> errorMarkers;
};
