#pragma once

#include <cstddef>
#include <vector>

#include "board/TurnListener.h"
#include "platform/core/Handle.h"
#include "rules/CheckersMove.h"
#include "rules/Position.h"

namespace platform {
class Component;
class SceneObject;
}  // namespace platform
class BoardTurnCycle;
struct BoardGrid;

// The last turn played on a board, marked for the players: a soft tint on the square the
// turn started on and the one it ended on, and for a capture the faint outline of a man on
// each square a piece was taken from. The marks are drawn over the board's squares and
// under the pieces, as children of the board, so they turn and flip with it.
//
// They show from the end of a turn's slide until the next turn is played, and only while
// the game goes on: a paused board (settings, help, the draw offer) and an ended game show
// none. Undo takes them away; a new board starts without them, a continued game too (a
// saved game does not keep its last turn). The player's switch is read every time the marks
// are brought up to date, once a frame.
class LastMoveMarks final : public TurnListener {
public:
    using Position = Assets::Script::Position;
    using Turn = Assets::Script::Turn;

    // The tint of the turn's two squares, and the outline on a taken piece's square.
    static constexpr const char* kTintPicture = "skin/last_move";
    static constexpr const char* kGhostPicture = "skin/last_move_ghost";
    // The names of the marks' objects, children of the board.
    static constexpr const char* kTintName = "Last Move";
    static constexpr const char* kGhostName = "Last Move Ghost";
    // Over the board picture and the frame, under the pieces.
    static constexpr int kOrder = 0;
    // The square the turn started on is tinted a little fainter than the one it ended on.
    static constexpr float kFromAlpha = 0.7f;

    // The board component (the marks are children of its object), the board's grid, and its
    // turn flow (whether the game goes on).
    LastMoveMarks(platform::Component& board, const BoardGrid& grid, const BoardTurnCycle& flow)
        : board(board), grid(grid), flow(flow) {}
    LastMoveMarks(const LastMoveMarks&) = delete;
    LastMoveMarks& operator=(const LastMoveMarks&) = delete;

    // A new game on the board: nothing is marked.
    void reset();
    // A turn starts to be shown: the marks of the one before go, and this one is kept for
    // when its slide ends.
    void turnPlayed(const Turn& turn) override;
    // The turn being shown has ended: its marks come up.
    void turnFinished() override;
    // An undo: nothing is marked.
    void clear();
    // Shows or hides the marks as the switch, the game and the marked turn say now.
    void update();

    // Whether the marks are on the board now.
    bool shown() const { return visible; }
    // The turn the marks stand for (empty when none): the last one finished and not undone.
    const Turn& marked() const { return lastTurn; }
    // The squares of the tint while shown: the turn's first and last square.
    std::vector<Position> tintedSquares() const;
    // The squares with a taken piece's outline while shown.
    std::vector<Position> ghostSquares() const;

    // Whether the player's switch lets the marks show: the "showLastMove" preference, 1 on
    // and on when absent.
    bool switchedOn() const;

    void turnsTakenBack() override { clear(); }
    void playingChanged() override { update(); }

private:
    // The mark object at `index` of `pool`, made the first time.
    platform::SceneObject& mark(std::vector<platform::Handle<platform::SceneObject>>& pool,
                                std::size_t index, const char* name, const char* picture);
    // Puts a mark on square (x, y) of the board, in the board's own coordinates.
    void placeOn(platform::SceneObject& object, Position square) const;
    // Hides every mark object.
    void hideAll();

    platform::Component& board;
    const BoardGrid& grid;
    const BoardTurnCycle& flow;
    // The turn being shown, until its slide ends.
    Turn pending;
    // The last finished turn.
    Turn lastTurn;
    bool visible = false;
    std::vector<platform::Handle<platform::SceneObject>> tints;
    std::vector<platform::Handle<platform::SceneObject>> ghosts;
};
