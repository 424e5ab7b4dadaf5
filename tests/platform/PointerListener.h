#pragma once

#include "platform/ui/UiElement.h"
#include "platform/ui/UiEvent.h"

namespace uitest {

using platform::PointerEvent;
using platform::UiEvent;

// Lets a test hear what the user interface tells an object about the pointer: enter and
// exit (also over its descendants), and down, up and click of presses that reach the
// object. It takes presses itself, so a press on a child without a control of its own
// reaches it; it does not catch the pointer on its own (a picture or control on the object
// does).
class PointerListener : public platform::UiElement {
public:
    PointerListener() : UiElement(false) {}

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

}  // namespace uitest
