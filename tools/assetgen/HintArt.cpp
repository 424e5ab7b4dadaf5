/*
 * Draws the board's marker pictures, each a transparent square with shapes laid out on a 256-unit
 * grid that is scaled to the requested size. Every case describes its shape as a signed distance
 * and hands it to one shared stroke, which paints glow, dark edge and colour in that order. Washes
 * go under the stroke and the dot's highlight goes over it, so the order of calls inside a case
 * matters.
 */
#include "assetgen/HintArt.h"

#include <array>

#include "assetgen/Geometry.h"
#include "assetgen/Paint.h"

namespace assetgen {

namespace {

// Draws an outlined stroke: a glow, a dark edge for contrast on light squares, the colour.
template <class Dist>
void stroke(Image& image, Dist dist, Rgba colour, float u) {
    // Subtracting from a distance grows the shape, here by 5u and for the dark edge by 3u, so each
    // later, smaller fill leaves a rim of the earlier one showing.
    fillShape(
        image, [&](Vec2 p) { return dist(p) - 5 * u; }, colour.withAlpha(0.35f), 14 * u);
    fillShape(
        image, [&](Vec2 p) { return dist(p) - 3 * u; }, Rgba::hex(0x10141C, 0.75f));
    // The gradient spans the whole picture, not the shape, so a stroke near the top is lighter
    // than one near the bottom.
    fillShape(image, dist, [&](Vec2 p) {
        return verticalGradient(p, 0, 256 * u, lighten(colour, 0.25f), colour);
    });
}

}  // namespace

Image HintArt::hint(HintLook look, int size) {
    Image image(size, size);
    const float u = static_cast<float>(size) / 256.0f;
    const Vec2 c{128 * u, 128 * u};
    switch (look) {
        case HintLook::CanMove: {
            const Rgba green = Rgba::hex(0x47E08E);
            // A glow inside the ring that fades out toward the centre, leaving the piece's
            // own colour clear.
            fillShape(
                image, [&](Vec2 p) { return sdf::circle(p, c, 94 * u); },
                [&](Vec2 p) {
                    const float r = length(p - c);
                    // Alpha is 0.04 up to 50u from the centre and climbs to 0.30 at 94u, just
                    // under the ring, which covers 93u to 109u.
                    return green.withAlpha(0.04f + 0.26f * smoothstep(50 * u, 94 * u, r));
                });
            stroke(
                image, [&](Vec2 p) { return sdf::ring(sdf::circle(p, c, 101 * u), 8 * u); }, green,
                u);
            break;
        }
        case HintLook::SelectedDestination: {
            const Rgba gold = Rgba::hex(0xFFC928);
            const Vec2 half{110 * u, 110 * u};
            fillShape(
                image, [&](Vec2 p) { return sdf::box(p, c, half, 26 * u); },
                [&](Vec2 p) {
                    const float inside = -sdf::box(p, c, half, 26 * u);
                    // The edges are given in reverse, so the step falls from 1 at the border to 0
                    // at 40u deep; 20u in, it is 0.5 and alpha is 0.2.
                    return gold.withAlpha(0.05f + 0.3f * smoothstep(40 * u, 0.0f, inside));
                });
            stroke(
                image, [&](Vec2 p) { return sdf::ring(sdf::box(p, c, half, 26 * u), 8 * u); }, gold,
                u);
            break;
        }
        case HintLook::MovePath: {
            const Rgba blue = Rgba::hex(0x5EC8FF);
            stroke(
                image, [&](Vec2 p) { return sdf::circle(p, c, 30 * u); }, blue, u);
            // The highlight sits up and to the left; its outline reaches about 22u from the
            // centre, within the 30u dot.
            fillShape(
                image,
                [&](Vec2 p) {
                    return sdf::circle(p, c - Vec2{9 * u, 9 * u}, 9 * u);
                },
                Rgba{1, 1, 1, 0.6f}, 6 * u);
            break;
        }
        case HintLook::Error: {
            const Rgba red = Rgba::hex(0xFF4242);
            const float a = 64 * u;
            stroke(
                image,
                [&](Vec2 p) {
                    // Both bars are joined into one distance before stroking; stroked separately,
                    // the second bar's dark edge would cut across the first.
                    return sdf::unite(sdf::segment(p, c - Vec2{a, a}, c + Vec2{a, a}, 14 * u),
                                      sdf::segment(p, c + Vec2{-a, a}, c + Vec2{a, -a}, 14 * u));
                },
                red, u);
            break;
        }
        case HintLook::Focus: {
            const Rgba magenta = Rgba::hex(0xFF5FD2);
            // Out at the square's corners, clear of the selection frame inside them, over a
            // faint wash of the colour.
            const float a = 121 * u;
            const float arm = 52 * u;
            fillShape(
                image,
                [&](Vec2 p) {
                    return sdf::box(p, c, Vec2{a, a}, 0);
                },
                magenta.withAlpha(0.10f));
            stroke(
                image,
                [&](Vec2 p) {
                    float d = 1e9f;
                    for (const float sx : {-1.0f, 1.0f}) {
                        for (const float sy : {-1.0f, 1.0f}) {
                            // The signs pick the corner and also point each arm back toward the
                            // centre: with sx = -1 the horizontal arm runs from x = 7u to 59u.
                            const Vec2 corner = c + Vec2{sx * a, sy * a};
                            d = sdf::unite(
                                d, sdf::segment(p, corner, corner - Vec2{sx * arm, 0}, 9 * u));
                            d = sdf::unite(
                                d, sdf::segment(p, corner, corner - Vec2{0, sy * arm}, 9 * u));
                        }
                    }
                    return d;
                },
                magenta, u);
            break;
        }
        case HintLook::Passed: {
            // The path's blue, as a hollow diamond around the path's dot: a landing the
            // player has pressed, which the piece will pass.
            const Rgba blue = Rgba::hex(0x5EC8FF);
            // The diamond's sides pass about 55u from the centre and the band takes 9u to each
            // side, so its inner edge at 46u clears the 30u path dot.
            const float r = 78 * u;
            const std::array<Vec2, 4> corners{c + Vec2{0, -r}, c + Vec2{r, 0}, c + Vec2{0, r},
                                              c + Vec2{-r, 0}};
            fillShape(
                image, [&](Vec2 p) { return sdf::polygon(p, corners); }, blue.withAlpha(0.16f));
            stroke(
                image, [&](Vec2 p) { return sdf::ring(sdf::polygon(p, corners), 9 * u); }, blue, u);
            break;
        }
        case HintLook::Reason: {
            // Amber arrowheads at the middle of each side, their tips over the rim of the
            // piece they point at.
            const Rgba amber = Rgba::hex(0xFFA526);
            const float tip = 74 * u;
            const float base = 122 * u;
            const float half = 34 * u;
            stroke(
                image,
                [&](Vec2 p) {
                    float d = 1e9f;
                    for (int side = 0; side < 4; ++side) {
                        const float a = static_cast<float>(side) * pi / 2;
                        // Quarter turns reuse the right-hand arrow below, to the left and above.
                        // The tip lies nearer the centre than the base, so each arrow points
                        // inward.
                        const std::array<Vec2, 3> arrow{c + rotated(Vec2{tip, 0}, a),
                                                        c + rotated(Vec2{base, -half}, a),
                                                        c + rotated(Vec2{base, half}, a)};
                        d = sdf::unite(d, sdf::polygon(p, arrow));
                    }
                    return d;
                },
                amber, u);
            break;
        }
    }
    return image;
}

}  // namespace assetgen
