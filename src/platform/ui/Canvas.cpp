/*
 * Derives one scale from the screen's pixel size and takes the canvas size, both point conversions
 * and the UiRect's size from it. Nothing is cached, so a resize shows at the next call.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/ui/UiRect.h"

namespace platform {

float Canvas::scaleFactorFor(const ScreenSize& screen) {
    // A minimised window has no area; keep the layout sensible rather than divide by zero.
    if (screen.width <= 0 || screen.height <= 0) return 1;
    // The smaller ratio lets both reference sides fit: 540 x 1920 gives min(0.5, 1) = 0.5, hence a
    // canvas of 1080 x 3840.
    return std::min(static_cast<float>(screen.width) / kReferenceResolution.x,
                    static_cast<float>(screen.height) / kReferenceResolution.y);
}

Vec2 Canvas::sizeFor(const ScreenSize& screen) {
    if (screen.width <= 0 || screen.height <= 0) return kReferenceResolution;
    const float factor = scaleFactorFor(screen);
    return {static_cast<float>(screen.width) / factor, static_cast<float>(screen.height) / factor};
}

float Canvas::scaleFactor() const {
    return scaleFactorFor(world().screen());
}

Vec2 Canvas::size() const {
    return sizeFor(world().screen());
}

Vec2 Canvas::screenToCanvas(Vec2 pixels) const {
    return pixels * (1.0f / scaleFactor());
}

Vec2 Canvas::canvasToScreen(Vec2 point) const {
    return point * scaleFactor();
}

void Canvas::fitToScreen() {
    auto* rect = component<UiRect>();
    if (rect == nullptr) rect = object().addComponent<UiRect>();
    // Runs every frame, so changes made elsewhere to these five values do not last.
    rect->setAnchorMin({0, 0});
    rect->setAnchorMax({0, 0});
    rect->setPivot({0, 0});
    rect->setAnchoredPosition({0, 0});
    rect->setSizeDelta(size());
}

}  // namespace platform
