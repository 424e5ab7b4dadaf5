/*
 * Works out where laid-out content shows by composing one scale-and-offset map per object, from
 * the canvas or root down to the object asked about. Nothing is cached, so each call reads the
 * transforms and rectangles as they are now.
 */
#include "platform/ui/UiPlacement.h"

#include <algorithm>

#include "platform/objects/SceneObject.h"
#include "platform/ui/Canvas.h"

namespace platform {

CanvasRect UiPlacement::apply(const CanvasRect& r) const {
    const Vec2 a = apply(r.min());
    const Vec2 b = apply(r.max());
    // A negative scale swaps the corners, so they are sorted again to keep width and height from
    // going negative.
    const float x0 = std::min(a.x, b.x);
    const float y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0};
}

UiPlacement UiPlacement::then(const UiPlacement& inner) const {
    return {{scale.x * inner.scale.x, scale.y * inner.scale.y}, apply(inner.offset)};
}

// The offset keeps the pivot still under scaling: pivot 100, scale 0.5 and position 0 give offset
// 50, so 100 stays at 100 while 120 shows at 110.
UiPlacement UiPlacement::localOf(const SceneObject& object, Vec2 pivotPoint) {
    const Vec3 s = object.transform().localScale();
    const Vec3 t = object.transform().localPosition();
    return {{s.x, s.y},
            {t.x + pivotPoint.x - s.x * pivotPoint.x, t.y + pivotPoint.y - s.y * pivotPoint.y}};
}

namespace {

bool isCanvasObject(const SceneObject& o) {
    const auto* c = o.component<Canvas>();
    return c != nullptr && c->enabled();
}

// The laid-out pivot an object scales about.
Vec2 layoutPivot(const SceneObject& object) {
    for (const SceneObject* o = &object; o != nullptr; o = o->parent()) {
        if (const auto* r = o->component<UiRect>()) return r->pivotPoint();
    }
    return {};
}

}  // namespace

UiPlacement UiPlacement::of(const SceneObject& object) {
    // The recursion ends here with the identity map, which leaves out the canvas's or root's own
    // transform.
    if (isCanvasObject(object) || object.parent() == nullptr) return {};
    return of(*object.parent()).then(localOf(object, layoutPivot(object)));
}

CanvasRect UiPlacement::shownRect(const UiRect& rect) {
    return of(rect.object()).apply(rect.rect());
}

}  // namespace platform
