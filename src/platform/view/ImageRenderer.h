#pragma once

#include <cstdint>
#include <utility>

#include "platform/core/Colour.h"
#include "platform/core/Math.h"
#include "platform/media/Picture.h"
#include "platform/objects/Component.h"

namespace platform {

// A picture in the scene (a board, a piece, a hint marker), drawn under the main camera
// where its object's world transform puts it: centred on the object's position, turned by
// its rotation about z and stretched by its scale. Renderers are drawn back to front by
// drawing order; equal orders keep the order the renderers were created in. Only the data
// lives here; FrameDrawing reads it.
class ImageRenderer : public Component {
public:
    // World units per picture pixel when no drawing size is set: a 100-pixel picture is
    // one unit across.
    static constexpr float kPixelsPerUnit = 100;

    ImageRenderer();

    // What it shows; nothing is drawn without a picture.
    const PictureRef& picture() const { return picture_; }
    void setPicture(PictureRef picture) { picture_ = std::move(picture); }

    // The tint the picture is multiplied by (white: as drawn).
    Colour colour() const { return colour_; }
    void setColour(Colour c) { colour_ = c; }
    // The tint's opacity, 0 to 1; values outside are clamped.
    float alpha() const { return colour_.a; }
    void setAlpha(float a);

    // Lower orders are drawn first (further back).
    int drawingOrder() const { return order_; }
    void setDrawingOrder(int order) { order_ = order; }

    // The size in world units before the object's scale: the one set, else the picture's
    // size in pixels / kPixelsPerUnit (zero without a picture).
    Vec2 drawingSize() const;
    // Fixes the drawing size, whatever picture is shown later.
    void setDrawingSize(Vec2 size);
    // Goes back to following the picture's own size.
    void useNaturalSize() { sizeSet_ = false; }

    // Mirrors the picture left to right / top to bottom.
    bool flipX() const { return flipX_; }
    void setFlipX(bool on) { flipX_ = on; }
    bool flipY() const { return flipY_; }
    void setFlipY(bool on) { flipY_ = on; }

    // Orders renderers and particle effects of equal drawing order: creation order.
    std::uint64_t creationIndex() const { return creation_; }

private:
    PictureRef picture_;
    Colour colour_;
    int order_ = 0;
    Vec2 size_;
    bool sizeSet_ = false;
    bool flipX_ = false;
    bool flipY_ = false;
    std::uint64_t creation_;
};

}  // namespace platform
