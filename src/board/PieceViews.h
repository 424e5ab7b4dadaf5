#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/TurnListener.h"
#include "platform/core/Math.h"
#include "platform/media/Picture.h"
#include "platform/time/TweenHandle.h"
#include "rules/CheckersLogic.h"
#include "rules/CheckersMove.h"

namespace platform {
class Component;
class SceneObject;
}  // namespace platform
class BoardEvents;
class BoardTurnCycle;
class Piece;
struct BoardGrid;

// The piece views of one board: one view per piece a side starts with, placed on squares,
// parked off the board when not needed, and animated when a turn is shown. Views are
// matched to squares only through the square each names. It follows the turn flow: a turn
// played slides, and the flow hears when the slide has ended; a turn taken back has every
// view put on the position again.
class PieceViews final : public TurnListener {
public:
    // Seconds a moving piece takes for each step of its turn, and a captured piece to shrink
    // away.
    static constexpr float kStepSeconds = 0.4f;

    // The board component (the views are children of its object), the board's grid, its
    // position, its turn flow (told when a turn has been shown) and its events (the board's
    // placement around an undo).
    PieceViews(platform::Component& board, const BoardGrid& grid,
               const std::unique_ptr<Assets::Script::CheckersLogic>& logic, BoardTurnCycle& flow,
               BoardEvents& events)
        : board(board), grid(grid), logic(logic), flow(flow), events(events) {}
    PieceViews(const PieceViews&) = delete;
    PieceViews& operator=(const PieceViews&) = delete;

    // Every red view, on the board or parked. Views are children of the board object and
    // live exactly as long as it.
    const std::vector<Piece*>& redPieces() const { return red; }
    // Every black view, on the board or parked.
    const std::vector<Piece*>& blackPieces() const { return black; }
    // A played turn is being shown: from its start until its slide has ended.
    bool IsAnimating() const { return animating; }

    // Forgets the views of an earlier generation (a new board has none yet).
    void clear();
    // Makes a view from the template `pieceObj` for the side of `piecesList` (redPieces or
    // blackPieces), crowned without sound when `isKing`, and puts it on (x, y).
    void PlacePiecesInStartPosition(int x, int y, const std::string& pieceObj, bool red,
                                    bool isKing);
    // Adds parked, uncrowned views from the two templates until each side has `perSide`, so
    // undo can bring captured pieces back without making views, and both lists always have
    // the same length.
    void fillUpParked(std::size_t perSide, const std::string& redTemplate,
                      const std::string& blackTemplate);

    // Shows a turn already applied to the engine: the moving piece slides along its landing
    // squares, captured pieces shrink in step, and the turn flow hears when the slide has
    // ended (at once when there is no view to slide).
    void UpdateMakeSequenceMoveVisually(const Assets::Script::Turn& moveList);
    // Slides `p` through the board-local points of `path`, one step each step time with the
    // slide sound at each start, then runs `onComplete`. Driven by the board's frame step, so
    // it stands still while the game is paused.
    void MovePieceWithPath(Piece& p, const std::vector<platform::Vec3>& path,
                           std::function<void()> onComplete);
    // A tween shrinking the view on (x, y) away, with the capture sound at its start and the
    // view parked at full size at its end; none when no view stands there.
    std::optional<platform::TweenHandle> KillPiece(int x, int y);
    // Parks every view, then puts one on each piece of the engine's position, crowned
    // exactly on kings, with the board back on its first placement meanwhile.
    void UndoRestorePosition();
    // Gives every red view the first picture and every black view the second.
    void UpdatePieceSkin(const platform::PictureRef& RedSide,
                         const platform::PictureRef& BlackSide);

    // The view standing for square (x, y), or null.
    Piece* getPiece(int x, int y) const;
    // Puts a view or marker on a square at once, in world coordinates; views and markers
    // are placed so while the board stands at its template transform.
    void ChangePosition(platform::SceneObject& obj, int x, int y);
    // The board-local point of a square.
    platform::Vec3 ConvertToBoardPosition(platform::Vec3 position) const;

    void turnPlayed(const Assets::Script::Turn& turn) override {
        UpdateMakeSequenceMoveVisually(turn);
    }
    void turnsTakenBack() override { UndoRestorePosition(); }

private:
    void park(Piece& p);

    platform::Component& board;
    const BoardGrid& grid;
    const std::unique_ptr<Assets::Script::CheckersLogic>& logic;
    BoardTurnCycle& flow;
    BoardEvents& events;
    std::vector<Piece*> red;
    std::vector<Piece*> black;
    bool animating = false;
};
