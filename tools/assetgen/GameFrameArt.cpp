/*
 * Builds a square wooden rim by cutting a smaller box out of a rounded one, then paints three thin
 * rings over the wood, all placed from the same two box sizes so that the trim follows the rim.
 */
#include "assetgen/GameFrameArt.h"

#include <cmath>

#include "assetgen/Geometry.h"
#include "assetgen/Paint.h"

namespace assetgen {

Image GameFrameArt::frame(int size) {
    Image image(size, size);
    const float s = static_cast<float>(size);
    const Vec2 c{s / 2, s / 2};
    const float rim = s * rimShare;
    const Vec2 outer{s / 2 - 1, s / 2 - 1};
    // The outer box already stops 1 px short of the picture, so only rim - 1 comes off here: at
    // size 512 the half extents are 255 and 224, which leaves a 32 px rim.
    const Vec2 inner = outer - Vec2{rim - 1, rim - 1};
    const float radius = rim * 0.9f;
    auto band = [&](Vec2 p) {
        return sdf::subtract(sdf::box(p, c, outer, radius), sdf::box(p, c, inner, 2));
    };
    // Dark walnut, lit from above, with fine grain running along each side.
    fillShape(image, band, [&](Vec2 p) {
        const Rgba base = verticalGradient(p, 0, s, Rgba::hex(0x6B4226), Rgba::hex(0x3A2314));
        // The larger offset from the centre picks the side, so the grain changes direction at the
        // diagonals.
        const bool sideways = std::abs(p.x - c.x) > std::abs(p.y - c.y);
        const float along = sideways ? p.y : p.x;
        const float across = sideways ? p.x : p.y;
        const float grain = 0.5f + 0.5f * std::sin(across * 0.9f + std::sin(along * 0.02f) * 3);
        return mix(base, Rgba::hex(0x2A180C), grain * 0.18f);
    });
    // A bright bevel on the outer edge and a gilt lip around the opening.
    fillShape(
        image,
        [&](Vec2 p) {
            return sdf::ring(sdf::box(p, c, outer - Vec2{2, 2}, radius), 1.2f);
        },
        Rgba::hex(0xB07A4A, 0.55f));
    fillShape(
        image,
        [&](Vec2 p) {
            return sdf::ring(sdf::box(p, c, inner + Vec2{2, 2}, 3), 1.6f);
        },
        Rgba::hex(0xE9C77E, 0.95f));
    fillShape(
        image, [&](Vec2 p) { return sdf::ring(sdf::box(p, c, outer, radius), 0.8f); },
        Rgba::hex(0x1A0F08, 0.9f));
    return image;
}

}  // namespace assetgen
