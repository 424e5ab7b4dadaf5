#pragma once

#include "platform/core/Handle.h"
#include "rules/Position.h"

namespace platform {
class Component;
class SceneObject;
}  // namespace platform
class BoardInput;
class BoardTurnCycle;
class HintOverlay;
struct BoardGrid;

// Playing the board from the keyboard: the arrow keys move a focus square over the
// playable squares, Enter or Space presses the focused square exactly as a click on it
// would, and U takes back a turn as the undo button does. The focus shows as four corner
// brackets on the square, drawn above the pieces and the hint markers; it appears with the
// first key and stays where it was left between turns.
class KeyboardFocus {
public:
    // The focus ring's picture: four corner brackets, a shape none of the hint markers
    // has, in a colour none of them has.
    static constexpr const char* kRingPicture = "skin/keyboard_focus";
    // The name of the ring's object, a child of the board.
    static constexpr const char* kRingName = "Keyboard Focus";
    // The ring is drawn over the pieces and the hint markers.
    static constexpr int kRingOrder = 3;

    // The board component (the ring is a child of its object), the board's grid, the presses
    // the keys make, the markers whose error look a key takes away, and the turn flow (the
    // legal turns, undo).
    KeyboardFocus(platform::Component& board, const BoardGrid& grid, BoardInput& input,
                  HintOverlay& hints, BoardTurnCycle& flow)
        : board(board), grid(grid), input(input), hints(hints), flow(flow) {}
    KeyboardFocus(const KeyboardFocus&) = delete;
    KeyboardFocus& operator=(const KeyboardFocus&) = delete;

    // A new game: the focus is hidden until the next key.
    void reset();
    // The keys of this frame; called by the frame step on the person's turn (or with two
    // players), before the pointer's press is read.
    void HandleKeys();

    // Whether the focus shows.
    bool visible() const { return shown; }
    // The focused square; meaningful while visible.
    Assets::Script::Position square() const { return at; }

    // Where an arrow leads from `from` on a board of n squares a side: left and right go
    // to the next playable square of the row, up and down to the playable square of the
    // next row nearest `column` (the column the last left or right move reached). The square
    // stays where the board ends.
    static Assets::Script::Position step(Assets::Script::Position from, int dx, int dy, int column,
                                         int n);

private:
    // Shows the ring on `square`, making it the first time.
    void place(Assets::Script::Position square);
    // Where the focus first appears: the selected piece, or the first piece that can move.
    Assets::Script::Position startSquare() const;

    platform::Component& board;
    const BoardGrid& grid;
    BoardInput& input;
    HintOverlay& hints;
    BoardTurnCycle& flow;
    platform::Handle<platform::SceneObject> ring;
    Assets::Script::Position at{0, 0};
    int column = 0;
    bool shown = false;
};
