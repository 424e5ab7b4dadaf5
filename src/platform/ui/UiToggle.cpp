/*
 * Keeps the check mark object's active flag in step with the on state: setting either the state or
 * the mark ends in showMark, and listeners run only after that.
 */
#include "platform/ui/UiToggle.h"

#include "platform/objects/SceneObject.h"

namespace platform {

void UiToggle::setIsOn(bool on) {
    if (on == on_) return;
    setIsOnQuietly(on);
    onValueChanged_.raise(on);
}

void UiToggle::setIsOnQuietly(bool on) {
    on_ = on;
    showMark();
}

void UiToggle::setCheckmark(SceneObject* mark) {
    checkmark_ = Handle<SceneObject>(mark);
    showMark();
}

void UiToggle::showMark() {
    if (SceneObject* mark = checkmark_.get()) mark->setActive(on_);
}

void UiToggle::whenClicked(const PointerEvent&) {
    if (isInteractable()) setIsOn(!on_);
}

}  // namespace platform
