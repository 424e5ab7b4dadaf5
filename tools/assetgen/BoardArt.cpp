#include "assetgen/BoardArt.h"

#include <cmath>

#include "assetgen/Geometry.h"
#include "assetgen/Noise.h"
#include "assetgen/Paint.h"

namespace assetgen {

namespace {

enum class Surface { Wood, Marble, Cloth };

// One kind of square: the material and its colours.
struct SquareLook {
    Surface surface;
    Rgba base;    // early wood, marble body, cloth
    Rgba second;  // late wood (the grain's dark bands), marble clouds
    Rgba vein;    // marble veins (unused otherwise)
    float grain;  // bands per square for wood; vein scale for marble
    bool across;  // wood grain runs vertically
};

struct BoardLook {
    SquareLook light;
    SquareLook dark;
    float sheen;  // strength of the lacquer's diagonal highlight
};

// Index order is the skin index: classic wood, marble, tournament cloth, oak and mahogany.
const BoardLook kLooks[BoardArt::skinCount] = {
    {{Surface::Wood, Rgba::hex(0xF2D6A2), Rgba::hex(0xD9AF72), {}, 4.5f, false},
     {Surface::Wood, Rgba::hex(0x8A5330), Rgba::hex(0x5A321B), {}, 5.5f, true},
     0.10f},
    {{Surface::Marble, Rgba::hex(0xF4F1EA), Rgba::hex(0xDCD8D0), Rgba::hex(0x8E8A86), 1.0f, false},
     {Surface::Marble, Rgba::hex(0x1F5C4E), Rgba::hex(0x123A32), Rgba::hex(0x9FD8C4), 1.3f, false},
     0.16f},
    {{Surface::Cloth, Rgba::hex(0xF1E7C9), Rgba::hex(0xE4D6AE), {}, 0, false},
     {Surface::Cloth, Rgba::hex(0x3C8A55), Rgba::hex(0x2C6E42), {}, 0, false},
     0.06f},
    {{Surface::Wood, Rgba::hex(0xE8B86A), Rgba::hex(0xC98F45), {}, 3.5f, false},
     {Surface::Wood, Rgba::hex(0x7A2A1C), Rgba::hex(0x4E160D), {}, 6.0f, false},
     0.12f},
};

Rgba wood(Vec2 q, const SquareLook& look, const Noise& noise) {
    const Vec2 g = look.across ? Vec2{q.y, q.x} : q;
    // The rings of the log, bent by slow noise, cross the square as the grain's bands; fine
    // noise stretched along the grain adds the fibres.
    const float warp = noise.fractal(g.x * 0.22f, g.y * 0.8f, 3);
    const float rings = g.y * look.grain + warp * 2.4f;
    const float band = std::pow(0.5f + 0.5f * std::sin(rings * 2 * pi), 2.2f);
    const float fibre = noise.fractal(g.x * 0.7f + 40, g.y * 22.0f, 3);
    const float blotch = noise.fractal(q.x * 0.5f + 91, q.y * 0.5f - 13, 2);
    const float t = clamp01(0.2f + band * 0.55f + fibre * 0.45f + blotch * 0.3f);
    return mix(look.base, look.second, t);
}

Rgba marble(Vec2 q, const SquareLook& look, const Noise& noise) {
    // Veins are bands of a slanted wave pushed about by smooth turbulence: long, soft
    // drifts with a few sharp threads, rather than the contour loops of raw noise.
    const float s = look.grain;
    const float turbulence = noise.fractal(q.x * 0.45f * s, q.y * 0.45f * s, 4);
    const float wave = std::sin((q.x * 0.8f + q.y * 0.45f) * 2.2f * s + turbulence * 3.2f);
    const float drift = std::pow(1.0f - std::abs(wave), 5.0f) * 0.45f;
    const float thread = std::pow(1.0f - std::abs(wave), 40.0f) * 0.5f;
    const float wave2 = std::sin((q.x * 0.35f - q.y * 1.0f) * 3.1f * s +
                                 noise.fractal(q.x * 0.9f + 30, q.y * 0.9f, 3) * 2.6f);
    const float fineVein = std::pow(1.0f - std::abs(wave2), 60.0f) * 0.45f;
    const float cloud = noise.fractal(q.x * 1.5f + 11, q.y * 1.5f - 7, 4);
    const Rgba body = mix(look.base, look.second, clamp01(0.45f + cloud * 1.1f));
    return mix(body, look.vein, clamp01(drift + thread + fineVein));
}

Rgba cloth(Vec2 q, const SquareLook& look, const Noise& noise) {
    // Felt: soft mottling and short fibres in every direction, no regular weave to shimmer.
    const float mottle = noise.fractal(q.x * 1.2f, q.y * 1.2f, 3);
    const float fibre = noise.fractal(q.x * 9.0f + 5, q.y * 9.0f, 3);
    return mix(look.base, look.second, clamp01(0.45f + mottle * 0.8f + fibre * 0.5f));
}

Rgba material(Vec2 q, const SquareLook& look, const Noise& noise) {
    switch (look.surface) {
        case Surface::Wood:
            return wood(q, look, noise);
        case Surface::Marble:
            return marble(q, look, noise);
        case Surface::Cloth:
            return cloth(q, look, noise);
    }
    return look.base;
}

}  // namespace

Image BoardArt::board(int skin, int squares, int size) {
    const BoardLook& look = kLooks[skin];
    const Noise noise(static_cast<std::uint32_t>(1000 + skin));
    const float squarePx = static_cast<float>(size) / static_cast<float>(squares);
    Image image(size, size);
    shadeAll(image, [&](Vec2 p) {
        const Vec2 q = p / squarePx;
        const int column = std::min(static_cast<int>(q.x), squares - 1);
        const int row = std::min(static_cast<int>(q.y), squares - 1);
        // Rows count from the top of the picture, so for even sizes the squares with
        // x + y even on the board are those with column + row odd here.
        const bool playable = (column + row) % 2 == 1;
        const SquareLook& square = playable ? look.dark : look.light;
        // Each square is its own piece of veneer or stone: shift it within the material.
        const Vec2 local{q.x - static_cast<float>(column), q.y - static_cast<float>(row)};
        const Vec2 offset{Noise::hash01(static_cast<std::uint32_t>(skin), column, row) * 41.0f,
                          Noise::hash01(static_cast<std::uint32_t>(skin) + 7, column, row) * 23.0f};
        Rgba c = material(local + offset, square, noise);

        // Bevels. Light falls from the top left; playable squares sit slightly lower
        // than the light ones, so their top-left edges are shaded and the others lit.
        const float bevel = 0.055f;
        const float fromLeft = local.x;
        const float fromTop = local.y;
        const float fromRight = 1 - local.x;
        const float fromBottom = 1 - local.y;
        const float shade = smoothstep(bevel, 0.0f, std::min(fromLeft, fromTop)) -
                            smoothstep(bevel, 0.0f, std::min(fromRight, fromBottom));
        c = playable ? darken(c, std::max(shade, 0.0f) * 0.22f)
                     : lighten(c, std::max(shade, 0.0f) * 0.12f);
        if (shade < 0) c = playable ? lighten(c, -shade * 0.10f) : darken(c, -shade * 0.10f);

        // A fine joint between neighbouring squares, about a pixel and a half wide.
        const float edgePx =
            std::min(std::min(fromLeft, fromRight), std::min(fromTop, fromBottom)) * squarePx;
        const float joint = std::max(1.2f, squarePx * 0.012f);
        c = darken(c, (1 - smoothstep(0.0f, joint, edgePx)) * 0.35f);

        // Lacquer and light: a broad diagonal sheen and a gentle vignette.
        const Vec2 n = p / static_cast<float>(size);
        const float diagonal = (n.x + n.y) * 0.5f;
        const float sheen = std::exp(-std::pow((diagonal - 0.32f) / 0.16f, 2.0f));
        c = lighten(c, sheen * look.sheen);
        const float r = length(n - Vec2{0.5f, 0.5f});
        c = darken(c, smoothstep(0.35f, 0.75f, r) * 0.18f);
        c.a = 1;
        return c;
    });
    return image;
}

Image BoardArt::frame(int size) {
    Image image(size, size);
    const float s = static_cast<float>(size);
    const Vec2 c{s / 2, s / 2};
    const float rim = s * 0.11f;
    const Vec2 outer{s / 2 - 1, s / 2 - 1};
    const float radius = s * 0.16f;
    // A dark lacquered rim with a brighter inner lip; the centre stays empty.
    auto band = [&](Vec2 p) {
        return sdf::subtract(sdf::box(p, c, outer, radius),
                             sdf::box(p, c, outer - Vec2{rim, rim}, radius * 0.4f));
    };
    fillShape(image, band, [&](Vec2 p) {
        return verticalGradient(p, 0, s, Rgba::hex(0x5A3A22), Rgba::hex(0x2E1C10));
    });
    fillShape(
        image,
        [&](Vec2 p) {
            return sdf::ring(sdf::box(p, c, outer - Vec2{rim, rim}, radius * 0.4f), 1.0f);
        },
        Rgba::hex(0xE8C890, 0.8f));
    fillShape(
        image, [&](Vec2 p) { return sdf::ring(sdf::box(p, c, outer, radius), 0.8f); },
        Rgba::hex(0x1A0F08, 0.9f));
    return image;
}

}  // namespace assetgen
