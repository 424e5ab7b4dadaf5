#pragma once

#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiEvent.h"

namespace platform {

class UiRect;

// A window onto content larger than itself. The window (the viewport) is the scroll
// view's own rectangle unless another is set; the content is a UiRect below it that moves
// by its object's local position (see UiPlacement), so code and tweens that move the
// content's local position scroll it too. Dragging anywhere over the scroll view (also
// over buttons inside it, which then do not click) moves the content with the pointer
// along the enabled axes, kept within bounds: content wider than the window never shows a
// gap at either side; content narrower than the window stays against its left edge (and,
// vertically, against its top edge). Moving the content from code is not held to bounds.
// Content is not clipped to the window when drawn.
class UiScrollView : public UiElement {
public:
    UiScrollView() : UiElement(true) {}

    UiRect* content() const { return content_.get(); }
    void setContent(UiRect* content) { content_ = Handle<UiRect>(content); }
    // The window; null means the scroll view's own rectangle.
    UiRect* viewport() const;
    void setViewport(UiRect* viewport) { viewport_ = Handle<UiRect>(viewport); }

    bool horizontal() const { return horizontal_; }
    void setHorizontal(bool on) { horizontal_ = on; }
    bool vertical() const { return vertical_; }
    void setVertical(bool on) { vertical_ = on; }

    // The content's local position (x, y).
    Vec2 contentPosition() const;
    // Moves the content there at once (not held to bounds); the listeners run.
    void setContentPosition(Vec2 position);
    // The nearest content position to `position` that keeps the content within bounds.
    Vec2 clampedContentPosition(Vec2 position) const;

    // Runs with the content's new local position whenever it moves through the scroll view.
    UiEvent<Vec2>& onScrolled() { return onScrolled_; }

    // Whether a drag is moving the content now.
    bool dragging() const { return dragging_; }

protected:
    bool takesDrags() const override { return true; }
    void whenDragStarts(const PointerEvent& e) override;
    void whenDragged(const PointerEvent& e) override;
    void whenDragEnds(const PointerEvent&) override { dragging_ = false; }
    void whenDisabled() override { dragging_ = false; }

private:
    Handle<UiRect> content_;
    Handle<UiRect> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    bool dragging_ = false;
    Vec2 dragStartContent_;
    Vec2 dragStartPointer_;
    UiEvent<Vec2> onScrolled_;
};

}  // namespace platform
