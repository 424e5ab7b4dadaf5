/*
 * Clamps opacity and fill share as they are set: 1.5 is stored as 1.
 */
#include "platform/UiImage.h"

#include <algorithm>

namespace platform {

void UiImage::setAlpha(float a) {
    colour_.a = std::clamp(a, 0.0f, 1.0f);
}

void UiImage::setFillAmount(float amount) {
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

}  // namespace platform
