#include "platform/ui/UiScrollView.h"

#include <algorithm>

#include "platform/objects/SceneObject.h"
#include "platform/ui/UiPlacement.h"
#include "platform/ui/UiRect.h"

namespace platform {

UiRect* UiScrollView::viewport() const {
    if (UiRect* v = viewport_.get()) return v;
    return component<UiRect>();
}

Vec2 UiScrollView::contentPosition() const {
    const UiRect* c = content_.get();
    return c != nullptr ? c->transform().localPosition().xy() : Vec2{};
}

void UiScrollView::setContentPosition(Vec2 position) {
    UiRect* c = content_.get();
    if (c == nullptr) return;
    const Vec3 old = c->transform().localPosition();
    c->transform().setLocalPosition({position.x, position.y, old.z});
    onScrolled_.raise(position);
}

Vec2 UiScrollView::clampedContentPosition(Vec2 position) const {
    const UiRect* c = content_.get();
    const UiRect* v = viewport();
    if (c == nullptr || v == nullptr) return position;
    // Bounds are worked out where things show, then brought back into the content
    // parent's units, so scaled windows and content still line up.
    const CanvasRect window = UiPlacement::shownRect(*v);
    const CanvasRect shown = UiPlacement::shownRect(*c);
    const UiPlacement parent =
        c->object().parent() != nullptr ? UiPlacement::of(*c->object().parent()) : UiPlacement{};
    const Vec2 now = contentPosition();
    // The shift (in shown units) of the content from where it is now that `position` asks.
    const Vec2 wanted{(position.x - now.x) * parent.scale.x, (position.y - now.y) * parent.scale.y};
    // Content at least as long as the window may shift between putting its far edge on
    // the window's far edge (lowest) and its near edge on the window's near edge (highest).
    auto clampAxis = [](float shift, float lowest, float highest, bool fits, float pinned) {
        return fits ? pinned : std::max(lowest, std::min(shift, highest));
    };
    Vec2 shift = wanted;
    if (horizontal_) {
        shift.x = clampAxis(wanted.x, window.max().x - shown.max().x, window.x - shown.x,
                            shown.width < window.width, window.x - shown.x);
    }
    if (vertical_) {
        shift.y = clampAxis(wanted.y, window.max().y - shown.max().y, window.y - shown.y,
                            shown.height < window.height, window.max().y - shown.max().y);
    }
    auto back = [](float s, float scale) { return scale == 0 ? 0.0f : s / scale; };
    return {now.x + back(shift.x, parent.scale.x), now.y + back(shift.y, parent.scale.y)};
}

void UiScrollView::whenDragStarts(const PointerEvent& e) {
    dragging_ = true;
    dragStartContent_ = contentPosition();
    dragStartPointer_ = e.pressPosition;
}

void UiScrollView::whenDragged(const PointerEvent& e) {
    if (!dragging_ || content_.get() == nullptr) return;
    const UiRect* c = content_.get();
    const UiPlacement parent =
        c->object().parent() != nullptr ? UiPlacement::of(*c->object().parent()) : UiPlacement{};
    auto back = [](float s, float scale) { return scale == 0 ? 0.0f : s / scale; };
    const Vec2 moved = e.position - dragStartPointer_;
    Vec2 wanted = dragStartContent_;
    if (horizontal_) wanted.x += back(moved.x, parent.scale.x);
    if (vertical_) wanted.y += back(moved.y, parent.scale.y);
    const Vec2 next = clampedContentPosition(wanted);
    if (next == contentPosition()) return;
    setContentPosition(next);
}

}  // namespace platform
