#pragma once

#include "platform/core/Math.h"
#include "platform/objects/Component.h"

namespace platform {

// An axis-aligned rectangle in canvas units: lower-left corner, width and height (y up).
struct CanvasRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    constexpr Vec2 min() const { return {x, y}; }
    constexpr Vec2 max() const { return {x + width, y + height}; }
    constexpr Vec2 size() const { return {width, height}; }
    constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

// Where a user-interface element sits inside its parent element. Its corners hang on two
// anchor points given as fractions of the parent's rectangle (0 = left or bottom edge,
// 1 = right or top edge); with both anchors on one point the element keeps its own size,
// with them apart it stretches with the parent. The anchored position places the pivot
// relative to the anchors, the size delta is what the element adds to the anchors' span.
// The parent is the nearest ancestor object that has a UiRect; without one the element
// resolves against an empty rectangle at the origin (the canvas object itself does so).
class UiRect : public Component {
public:
    Vec2 anchorMin() const { return anchorMin_; }
    void setAnchorMin(Vec2 a) { anchorMin_ = a; }
    Vec2 anchorMax() const { return anchorMax_; }
    void setAnchorMax(Vec2 a) { anchorMax_ = a; }
    // The point of the element (as fractions of its own size) the anchored position places
    // and that scaling and turning happen around.
    Vec2 pivot() const { return pivot_; }
    void setPivot(Vec2 p) { pivot_ = p; }
    // The pivot's offset from the anchors' reference point, in canvas units.
    Vec2 anchoredPosition() const { return anchoredPosition_; }
    void setAnchoredPosition(Vec2 p) { anchoredPosition_ = p; }
    // The element's size minus the span between its anchors, in canvas units.
    Vec2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(Vec2 d) { sizeDelta_ = d; }

    // The lower-left corner's offset from the lower-left anchor.
    Vec2 offsetMin() const;
    // Moves the lower-left corner; the upper-right corner stays where it is.
    void setOffsetMin(Vec2 offset);
    // The upper-right corner's offset from the upper-right anchor.
    Vec2 offsetMax() const;
    // Moves the upper-right corner; the lower-left corner stays where it is.
    void setOffsetMax(Vec2 offset);

    // The rectangle of the nearest ancestor object with a UiRect, or null.
    UiRect* parentRect() const;
    // The element's rectangle in canvas units, resolved against its parents.
    CanvasRect rect() const;
    // The element resolved against a given parent rectangle.
    CanvasRect rectIn(const CanvasRect& parent) const;
    Vec2 center() const { return rect().center(); }
    // The pivot's place in canvas units.
    Vec2 pivotPoint() const;

private:
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_;
    Vec2 sizeDelta_;
};

}  // namespace platform
