/*
 * Raises the click listeners only while the button can be used.
 */
#include "platform/ui/UiButton.h"

namespace platform {

bool UiButton::click() {
    if (!isActiveAndEnabled() || !isInteractable()) return false;
    onClick_.raise();
    return true;
}

}  // namespace platform
