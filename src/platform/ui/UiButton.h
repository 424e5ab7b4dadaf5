#pragma once

#include "platform/ui/UiControl.h"
#include "platform/ui/UiEvent.h"

namespace platform {

// A button: a click (a press and its release on the same button) runs its click listeners
// while it can be used.
class UiButton : public UiControl {
public:
    UiEvent<>& onClick() { return onClick_; }

    // Clicks it from code: the listeners run when it is active, enabled and can be used.
    // Returns whether they ran.
    bool click();

protected:
    void whenClicked(const PointerEvent&) override { click(); }

private:
    UiEvent<> onClick_;
};

}  // namespace platform
