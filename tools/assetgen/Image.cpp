/*
 * Stores pictures as premultiplied floats and converts them to 8-bit PNG files. Masking and
 * shrinking work directly on the premultiplied values, while reading a pixel divides the alpha out
 * again. Saving goes through that same read, because PNG holds straight alpha, and then rounds
 * each channel with a dither that depends only on position and channel, so equal pictures give
 * equal pixels.
 */
#include "assetgen/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdint>

namespace assetgen {

namespace {

// A repeatable dither offset in [-0.5, 0.5) for one channel of one pixel.
float ditherAt(int x, int y, int channel) {
    // Unsigned arithmetic is needed here, since the products are meant to wrap around.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8da6b343u ^
                      static_cast<std::uint32_t>(y) * 0xd8163841u ^
                      static_cast<std::uint32_t>(channel) * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xFFFF) / 65536.0f - 0.5f;
}

std::uint8_t toByte(float v, float dither) {
    // A value halfway between two bytes lands on either one depending on the dither: 0.5 becomes
    // 127 or 128. Exact 0 and 1 still give 0 and 255, because the clamp catches a result of -1.
    const float scaled = std::round(v * 255.0f + dither);
    return static_cast<std::uint8_t>(std::clamp(scaled, 0.0f, 255.0f));
}

}  // namespace

Image::Image(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height * 4, 0.0f) {}

Rgba Image::at(int x, int y) const {
    const float* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    // An empty pixel has no colour to recover, and dividing by its alpha would be a division by
    // zero.
    if (p[3] <= 0) return {0, 0, 0, 0};
    return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

void Image::maskBy(const Image& mask) {
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
        const float m = mask.pixels_[i + 3];
        // Colour has to shrink along with alpha in premultiplied form, or the pixel would read
        // back brighter.
        for (std::size_t c = 0; c < 4; ++c) pixels_[i + c] *= m;
    }
}

// Averaging premultiplied values keeps empty pixels from darkening edges: one white pixel among
// three empty ones gives 0.25 in all four channels, which still reads as white. Leftover rows and
// columns are dropped, so width 10 with factor 4 gives 2.
Image Image::downsampled(int factor) const {
    Image out(width_ / factor, height_ / factor);
    const float weight = 1.0f / static_cast<float>(factor * factor);
    for (int y = 0; y < out.height_; ++y) {
        for (int x = 0; x < out.width_; ++x) {
            float sum[4] = {0, 0, 0, 0};
            for (int sy = 0; sy < factor; ++sy) {
                const float* row = &pixels_[((static_cast<std::size_t>(y) * factor + sy) * width_ +
                                             static_cast<std::size_t>(x) * factor) *
                                            4];
                for (int sx = 0; sx < factor; ++sx) {
                    for (int c = 0; c < 4; ++c) sum[c] += row[sx * 4 + c];
                }
            }
            float* p = &out.pixels_[(static_cast<std::size_t>(y) * out.width_ + x) * 4];
            for (int c = 0; c < 4; ++c) p[c] = sum[c] * weight;
        }
    }
    return out;
}

bool Image::savePng(const std::filesystem::path& path, std::string& error) const {
    // Opaque pictures are written without an alpha channel: a quarter less to compress.
    bool opaque = true;
    for (std::size_t i = 3; i < pixels_.size() && opaque; i += 4) opaque = pixels_[i] >= 1.0f;
    const int channels = opaque ? 3 : 4;
    // The opaque pictures are the big textures, whose own grain already hides banding; a
    // dither on top would only make them slower to compress. Smooth glossy controls need it.
    const float ditherAmount = opaque ? 0.0f : 1.0f;
    // Both formats fix the byte order in memory as R, G, B and then A, which the writes by index
    // below depend on.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(
        0, width_, height_, channels * 8, opaque ? SDL_PIXELFORMAT_RGB24 : SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        error = std::string("cannot create a picture surface: ") + SDL_GetError();
        return false;
    }
    for (int y = 0; y < height_; ++y) {
        // Rows are stepped by pitch because SDL may pad them beyond width times channels.
        auto* row = static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < width_; ++x) {
            const Rgba c = at(x, y);
            std::uint8_t* out = row + x * channels;
            const std::uint8_t alpha = toByte(c.a, ditherAt(x, y, 3));
            if (alpha == 0) {
                for (int k = 0; k < channels; ++k) out[k] = 0;
                continue;
            }
            out[0] = toByte(c.r, ditherAmount * ditherAt(x, y, 0));
            out[1] = toByte(c.g, ditherAmount * ditherAt(x, y, 1));
            out[2] = toByte(c.b, ditherAmount * ditherAt(x, y, 2));
            if (!opaque) out[3] = alpha;
        }
    }
    const int rc = IMG_SavePNG(surface, path.string().c_str());
    // Freed before the result is checked, so that success and failure both release the surface.
    SDL_FreeSurface(surface);
    if (rc != 0) {
        error = "cannot write " + path.string() + ": " + IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace assetgen
