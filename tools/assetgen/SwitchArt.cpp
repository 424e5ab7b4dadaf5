/*
 * Paints the switch from back to front: the track with its shadow and rim, then the knob with its
 * own. Each layer is a signed distance function handed to fillShape with a colour or gradient. The
 * on flag changes only the track colour and the knob's side, so both faces share one geometry and
 * can be swapped in place.
 */
#include "assetgen/SwitchArt.h"

#include "assetgen/Color.h"
#include "assetgen/Geometry.h"
#include "assetgen/Paint.h"

namespace assetgen {

Image SwitchArt::switchFace(bool on, int width, int height) {
    Image image(width, height);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const float pad = h * 0.08f;
    const Vec2 c{w / 2, h / 2};
    const Vec2 half{w / 2 - pad, h / 2 - pad};
    // A corner radius equal to the half height turns the ends into full semicircles.
    const float radius = half.y;
    const Rgba track = on ? Rgba::hex(0x3CB4C2) : Rgba::hex(0x8A929C);
    auto shape = [&](Vec2 p) { return sdf::box(p, c, half, radius); };

    // A soft shadow under the track, the track with an inner shade at the top, its rim.
    fillShape(
        image,
        [&](Vec2 p) {
            // Sampling at a point moved up draws the shape moved down.
            return shape(p - Vec2{0, pad * 0.5f});
        },
        Rgba{0, 0, 0, 0.3f}, pad * 1.5f);
    fillShape(image, shape, [&](Vec2 p) {
        return verticalGradient(p, c.y - half.y, c.y + half.y, darken(track, 0.25f), track);
    });
    fillShape(
        image, [&](Vec2 p) { return sdf::ring(shape(p), 1.2f); }, darken(track, 0.45f));

    // The knob, with its own shadow and a light top.
    const float knobRadius = half.y - pad * 0.6f;
    // The knob is centred on an end cap: at 100 by 50, pad is 4 and half is (46, 21), so x is 75
    // when on and 25 when off.
    const Vec2 knob{on ? c.x + half.x - half.y : c.x - half.x + half.y, c.y};
    fillShape(
        image,
        [&](Vec2 p) {
            return sdf::circle(p, knob + Vec2{0, pad * 0.6f}, knobRadius);
        },
        Rgba{0, 0, 0, 0.3f}, pad);
    fillShape(
        image, [&](Vec2 p) { return sdf::circle(p, knob, knobRadius); },
        [&](Vec2 p) {
            return verticalGradient(p, knob.y - knobRadius, knob.y + knobRadius,
                                    Rgba::hex(0xFFFFFF), Rgba::hex(0xDCE2EA));
        });
    fillShape(
        image, [&](Vec2 p) { return sdf::ring(sdf::circle(p, knob, knobRadius), 1.0f); },
        Rgba{0, 0, 0, 0.25f});
    return image;
}

}  // namespace assetgen
