#pragma once

#include "platform/core/Handle.h"
#include "platform/ui/UiControl.h"
#include "platform/ui/UiEvent.h"

namespace platform {

class SceneObject;

// A switch that is on or off. A click flips it; every change, by the player or from code,
// runs its change listeners with the new state. Setting the state it already has changes
// nothing and runs nothing.
class UiToggle : public UiControl {
public:
    bool isOn() const { return on_; }
    // Sets the state; the listeners run when it changes.
    void setIsOn(bool on);
    // Sets the state without running the listeners (for a screen that restores its
    // controls before it listens to them).
    void setIsOnQuietly(bool on);

    UiEvent<bool>& onValueChanged() { return onValueChanged_; }

    // An object shown while the toggle is on and hidden while it is off (a check mark).
    SceneObject* checkmark() const { return checkmark_.get(); }
    void setCheckmark(SceneObject* mark);

protected:
    void whenClicked(const PointerEvent&) override;

private:
    void showMark();

    bool on_ = false;
    UiEvent<bool> onValueChanged_;
    Handle<SceneObject> checkmark_;
};

}  // namespace platform
