#pragma once

#include "platform/core/Math.h"
#include "platform/objects/Component.h"

namespace platform {

struct ScreenSize;

// The root of the user interface, on a root object: it spans the whole screen in canvas
// units, laid out for a portrait phone of 1080 x 1920. The screen is covered at one scale
// for both axes, chosen so that the reference size fits; the other axis gets more canvas
// units than the reference (a wider or taller window shows more, nothing is squeezed).
// Canvas points, like screen pixels, have the origin at the bottom-left corner and y up.
// It keeps its object's UiRect (added when missing) spanning exactly the canvas, so
// elements under it resolve against the whole screen.
class Canvas : public Component {
public:
    // The size the layout is made for, in canvas units.
    static constexpr Vec2 kReferenceResolution{1080, 1920};

    // Screen pixels per canvas unit for a screen of the given size (1 for an empty one).
    static float scaleFactorFor(const ScreenSize& screen);
    // The canvas size for a screen of the given size, in canvas units.
    static Vec2 sizeFor(const ScreenSize& screen);

    // The same for this world's screen.
    float scaleFactor() const;
    Vec2 size() const;
    // Converts a screen point in pixels to canvas units and back.
    Vec2 screenToCanvas(Vec2 pixels) const;
    Vec2 canvasToScreen(Vec2 point) const;

    // Sets the object's UiRect to the current canvas size; runs when created and every
    // frame, so a resized window is picked up by the next frame.
    void fitToScreen();

    // Canvases of a higher layer lie over those of a lower one, whatever scene they are in
    // (drawn later, reached by the pointer first); within a layer the scene order decides.
    // 0 by default; a line that must show over every screen takes a higher one.
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

protected:
    void whenCreated() override { fitToScreen(); }
    void everyFrame() override { fitToScreen(); }

private:
    int layer_ = 0;
};

}  // namespace platform
