/*
 * Clamps an image's fill amount, so 1.4 is stored as 1.
 */
#include "platform/ui/UiImage.h"

#include <algorithm>

namespace platform {

void UiImage::setFillAmount(float amount) {
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

}  // namespace platform
