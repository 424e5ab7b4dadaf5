/*
 * Turns pointer positions into a value from 0 to 1 and shows it through the horizontal anchors of
 * the fill and handle rectangles. A press or drag goes through valueAt to setValue, which stops
 * when nothing changes. value_ is assigned only in setValueQuietly, which also moves the
 * rectangles, so listeners run after the display is up to date.
 */
#include "platform/ui/UiSlider.h"

#include <algorithm>

#include "platform/objects/SceneObject.h"
#include "platform/ui/UiPlacement.h"
#include "platform/ui/UiRect.h"

namespace platform {

void UiSlider::setValue(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    if (v == value_) return;
    setValueQuietly(v);
    onValueChanged_.raise(value_);
}

void UiSlider::setValueQuietly(float v) {
    value_ = std::clamp(v, 0.0f, 1.0f);
    showValue();
}

void UiSlider::setFillRect(UiRect* rect) {
    fill_ = Handle<UiRect>(rect);
    showValue();
}

void UiSlider::setHandleRect(UiRect* rect) {
    handle_ = Handle<UiRect>(rect);
    showValue();
}

// A track 200 units wide starting at x = 100 gives 0.25 for a point at x = 150. With no rectangle
// or no width it answers the current value, which setValue then treats as no change.
float UiSlider::valueAt(Vec2 point) const {
    const auto* rect = component<UiRect>();
    if (rect == nullptr) return value_;
    const CanvasRect track = UiPlacement::shownRect(*rect);
    if (track.width <= 0) return value_;
    return std::clamp((point.x - track.x) / track.width, 0.0f, 1.0f);
}

void UiSlider::whenPointerDown(const PointerEvent& e) {
    UiControl::whenPointerDown(e);
    if (isInteractable()) setValue(valueAt(e.position));
}

void UiSlider::whenDragged(const PointerEvent& e) {
    if (isInteractable()) setValue(valueAt(e.position));
}

void UiSlider::showValue() {
    if (UiRect* fill = fill_.get()) {
        fill->setAnchorMin({0, fill->anchorMin().y});
        fill->setAnchorMax({value_, fill->anchorMax().y});
    }
    if (UiRect* handle = handle_.get()) {
        handle->setAnchorMin({value_, handle->anchorMin().y});
        handle->setAnchorMax({value_, handle->anchorMax().y});
    }
}

}  // namespace platform
