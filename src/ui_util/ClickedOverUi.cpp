#include "ui_util/ClickedOverUi.h"

#include "platform/input/InputState.h"
#include "platform/objects/World.h"

namespace Vellum {

bool ClickedOverUi::Check() {
    return Check(platform::World::current().input());
}

bool ClickedOverUi::Check(const platform::InputState& input) {
    if (input.pointerOverUi()) return true;
    if (input.touchCount() > 0) {
        const platform::Touch& first = input.touches().front();
        // Only as the touch begins: a finger dragged onto a button later is not a click on it.
        if (first.phase == platform::TouchPhase::Began) return input.pointerOverUi(first.fingerId);
    }
    return false;
}

}  // namespace Vellum
