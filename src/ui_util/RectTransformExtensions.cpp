/*
 * Looks up a preset's anchors in a constant table and animates a rectangle toward them. The table
 * is indexed by the enum's numeric value, so its rows must stay in the order of AnchorPresets.
 * SetAnchor gets its target from AnchorsOf and leaves the movement to the tween manager of the
 * rectangle's world.
 */
#include "ui_util/RectTransformExtensions.h"

#include <array>

#include "platform/objects/World.h"
#include "platform/time/Tween.h"
#include "platform/ui/UiRect.h"

using platform::Vec2;

namespace {

// Indexed by the preset's value.
constexpr std::array<RectTransformExtensions::Anchors, 17> kPresetAnchors{{
    {{0, 1}, {0, 1}},              // TopLeft
    {{0.5f, 1}, {0.5f, 1}},        // TopCenter
    {{1, 1}, {1, 1}},              // TopRight
    {{0, 0.5f}, {0, 0.5f}},        // MiddleLeft
    {{0.5f, 0.5f}, {0.5f, 0.5f}},  // MiddleCenter
    {{1, 0.5f}, {1, 0.5f}},        // MiddleRight
    {{0, 0}, {0, 0}},              // BottomLeft
    {{0.5f, 0}, {0.5f, 0}},        // BottonCenter
    {{1, 0}, {1, 0}},              // BottomRight
    {{0, 0}, {0, 0}},              // BottomStretch
    {{0, 0}, {0, 1}},              // VertStretchLeft
    {{1, 0}, {1, 1}},              // VertStretchRight
    {{0.5f, 0}, {0.5f, 1}},        // VertStretchCenter
    {{0, 1}, {1, 1}},              // HorStretchTop
    {{0, 0.5f}, {1, 0.5f}},        // HorStretchMiddle
    {{0, 0}, {1, 0}},              // HorStretchBottom
    {{0, 0}, {1, 1}},              // StretchAll
}};

}  // namespace

RectTransformExtensions::Anchors RectTransformExtensions::AnchorsOf(AnchorPresets allign) {
    const int index = static_cast<int>(allign);
    // Both ends are tested while the index is still signed, since a negative value cast to
    // std::size_t would become huge. With 17 rows, 16 is the last valid index and 17 falls back to
    // the corner.
    if (index < 0 || index >= static_cast<int>(kPresetAnchors.size())) return {{0, 0}, {0, 0}};
    return kPresetAnchors[static_cast<std::size_t>(index)];
}

void RectTransformExtensions::SetAnchor(platform::UiRect& source, AnchorPresets allign,
                                        float offsetX, float offsetY, float duration,
                                        platform::EasingCurve ease) {
    const Anchors target = AnchorsOf(allign);
    platform::TweenManager& tweens = source.world().tweens();
    // The three tweens share duration and curve so that anchors and position move in step and
    // arrive together.
    tweens.moveAnchorMin(source, target.min, duration).ease(ease);
    tweens.moveAnchorMax(source, target.max, duration).ease(ease);
    tweens.moveAnchoredPosition(source, {offsetX, offsetY}, duration).ease(ease);
}
