#pragma once

#include <vector>

#include "board/Piece.h"
#include "board/TurnListener.h"
#include "platform/core/Handle.h"
#include "rules/Position.h"

namespace platform {
class Component;
class SceneObject;
}  // namespace platform
struct BoardGrid;

// The pieces a refused press's answer is about ("the marked piece can take"), pointed at on
// the board while the answer shows: a ring of its own look on each of their squares, drawn
// over the pieces, as children of the board so they turn and shrink with it. The answer's
// line says when they come and go; a turn played, an undo or a new game takes them away at
// once, since what they pointed at has moved.
class ReasonMarks final : public TurnListener {
public:
    using Position = Assets::Script::Position;

    // The ring's picture, and the name of each ring's object.
    static constexpr const char* kPicture = "skin/reason_mark";
    static constexpr const char* kName = "Reason Mark";
    // Over the resting pieces, like the hint markers (a ring under a piece would not show).
    static constexpr int kOrder = Piece::kMovingOrder;

    // The board component (the rings are children of its object) and the board's grid.
    ReasonMarks(platform::Component& board, const BoardGrid& grid) : board(board), grid(grid) {}
    ReasonMarks(const ReasonMarks&) = delete;
    ReasonMarks& operator=(const ReasonMarks&) = delete;

    // Marks `squares`, and only those.
    void show(const std::vector<Position>& squares);
    // Takes every mark away.
    void clear();

    // The squares marked now; empty when none is.
    const std::vector<Position>& squares() const { return marked; }

    void turnPlayed(const Assets::Script::Turn& /*turn*/) override { clear(); }
    void turnsTakenBack() override { clear(); }
    void turnRelisted() override { clear(); }

private:
    platform::Component& board;
    const BoardGrid& grid;
    std::vector<Position> marked;
    std::vector<platform::Handle<platform::SceneObject>> rings;
};
