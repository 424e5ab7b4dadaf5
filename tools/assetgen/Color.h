#pragma once

#include <algorithm>
#include <cstdint>

namespace assetgen {

// A colour with straight (not premultiplied) alpha, channels 0 … 1.
struct Rgba {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;

    // A colour from 0xRRGGBB, as designers write it.
    static constexpr Rgba hex(std::uint32_t rgb, float alpha = 1.0f) {
        return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
                static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
    }
    // The same colour with another alpha.
    constexpr Rgba withAlpha(float alpha) const { return {r, g, b, alpha}; }
    // The colour with its RGB scaled (below 1 darker, above 1 lighter), alpha kept.
    constexpr Rgba scaled(float s) const {
        return {std::min(r * s, 1.0f), std::min(g * s, 1.0f), std::min(b * s, 1.0f), a};
    }
};

// Linear blend from a (t = 0) to b (t = 1), alpha included.
constexpr Rgba mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// Moves the colour toward white by t (0 … 1), alpha kept.
constexpr Rgba lighten(Rgba c, float t) {
    return mix(c, Rgba{1, 1, 1, c.a}, t);
}

// Moves the colour toward black by t (0 … 1), alpha kept.
constexpr Rgba darken(Rgba c, float t) {
    return mix(c, Rgba{0, 0, 0, c.a}, t);
}

}  // namespace assetgen
