/*
 * Makes repeatable gradient noise from a shuffled table of the 256 byte values. The constructor
 * fills the table from the seed; at() hashes the four lattice corners around a point through it
 * and blends their gradients, and fractal() sums scaled, shifted calls to at(). Once built, the
 * table is only read, so several threads can sample one field. hash01() needs no table, only the
 * bit mixer that also drives the shuffle.
 */
#include "assetgen/Noise.h"

#include <cmath>
#include <numeric>

namespace assetgen {

namespace {

std::uint32_t mixBits(std::uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

// Slope and curvature are zero at 0 and 1, so neighbouring cells join without a visible crease.
float fade(float t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}

float gradient(std::uint8_t hash, float x, float y) {
    // Eight directions around the circle keep the field free of axis-aligned streaks.
    switch (hash & 7) {
        case 0:
            return x + y;
        case 1:
            return x - y;
        case 2:
            return -x + y;
        case 3:
            return -x - y;
        case 4:
            return x * 1.4142f;
        case 5:
            return -x * 1.4142f;
        case 6:
            return y * 1.4142f;
        default:
            return -y * 1.4142f;
    }
}

}  // namespace

Noise::Noise(std::uint32_t seed) {
    std::array<std::uint8_t, 256> p{};
    std::iota(p.begin(), p.end(), 0);
    std::uint32_t state = seed * 0x9e3779b9u + 1;
    for (int i = 255; i > 0; --i) {
        state = mixBits(state + static_cast<std::uint32_t>(i));
        std::swap(p[static_cast<std::size_t>(i)], p[state % static_cast<std::uint32_t>(i + 1)]);
    }
    // Stored twice so lookups need no wrap: a table value plus iy + 1 reaches at most 255 + 256 =
    // 511, the last index.
    for (std::size_t i = 0; i < 512; ++i) perm_[i] = p[i & 255];
}

float Noise::at(float x, float y) const {
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    // The mask makes the field repeat every 256 units, and carries it on below zero: cell -1
    // becomes 255.
    const int ix = static_cast<int>(fx) & 255;
    const int iy = static_cast<int>(fy) & 255;
    const float dx = x - fx;
    const float dy = y - fy;
    const float u = fade(dx);
    const float v = fade(dy);
    auto h = [this](int i, int j) {
        return perm_[static_cast<std::size_t>(perm_[static_cast<std::size_t>(i)] + j)];
    };
    const float n00 = gradient(h(ix, iy), dx, dy);
    const float n10 = gradient(h(ix + 1, iy), dx - 1, dy);
    const float n01 = gradient(h(ix, iy + 1), dx, dy - 1);
    const float n11 = gradient(h(ix + 1, iy + 1), dx - 1, dy - 1);
    const float a = n00 + (n10 - n00) * u;
    const float b = n01 + (n11 - n01) * u;
    return (a + (b - a) * v) * 0.7f;
}

float Noise::fractal(float x, float y, int octaves) const {
    float sum = 0;
    float amplitude = 0.5f;
    float norm = 0;
    for (int i = 0; i < octaves; ++i) {
        // Each octave is shifted so the lattices do not line up at the origin.
        sum +=
            at(x + static_cast<float>(i) * 17.31f, y - static_cast<float>(i) * 9.17f) * amplitude;
        norm += amplitude;
        x *= 2.03f;
        y *= 2.03f;
        amplitude *= 0.5f;
    }
    // Dividing by the summed amplitudes keeps the range independent of the octave count: three
    // octaves give 0.875. At least one octave is needed, or this is 0 / 0.
    return sum / norm;
}

float Noise::hash01(std::uint32_t seed, int i, int j) {
    const std::uint32_t h =
        mixBits(seed * 0x27d4eb2du ^ mixBits(static_cast<std::uint32_t>(i) * 0x165667b1u ^
                                             static_cast<std::uint32_t>(j) * 0xd3a2646cu));
    // The top 24 bits fit a float exactly, so the result cannot round up to 1.
    return static_cast<float>(h >> 8) / 16777216.0f;
}

}  // namespace assetgen
