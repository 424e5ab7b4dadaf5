/*
 * Paints rounded panels in layers on a transparent picture, the shadow first, then the gradient
 * body and a thin light line inside its edge, plus a matching glow. Outlines are signed distances
 * in pixels, so margins and line widths do not scale with the picture. The card and its glow
 * repeat the same outline constants, which must change together.
 */
#include "assetgen/GameHudArt.h"

#include <algorithm>

#include "assetgen/Geometry.h"
#include "assetgen/Paint.h"

namespace assetgen {

Image GameHudArt::card(int width, int height) {
    Image image(width, height);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const float margin = 14;
    // Raised 3 px, so the body keeps 11 px clear above and 17 px below, where the shadow falls.
    const Vec2 c{w / 2, h / 2 - 3};
    const Vec2 half{w / 2 - margin, h / 2 - margin};
    // A 100 px high card gets radius 36 and fully round ends; from 108 px up it stays 40.
    const float radius = std::min(half.y, 40.0f);
    auto shape = [&](Vec2 p) { return sdf::box(p, c, half, radius); };
    fillShape(
        image,
        [&](Vec2 p) {
            return shape(p - Vec2{0, 5});
        },
        Rgba{0, 0, 0, 0.35f}, 14);
    fillShape(image, shape, [&](Vec2 p) {
        return verticalGradient(p, c.y - half.y, c.y + half.y, Rgba::hex(0x243454, 0.86f),
                                Rgba::hex(0x121B30, 0.90f));
    });
    // Adding 2.5 shifts the band inward, to between 1.3 and 3.7 px inside the edge.
    fillShape(
        image, [&](Vec2 p) { return sdf::ring(shape(p) + 2.5f, 1.2f); }, Rgba{1, 1, 1, 0.20f});
    return image;
}

Image GameHudArt::cardGlow(int width, int height) {
    Image image(width, height);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // The card's own outline, so the line lies on its edge.
    const float margin = 14;
    const Vec2 c{w / 2, h / 2 - 3};
    const Vec2 half{w / 2 - margin, h / 2 - margin};
    const float radius = std::min(half.y, 40.0f);
    auto shape = [&](Vec2 p) { return sdf::box(p, c, half, radius); };
    fillShape(
        image, [&](Vec2 p) { return sdf::ring(shape(p), 6.0f); }, Rgba{1, 1, 1, 0.40f}, 8);
    fillShape(
        image, [&](Vec2 p) { return sdf::ring(shape(p) + 1.0f, 2.5f); }, Rgba{1, 1, 1, 1});
    return image;
}

Image GameHudArt::pill(int width, int height, Rgba colour) {
    Image image(width, height);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const float margin = 6;
    const Vec2 c{w / 2, h / 2 - 1};
    const Vec2 half{w / 2 - margin, h / 2 - margin};
    // A radius of half the height makes the ends semicircles; a pill narrower than it is high
    // would distort, its radius exceeding half.x.
    auto shape = [&](Vec2 p) { return sdf::box(p, c, half, half.y); };
    fillShape(
        image,
        [&](Vec2 p) {
            return shape(p - Vec2{0, 3});
        },
        Rgba{0, 0, 0, 0.30f}, 6);
    fillShape(image, shape, [&](Vec2 p) {
        return verticalGradient(p, c.y - half.y, c.y + half.y, lighten(colour, 0.15f),
                                darken(colour, 0.15f));
    });
    fillShape(
        image, [&](Vec2 p) { return sdf::ring(shape(p) + 2, 1.0f); }, Rgba{1, 1, 1, 0.25f});
    return image;
}

}  // namespace assetgen
