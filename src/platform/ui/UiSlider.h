#pragma once

#include "platform/core/Handle.h"
#include "platform/ui/UiControl.h"
#include "platform/ui/UiEvent.h"

namespace platform {

class UiRect;

// A value from 0 to 1 along a horizontal track (the slider's own rectangle, left = 0). A
// press on the track moves the value to the pointer and dragging carries it along; every
// change, by the player or from code, runs its change listeners. It shows the value by
// stretching its fill rectangle from the left edge of its parent to the value and by
// moving the anchors of its handle rectangle to the value.
class UiSlider : public UiControl {
public:
    float value() const { return value_; }
    // Sets the value, clamped to 0 … 1; the listeners run when it changes.
    void setValue(float v);
    void setValueQuietly(float v);

    UiEvent<float>& onValueChanged() { return onValueChanged_; }

    UiRect* fillRect() const { return fill_.get(); }
    void setFillRect(UiRect* rect);
    UiRect* handleRect() const { return handle_.get(); }
    void setHandleRect(UiRect* rect);

    // The value under a point in canvas units (clamped to the track).
    float valueAt(Vec2 point) const;

protected:
    bool takesDrags() const override { return true; }
    // The handle follows the pointer at once, without the usual dead zone.
    float dragThreshold() const override { return 0; }
    void whenPointerDown(const PointerEvent& e) override;
    void whenDragged(const PointerEvent& e) override;

private:
    void showValue();

    float value_ = 0;
    UiEvent<float> onValueChanged_;
    Handle<UiRect> fill_;
    Handle<UiRect> handle_;
};

}  // namespace platform
