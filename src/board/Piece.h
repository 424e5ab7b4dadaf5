#pragma once

#include "platform/core/Handle.h"
#include "platform/objects/Component.h"
#include "rules/Position.h"

namespace platform {
class ImageRenderer;
class SceneObject;
}  // namespace platform
class CheckerBoard;

// The view of one piece: which square it stands for and whether it shows the crown mark.
// Views are matched to squares only through currentPosOnBoard.
class Piece : public platform::Component {
public:
    // The name of the crown mark's child object in the piece templates.
    static constexpr const char* kKingIconName = "KingIcon";
    // The square of a view that is off the board.
    static constexpr Assets::Script::Position kParked{99, 99};
    // Drawing order of a view at rest, and of a moving view, drawn over the others.
    static constexpr int kRestingOrder = 1;
    static constexpr int kMovingOrder = 2;

    // The board that created the view.
    platform::Handle<CheckerBoard> Board;
    // The crown mark inside the view; shown when the piece is a king.
    platform::Handle<platform::SceneObject> kingIcon;
    // The square the view stands for; kParked while off the board.
    Assets::Script::Position currentPosOnBoard = kParked;

    // Shows the crown mark, with the king sound when `playSound`; nothing if already shown.
    void CrownKing(bool playSound);
    // Hides the crown mark.
    void UncrownKing();
    // Whether the crown mark is shown.
    bool IsCrowned() const;
    // The view's image renderer, or null.
    platform::ImageRenderer* Renderer() const;
    // Draws the view, crown mark included, at `order`.
    void SetDrawingOrder(int order);
    // The view's drawing order (kRestingOrder when it has no renderer).
    int DrawingOrder() const;

protected:
    // Finds the crown mark by name when the template did not set it.
    void whenCreated() override;
};
