#pragma once

#include "platform/core/Handle.h"
#include "platform/ui/ColourBlock.h"
#include "platform/ui/UiElement.h"

namespace platform {

class UiGraphic;

// What buttons, toggles, drop-down lists and sliders share: whether they can be used, and
// a colour block whose tint shows their state on a target graphic. The state is disabled
// when the control cannot be used (its own flag, or a fade group above that is not
// interactable), pressed while a press that began on it is held, highlighted while the
// pointer is over it, normal otherwise. A control catches the pointer over its whole
// rectangle and takes presses even when it cannot be used: a press on a disabled button
// does nothing, but it does not reach the game either.
class UiControl : public UiElement {
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    // The control's own flag.
    bool interactable() const { return interactable_; }
    void setInteractable(bool on);
    // Its own flag and that of every fade group above it.
    bool isInteractable() const;

    const ColourBlock& colours() const { return colours_; }
    void setColours(const ColourBlock& c);

    // The graphic that shows the state: the one set, or else the first UiGraphic on the
    // control's own object.
    UiGraphic* targetGraphic() const;
    void setTargetGraphic(UiGraphic* graphic);

    State state() const;
    // The tint of the current state, multiplier applied.
    Colour stateColour() const;
    // Lays the current state's tint over the target graphic. Runs whenever the state may
    // have changed and every frame (fade groups change without telling).
    void refreshLook();

protected:
    UiControl() : UiElement(true) {}

    bool takesPresses() const override { return true; }
    void whenPointerEnters(const PointerEvent&) override;
    void whenPointerExits(const PointerEvent&) override;
    void whenPointerDown(const PointerEvent&) override;
    void whenPointerUp(const PointerEvent&) override;
    void whenEnabled() override { refreshLook(); }
    void whenDisabled() override;
    void everyFrame() override { refreshLook(); }

private:
    bool interactable_ = true;
    bool inside_ = false;
    bool held_ = false;
    ColourBlock colours_;
    Handle<UiGraphic> target_;
    bool targetSet_ = false;
};

}  // namespace platform
