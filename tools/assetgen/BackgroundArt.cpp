/*
 * Paints a background in a single pass over the pixels, layering a vertical gradient, a glow, a
 * tilted checker pattern, blurred discs, a vignette and grain. The index picks the palette and the
 * seed for the discs and the noise, so a given index yields the same picture each time. Shapes are
 * laid out in units of the picture's width, while edge softness and grain are in pixels.
 */
#include "assetgen/BackgroundArt.h"

#include <cmath>
#include <vector>

#include "assetgen/Geometry.h"
#include "assetgen/Noise.h"
#include "assetgen/Paint.h"

namespace assetgen {

namespace {

struct BackgroundLook {
    Rgba top;
    Rgba bottom;
    Rgba glow;   // the soft light behind the board
    Rgba spark;  // the out-of-focus discs
};

const BackgroundLook kLooks[BackgroundArt::count] = {
    {Rgba::hex(0xF7B96A), Rgba::hex(0x6B2A12), Rgba::hex(0xFFE7BF), Rgba::hex(0xFFF1D6)},
    {Rgba::hex(0x57B2E6), Rgba::hex(0x0E2A55), Rgba::hex(0xC9EEFF), Rgba::hex(0xE6F7FF)},
    {Rgba::hex(0x4FC483), Rgba::hex(0x0B3F2C), Rgba::hex(0xD8FFE2), Rgba::hex(0xEFFFF2)},
    {Rgba::hex(0xB47ADB), Rgba::hex(0x2A1048), Rgba::hex(0xFFD6F2), Rgba::hex(0xFFE8FA)},
};

struct Disc {
    Vec2 centre;  // in widths
    float radius;
    float alpha;
};

}  // namespace

// The index selects straight from the palette table, so it must be from 0 to count - 1.
Image BackgroundArt::background(int index, int width, int height) {
    const BackgroundLook& look = kLooks[index];
    const auto seed = static_cast<std::uint32_t>(2000 + index);
    const Noise noise(seed);
    const float w = static_cast<float>(width);
    const float aspect = static_cast<float>(height) / w;

    std::vector<Disc> discs;
    for (int i = 0; i < 22; ++i) {
        // The last hash argument separates the draws for one disc, so its position, radius and
        // strength vary independently. The radius uses a product of two draws, which favours small
        // discs.
        discs.push_back(
            {{Noise::hash01(seed, i, 0) * 1.2f - 0.1f, Noise::hash01(seed, i, 1) * aspect},
             0.03f + Noise::hash01(seed, i, 2) * Noise::hash01(seed, i, 5) * 0.14f,
             0.05f + Noise::hash01(seed, i, 3) * 0.11f});
    }

    Image image(width, height);
    shadeAll(image, [&](Vec2 px) {
        const Vec2 p = px / w;  // widths, so the look keeps its proportions at any size
        Rgba c = mix(look.top, look.bottom, smoothstep(0.0f, aspect, p.y));

        // A soft light behind where the board stands.
        const Vec2 d = p - Vec2{0.5f, aspect * 0.42f};
        // Falls from 1 at the centre to about 0.37 at 0.47 widths away, where the squared distance
        // reaches 0.22. The checker pattern is scaled by 1 - glow, so it vanishes at the centre.
        const float glow = std::exp(-dot(d, d) / 0.22f);
        c = mix(c, look.glow, glow * 0.45f);

        // A faint, large checker pattern turned by 45 degrees, strongest near the edges.
        const Vec2 r = rotated(p, pi / 4) / 0.17f;
        // The rotation makes some coordinates negative; floor, unlike a plain cast, keeps the
        // fraction between 0 and 1 and the squares even across zero.
        const float fx = r.x - std::floor(r.x);
        const float fy = r.y - std::floor(r.y);
        const bool odd =
            (static_cast<int>(std::floor(r.x)) + static_cast<int>(std::floor(r.y))) & 1;
        // Distance to the nearest side of the square. At 720 pixels wide a square measures 122.4
        // pixels, and the pattern fades to nothing over the last 1.5, which smooths the slanted
        // edges.
        const float edge =
            std::min(std::min(fx, 1 - fx), std::min(fy, 1 - fy)) * 0.17f * w;  // in pixels
        const float pattern = (odd ? 1.0f : -1.0f) * smoothstep(0.0f, 1.5f, edge);
        c = lighten(c, std::max(pattern, 0.0f) * 0.05f * (1 - glow));
        c = darken(c, std::max(-pattern, 0.0f) * 0.03f * (1 - glow));

        // Out-of-focus discs with brighter rims.
        for (const Disc& disc : discs) {
            const float dist = length(p - disc.centre) * w;
            const float radius = disc.radius * w;
            const float inside = coverage(dist - radius, 2.0f);
            if (inside <= 0) continue;
            const float rim = smoothstep(radius * 0.6f, radius, dist);
            c = mix(c, look.spark, inside * disc.alpha * (0.6f + 0.4f * rim));
        }

        // Vignette and a whisper of grain.
        const Vec2 v = p - Vec2{0.5f, aspect * 0.5f};
        // Dividing by the aspect puts the top and bottom edges at 0.5 like the sides. The middle
        // of a side gives 0.7 and a corner about 0.94, so corners darken most.
        c = darken(c,
                   smoothstep(0.45f, 1.1f, length(Vec2{v.x, v.y / aspect * 0.9f}) * 1.4f) * 0.35f);
        const float grain = noise.at(px.x * 0.7f, px.y * 0.7f);
        c = grain > 0 ? lighten(c, grain * 0.007f) : darken(c, -grain * 0.007f);
        c.a = 1;
        return c;
    });
    return image;
}

}  // namespace assetgen
