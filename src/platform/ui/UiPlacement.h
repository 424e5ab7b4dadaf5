#pragma once

#include "platform/core/Math.h"
#include "platform/ui/UiRect.h"

namespace platform {

class SceneObject;

// Where user-interface content shows, given where its UiRect lays it out. Layout (anchors,
// sizes) never looks at transforms; then each object's transform moves what it and its
// descendants show: its local scale (x, y) scales about the pivot of its laid-out
// rectangle, and its local position (x, y) moves it by that many canvas units of its
// parent's space. Parents' placements apply to their children in turn, so a dialog that
// grows from scale 0 to 1 grows with all its content, and a panel moved by its local
// position carries its content along. The canvas object's own transform and every
// rotation are ignored. An object without a UiRect scales about the pivot of its nearest
// ancestor's rectangle.
//
// A placement is the map p -> offset + scale p (each axis apart), canvas units to canvas
// units.
class UiPlacement {
public:
    Vec2 scale{1, 1};
    Vec2 offset;

    Vec2 apply(Vec2 p) const { return {offset.x + scale.x * p.x, offset.y + scale.y * p.y}; }
    // A rectangle through the map (a mirroring scale still gives a proper rectangle).
    CanvasRect apply(const CanvasRect& r) const;
    // This map after `inner`: first inner, then this.
    UiPlacement then(const UiPlacement& inner) const;

    // What an object's transform adds, for a laid-out pivot at `pivotPoint`.
    static UiPlacement localOf(const SceneObject& object, Vec2 pivotPoint);
    // The whole map for an object's content, from its canvas (or its root) down.
    static UiPlacement of(const SceneObject& object);
    // Where an element's rectangle shows, in canvas units.
    static CanvasRect shownRect(const UiRect& rect);
};

}  // namespace platform
