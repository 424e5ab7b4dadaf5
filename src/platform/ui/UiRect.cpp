/*
 * Resolves anchors, pivot, position and size delta into rectangles, and turns corner offsets back
 * into position and size. Only the latter are stored; offsets and rectangles are computed on each
 * call, climbing through the parent rectangles.
 */
#include "platform/ui/UiRect.h"

#include "platform/objects/SceneObject.h"

namespace platform {

namespace {
constexpr Vec2 times(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}
}  // namespace

Vec2 UiRect::offsetMin() const {
    return anchoredPosition_ - times(sizeDelta_, pivot_);
}

Vec2 UiRect::offsetMax() const {
    return anchoredPosition_ + times(sizeDelta_, Vec2{1 - pivot_.x, 1 - pivot_.y});
}

void UiRect::setOffsetMin(Vec2 offset) {
    // The corner moves by `shift`: the size loses it and the pivot follows by its share of
    // the way, which leaves the opposite corner fixed.
    const Vec2 shift = offset - offsetMin();
    // With width 100, pivot 0.5 and position 0, moving the left offset from -50 to -30 gives shift
    // 20, width 80 and position 10; the right offset stays 10 + 40 = 50.
    sizeDelta_ = sizeDelta_ - shift;
    anchoredPosition_ = anchoredPosition_ + times(shift, Vec2{1 - pivot_.x, 1 - pivot_.y});
}

void UiRect::setOffsetMax(Vec2 offset) {
    const Vec2 shift = offset - offsetMax();
    sizeDelta_ = sizeDelta_ + shift;
    anchoredPosition_ = anchoredPosition_ + times(shift, pivot_);
}

UiRect* UiRect::parentRect() const {
    for (SceneObject* o = object().parent(); o != nullptr; o = o->parent()) {
        if (auto* r = o->component<UiRect>()) return r;
    }
    return nullptr;
}

CanvasRect UiRect::rectIn(const CanvasRect& parent) const {
    const Vec2 low = parent.min() + times(anchorMin_, parent.size()) + offsetMin();
    const Vec2 high = parent.min() + times(anchorMax_, parent.size()) + offsetMax();
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

CanvasRect UiRect::rect() const {
    const UiRect* parent = parentRect();
    // Without a parent rectangle the anchors add nothing, so the offsets alone are the corners.
    return rectIn(parent != nullptr ? parent->rect() : CanvasRect{});
}

Vec2 UiRect::pivotPoint() const {
    const CanvasRect r = rect();
    return r.min() + times(pivot_, r.size());
}

}  // namespace platform
