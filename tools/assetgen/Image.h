#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "assetgen/Color.h"

namespace assetgen {

// A picture being drawn: floating-point RGBA with premultiplied alpha, so that layers
// composite without fringes and only the final write rounds to 8 bits.
class Image {
public:
    // A fully transparent picture.
    Image(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    // Lays a straight-alpha colour over pixel (x, y), weighted by coverage 0 … 1.
    void blend(int x, int y, Rgba colour, float coverage) {
        const float a = colour.a * coverage;
        if (a <= 0) return;
        float* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
        const float keep = 1 - a;
        p[0] = colour.r * a + p[0] * keep;
        p[1] = colour.g * a + p[1] * keep;
        p[2] = colour.b * a + p[2] * keep;
        p[3] = a + p[3] * keep;
    }

    // Replaces pixel (x, y) with a straight-alpha colour.
    void set(int x, int y, Rgba colour) {
        float* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
        p[0] = colour.r * colour.a;
        p[1] = colour.g * colour.a;
        p[2] = colour.b * colour.a;
        p[3] = colour.a;
    }

    // The straight-alpha colour of pixel (x, y).
    Rgba at(int x, int y) const;

    // Multiplies the alpha of every pixel by the mask's alpha (same size), cutting a shape out.
    void maskBy(const Image& mask);

    // A copy scaled down by an integer factor with a box filter (for supersampled drawing).
    Image downsampled(int factor) const;

    // The picture rounded to 8-bit RGBA (packed 0xRRGGBBAA, straight alpha, fully
    // transparent pixels all zero), as a PNG file stores it. The rounding of pictures with
    // transparency is dithered so that the smooth gradients of glossy controls do not band.
    std::vector<std::uint32_t> bytes() const;

    // How much of a small colour shift a picture's own detail hides.
    enum class Detail {
        Smooth,   // gradients and flat fills, where a shift shows as a band
        Grained,  // wood, stone and cloth, whose grain varies by far more than a few levels
    };

    // Writes the picture as a PNG through SDL2_image: in 256 colours, a third or less of
    // the bytes, when they show it as it is (see Palette::error and the limits for each
    // kind of detail in Image.cpp); otherwise in full 8-bit colour, RGB when nothing is
    // transparent. Returns false with a message on failure.
    bool savePng(const std::filesystem::path& path, std::string& error,
                 Detail detail = Detail::Smooth) const;

private:
    int width_;
    int height_;
    std::vector<float> pixels_;
};

}  // namespace assetgen
