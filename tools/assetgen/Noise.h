#pragma once

#include <array>
#include <cstdint>

namespace assetgen {

// Smooth gradient noise in the plane, repeatable from a seed: the raw material of wood
// grain, marble veins, cloth and film grain.
class Noise {
public:
    // A noise field; the same seed always gives the same field.
    explicit Noise(std::uint32_t seed);

    // Gradient noise at (x, y), roughly −1 … 1, one feature per unit.
    float at(float x, float y) const;

    // Several octaves of noise added with halving amplitude (fractal sum), roughly −1 … 1.
    float fractal(float x, float y, int octaves) const;

    // A repeatable value in [0, 1) for an integer cell, for per-square or per-dot variation.
    static float hash01(std::uint32_t seed, int i, int j = 0);

private:
    std::array<std::uint8_t, 512> perm_{};
};

}  // namespace assetgen
