#include "assetgen/LastMoveArt.h"

#include "assetgen/Geometry.h"
#include "assetgen/Paint.h"

namespace assetgen {

namespace {

// A pale lime, apart from the hint markers' green, gold, blue, red and magenta, that reads
// on the dark playable squares of every board skin.
constexpr Rgba kTint = Rgba::hex(0xE4F27A);
// The ghost is a light grey, neither side's colour.
constexpr Rgba kGhost = Rgba::hex(0xF2F4F8);

}  // namespace

Image LastMoveArt::tint(int size) {
    Image image(size, size);
    const float u = static_cast<float>(size) / 256.0f;
    const Vec2 c{128 * u, 128 * u};
    // The wash covers the square to its edge, so neighbouring marks do not leave a gap.
    fillShape(
        image,
        [&](Vec2 p) {
            return sdf::box(p, c, Vec2{128 * u, 128 * u}, 0);
        },
        kTint.withAlpha(0.20f));
    // The edge, inset a little: it is what shows round a piece.
    fillShape(
        image,
        [&](Vec2 p) {
            return sdf::ring(sdf::box(p, c, Vec2{116 * u, 116 * u}, 14 * u), 5 * u);
        },
        kTint.withAlpha(0.55f), 2 * u);
    return image;
}

Image LastMoveArt::ghost(int size) {
    Image image(size, size);
    const float u = static_cast<float>(size) / 256.0f;
    // The men are drawn a little above the middle, with this radius.
    const Vec2 c{128 * u, 123 * u};
    const float r = 100 * u;
    fillShape(
        image, [&](Vec2 p) { return sdf::circle(p, c, r); }, kGhost.withAlpha(0.10f));
    // Twelve dashes round the rim, with a dark edge under them for light squares.
    constexpr int kDashes = 12;
    auto dashes = [&](Vec2 p, float halfWidth) {
        float d = 1e9f;
        for (int i = 0; i < kDashes; ++i) {
            const float a0 = 2 * pi * static_cast<float>(i) / kDashes;
            d = sdf::unite(d, sdf::arc(p, c, r, a0, a0 + 2 * pi / kDashes * 0.55f, halfWidth));
        }
        return d;
    };
    fillShape(
        image, [&](Vec2 p) { return dashes(p, 7 * u); }, Rgba::hex(0x10141C, 0.35f), 3 * u);
    fillShape(
        image, [&](Vec2 p) { return dashes(p, 4.5f * u); }, kGhost.withAlpha(0.70f));
    // The inner groove of a man, fainter still.
    fillShape(
        image, [&](Vec2 p) { return sdf::ring(sdf::circle(p, c, r * 0.62f), 2.5f * u); },
        kGhost.withAlpha(0.28f));
    return image;
}

}  // namespace assetgen
