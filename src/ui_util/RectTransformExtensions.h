#pragma once

#include "platform/core/Easing.h"
#include "platform/core/Math.h"
#include "ui_util/AnchorPresets.h"

namespace platform {
class UiRect;
}

// Animations of user-interface rectangles shared by the screens.
class RectTransformExtensions {
public:
    // The anchor minimum and maximum a preset stands for.
    struct Anchors {
        platform::Vec2 min;
        platform::Vec2 max;
    };

    // The anchors of `allign`; a value that is no preset gives the bottom-left corner for
    // both, as BottomStretch does.
    static Anchors AnchorsOf(AnchorPresets allign);

    // Animates `source` to the anchors of `allign` and its anchored position to
    // (offsetX, offsetY): three tweens started at once (anchor minimum, anchor maximum,
    // anchored position), each over `duration` seconds along `ease`.
    static void SetAnchor(platform::UiRect& source, AnchorPresets allign, float offsetX,
                          float offsetY, float duration,
                          platform::EasingCurve ease = platform::Ease::Default);
};
