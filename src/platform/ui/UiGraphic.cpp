/*
 * Combines a graphic's own colour with its control's tint, changing neither.
 */
#include "platform/ui/UiGraphic.h"

#include <algorithm>

namespace platform {

void UiGraphic::setAlpha(float a) {
    colour_.a = std::clamp(a, 0.0f, 1.0f);
}

Colour UiGraphic::shownColour() const {
    // A tint above 1 brightens only up to full: 0.8 x 1.5 shows as 1.
    auto c = [](float p, float q) { return std::clamp(p * q, 0.0f, 1.0f); };
    return {c(colour_.r, stateTint_.r), c(colour_.g, stateTint_.g), c(colour_.b, stateTint_.b),
            c(colour_.a, stateTint_.a)};
}

}  // namespace platform
