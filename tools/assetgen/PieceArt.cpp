#include "assetgen/PieceArt.h"

#include <cmath>

#include "assetgen/Geometry.h"
#include "assetgen/Paint.h"

namespace assetgen {

namespace {

// Red, black, ivory, blue, green, purple.
const Rgba kColours[PieceArt::colourCount] = {
    Rgba::hex(0xD42A2A), Rgba::hex(0x2B2B30), Rgba::hex(0xEDE3CC),
    Rgba::hex(0x2F6FD6), Rgba::hex(0x2E9E57), Rgba::hex(0x8B45C8),
};

// Light comes from the top left.
constexpr float kLightAngle = -2.356f;

}  // namespace

Image PieceArt::piece(int colour, int size) {
    const Rgba base = kColours[colour];
    // Dark pieces need stronger highlights to read as glossy; light ones stronger shade.
    const float luma = 0.3f * base.r + 0.59f * base.g + 0.11f * base.b;
    const float lift = luma < 0.3f ? 0.30f : 0.22f;
    const float sink = luma > 0.7f ? 0.30f : 0.38f;

    Image image(size, size);
    const float u = static_cast<float>(size) / 256.0f;
    const Vec2 c{128 * u, 123 * u};
    const float R = 108 * u;
    const Vec2 down{0, 8 * u};

    // The shadow on the board and the disc's edge below its top face.
    fillShape(
        image,
        [&](Vec2 p) {
            return sdf::circle(p, c + down + Vec2{0, 4 * u}, R - 2 * u);
        },
        Rgba{0, 0, 0, 0.45f}, 16 * u);
    fillShape(
        image, [&](Vec2 p) { return sdf::circle(p, c + down, R); },
        [&](Vec2 p) {
            return verticalGradient(p, c.y, c.y + R + down.y, darken(base, 0.35f),
                                    darken(base, 0.6f));
        });

    // The top face, lit from the top left.
    const Vec2 light = c + Vec2{-0.45f * R, -0.5f * R};
    auto face = [&](Vec2 p) { return sdf::circle(p, c, R); };
    fillShape(image, face, [&](Vec2 p) {
        const float t = clamp01(length(p - light) / (R * 1.9f));
        return t < 0.5f ? mix(lighten(base, lift), base, t * 2)
                        : mix(base, darken(base, sink), (t - 0.5f) * 2);
    });

    // Two turned grooves, each a shaded cut with a lit lip on the far side.
    for (const float groove : {0.80f, 0.60f}) {
        const float r = R * groove;
        fillShape(
            image, [&](Vec2 p) { return sdf::ring(sdf::circle(p, c, r), 2.2f * u); },
            [&](Vec2 p) {
                const float a = std::atan2(p.y - c.y, p.x - c.x);
                const float facing = 0.5f + 0.5f * std::cos(a - kLightAngle);
                return darken(base, 0.45f + 0.25f * facing).withAlpha(0.85f);
            });
        fillShape(
            image, [&](Vec2 p) { return sdf::ring(sdf::circle(p, c, r + 3.6f * u), 1.4f * u); },
            [&](Vec2 p) {
                const float a = std::atan2(p.y - c.y, p.x - c.x);
                const float facing = 0.5f + 0.5f * std::cos(a - kLightAngle);
                return lighten(base, 0.55f).withAlpha(0.25f + 0.45f * (1 - facing));
            });
    }

    // The dished centre, shaded the other way round.
    fillShape(
        image, [&](Vec2 p) { return sdf::circle(p, c, R * 0.6f - 2.2f * u); },
        [&](Vec2 p) {
            const float t = clamp01(dot(p - c, Vec2{0.707f, 0.707f}) / R + 0.5f);
            return mix(darken(base, 0.10f), lighten(base, 0.10f), t).withAlpha(0.7f);
        });

    // The gloss: a soft window reflection and a bright rim toward the light.
    const Vec2 spot = c + Vec2{-0.34f * R, -0.44f * R};
    const Vec2 radii{0.46f * R, 0.22f * R};
    fillShape(
        image, [&](Vec2 p) { return sdf::ellipse(p, spot, radii, -0.62f); },
        [&](Vec2 p) {
            const Vec2 q = rotated(p - spot, 0.62f);
            const float k = clamp01(length({q.x / radii.x, q.y / radii.y}));
            return Rgba{1, 1, 1, 0.65f * std::pow(1 - k, 1.3f)};
        });
    fillShape(
        image, [&](Vec2 p) { return sdf::ring(sdf::circle(p, c, R - 3.5f * u), 1.6f * u); },
        [&](Vec2 p) {
            const float a = std::atan2(p.y - c.y, p.x - c.x);
            const float facing = std::max(0.0f, std::cos(a - kLightAngle));
            return Rgba{1, 1, 1, 0.55f * facing * facing};
        });

    // A dark outline so the piece stands out on light and dark squares alike.
    fillShape(
        image,
        [&](Vec2 p) {
            return sdf::ring(sdf::unite(sdf::circle(p, c, R), sdf::circle(p, c + down, R)),
                             1.3f * u);
        },
        darken(base, 0.7f).withAlpha(0.9f));
    return image;
}

Image PieceArt::crown(int size) {
    Image image(size, size);
    // Sized to sit inside the piece's outer groove.
    const float u = static_cast<float>(size) / 256.0f * 0.86f;
    const Vec2 c{static_cast<float>(size) / 2, static_cast<float>(size) / 2 - 2 * u};
    auto at = [&](float x, float y) { return c + Vec2{x * u, y * u}; };
    const Vec2 outline[] = {at(-64, 40), at(-76, -24), at(-38, 4), at(0, -50),
                            at(38, 4),   at(76, -24),  at(64, 40)};
    auto shape = [&](Vec2 p) {
        float d = sdf::polygon(p, outline);
        d = sdf::unite(d, sdf::circle(p, at(-77, -31), 12 * u));
        d = sdf::unite(d, sdf::circle(p, at(0, -58), 13 * u));
        d = sdf::unite(d, sdf::circle(p, at(77, -31), 12 * u));
        return sdf::unite(d, sdf::box(p, at(0, 40), Vec2{72 * u, 14 * u}, 6 * u));
    };

    // A soft shadow and a dark outline make the mark readable on any piece colour.
    fillShape(
        image,
        [&](Vec2 p) {
            return shape(p - Vec2{0, 5 * u}) - 4 * u;
        },
        Rgba{0, 0, 0, 0.5f}, 12 * u);
    fillShape(
        image, [&](Vec2 p) { return shape(p) - 6 * u; }, Rgba::hex(0x4A2A06));

    // Gold, brighter at the top.
    fillShape(image, shape, [&](Vec2 p) {
        return verticalGradient(p, c.y - 60 * u, c.y + 54 * u, Rgba::hex(0xFFEA8A),
                                Rgba::hex(0xE39A17));
    });
    // The band is a separate, slightly darker piece with a line along its top.
    fillShape(
        image,
        [&](Vec2 p) {
            return sdf::box(p, at(0, 40), Vec2{72 * u, 14 * u}, 6 * u);
        },
        [&](Vec2 p) {
            return verticalGradient(p, c.y + 26 * u, c.y + 54 * u, Rgba::hex(0xFFD45A),
                                    Rgba::hex(0xC57A0C));
        });
    fillShape(
        image, [&](Vec2 p) { return sdf::segment(p, at(-70, 26), at(70, 26), 1.6f * u); },
        Rgba::hex(0x8A4E07, 0.8f));

    // Shine on the upper left of the points.
    fillShape(
        image,
        [&](Vec2 p) {
            return sdf::intersect(shape(p),
                                  sdf::ellipse(p, at(-28, -8), Vec2{44 * u, 22 * u}, -0.5f));
        },
        Rgba{1, 1, 1, 0.35f}, 6 * u);

    // Three jewels on the band and a glint on each.
    const Rgba jewels[] = {Rgba::hex(0x2F8BFF), Rgba::hex(0xE8283A), Rgba::hex(0x2F8BFF)};
    for (int i = 0; i < 3; ++i) {
        const Vec2 j = at(-40.0f + 40.0f * static_cast<float>(i), 40);
        fillShape(
            image, [&](Vec2 p) { return sdf::circle(p, j, 9 * u); }, Rgba::hex(0x5A3005));
        fillShape(
            image, [&](Vec2 p) { return sdf::circle(p, j, 7 * u); },
            [&](Vec2 p) {
                return mix(lighten(jewels[i], 0.35f), darken(jewels[i], 0.3f),
                           clamp01(length(p - j + Vec2{2 * u, 2 * u}) / (9 * u)));
            });
        fillShape(
            image,
            [&](Vec2 p) {
                return sdf::circle(p, j - Vec2{2.5f * u, 2.5f * u}, 2.2f * u);
            },
            Rgba{1, 1, 1, 0.9f});
    }
    return image;
}

}  // namespace assetgen
