#pragma once

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "assetgen/Color.h"
#include "assetgen/Geometry.h"
#include "assetgen/Image.h"

namespace assetgen {

// Pixels a shape may touch, to spare evaluating the rest of the picture.
struct PixelBox {
    int x0 = 0;
    int y0 = 0;
    int x1 = 1 << 30;
    int y1 = 1 << 30;
};

// Runs work(firstRow, endRow) over bands of rows on all processors: the big textures would
// otherwise keep one worker busy long after the others are done.
template <class Work>
void forEachRowBand(int rows, Work work) {
    constexpr int kBand = 16;
    std::atomic<int> next{0};
    auto run = [&] {
        for (int y = next.fetch_add(kBand); y < rows; y = next.fetch_add(kBand)) {
            work(y, std::min(y + kBand, rows));
        }
    };
    const unsigned helpers =
        rows >= 256 ? std::max(1u, std::thread::hardware_concurrency()) - 1 : 0;
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < helpers; ++i) threads.emplace_back(run);
    run();
    for (std::thread& t : threads) t.join();
}

// Coverage of a pixel by a shape at signed distance d (pixels). A softness of 1 is a crisp
// anti-aliased edge; larger values blur the edge over that many pixels (shadows, glows).
inline float coverage(float d, float softness = 1.0f) {
    return smoothstep(0.0f, 1.0f, 0.5f - d / softness);
}

// Paints a shape: dist(p) gives its signed distance at pixel centre p, paint(p) its colour
// there. Everything is sampled at pixel centres.
template <class Dist, class PaintFn>
void fillShape(Image& image, Dist dist, PaintFn paint, float softness = 1.0f, PixelBox box = {}) {
    const int x1 = std::min(box.x1, image.width());
    const int y1 = std::min(box.y1, image.height());
    for (int y = std::max(box.y0, 0); y < y1; ++y) {
        for (int x = std::max(box.x0, 0); x < x1; ++x) {
            const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            const float c = coverage(dist(p), softness);
            if (c > 0) image.blend(x, y, paint(p), c);
        }
    }
}

// Paints a shape in one flat colour.
template <class Dist>
void fillShape(Image& image, Dist dist, Rgba colour, float softness = 1.0f, PixelBox box = {}) {
    fillShape(
        image, dist, [colour](Vec2) { return colour; }, softness, box);
}

// Sets every pixel from a colour function (a whole-picture texture such as wood or a sky).
// Rows are shared out among threads, so shade must only read shared state.
template <class ShadeFn>
void shadeAll(Image& image, ShadeFn shade) {
    forEachRowBand(image.height(), [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            for (int x = 0; x < image.width(); ++x) {
                image.set(x, y,
                          shade(Vec2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}));
            }
        }
    });
}

// A vertical gradient between two colours over [top, bottom] pixels.
inline Rgba verticalGradient(Vec2 p, float top, float bottom, Rgba a, Rgba b) {
    return mix(a, b, clamp01((p.y - top) / (bottom - top)));
}

}  // namespace assetgen
