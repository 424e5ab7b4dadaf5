#pragma once

#include "platform/ui/UiElement.h"
#include "platform/ui/UiEvent.h"

namespace platform {

// Lets code hear the pointer on any user-interface object: enter and exit (also over its
// descendants), and down and up of presses that reach the object. It takes presses itself,
// so a press on a child without a control of its own reaches it; it does not catch the
// pointer on its own (a picture or control on the object does), unless told to.
class UiPointerListener : public UiElement {
public:
    UiPointerListener() : UiElement(false) {}

    UiEvent<const PointerEvent&>& onEnter() { return onEnter_; }
    UiEvent<const PointerEvent&>& onExit() { return onExit_; }
    UiEvent<const PointerEvent&>& onDown() { return onDown_; }
    UiEvent<const PointerEvent&>& onUp() { return onUp_; }
    UiEvent<const PointerEvent&>& onClick() { return onClick_; }

protected:
    bool takesPresses() const override { return true; }
    void whenPointerEnters(const PointerEvent& e) override { onEnter_.raise(e); }
    void whenPointerExits(const PointerEvent& e) override { onExit_.raise(e); }
    void whenPointerDown(const PointerEvent& e) override { onDown_.raise(e); }
    void whenPointerUp(const PointerEvent& e) override { onUp_.raise(e); }
    void whenClicked(const PointerEvent& e) override { onClick_.raise(e); }

private:
    UiEvent<const PointerEvent&> onEnter_;
    UiEvent<const PointerEvent&> onExit_;
    UiEvent<const PointerEvent&> onDown_;
    UiEvent<const PointerEvent&> onUp_;
    UiEvent<const PointerEvent&> onClick_;
};

}  // namespace platform
