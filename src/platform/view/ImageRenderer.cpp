/*
 * Gives each renderer its creation index, limits its opacity and works out its size in world
 * units.
 */
#include "platform/view/ImageRenderer.h"

#include <algorithm>

#include "platform/core/CreationOrder.h"

namespace platform {

ImageRenderer::ImageRenderer() : creation_(CreationOrder::next()) {}

void ImageRenderer::setAlpha(float a) {
    colour_.a = std::clamp(a, 0.0f, 1.0f);
}

Vec2 ImageRenderer::drawingSize() const {
    if (sizeSet_) return size_;
    if (!picture_) return {};
    // A picture of 250 by 100 pixels comes out 2.5 by 1 units.
    return {static_cast<float>(picture_->width) / kPixelsPerUnit,
            static_cast<float>(picture_->height) / kPixelsPerUnit};
}

void ImageRenderer::setDrawingSize(Vec2 size) {
    size_ = size;
    sizeSet_ = true;
}

}  // namespace platform
