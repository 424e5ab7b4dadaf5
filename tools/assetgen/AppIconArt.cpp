#include "assetgen/AppIconArt.h"

#include "assetgen/BoardArt.h"
#include "assetgen/Paint.h"
#include "assetgen/PieceArt.h"

namespace assetgen {

namespace {

// Lays `top` (drawn at the same scale) over `base` with its top-left corner at (left, top).
void layOver(Image& base, const Image& top, int left, int topRow) {
    for (int y = 0; y < top.height(); ++y) {
        const int by = topRow + y;
        if (by < 0 || by >= base.height()) continue;
        for (int x = 0; x < top.width(); ++x) {
            const int bx = left + x;
            if (bx < 0 || bx >= base.width()) continue;
            base.blend(bx, by, top.at(x, y), 1.0f);
        }
    }
}

// A soft round shadow under a piece, so it stands off the board.
void pieceShadow(Image& image, Vec2 centre, float radius) {
    const float f = static_cast<float>(image.width()) / 256.0f;
    const Vec2 offset{centre.x + 3 * f, centre.y + 6 * f};
    fillShape(
        image, [&](Vec2 p) { return sdf::circle(p, offset, radius); }, Rgba::hex(0x000000, 0.45f),
        10 * f);
}

Image drawn(int size) {
    const float s = static_cast<float>(size);
    // A four-by-four patch of the first board skin, cut to a rounded tile.
    Image image = BoardArt::board(0, 4, size);
    Image tile(size, size);
    fillShape(
        tile,
        [&](Vec2 p) {
            return sdf::box(p, {s / 2, s / 2}, {s * 0.47f, s * 0.47f}, s * 0.16f);
        },
        Rgba{1, 1, 1, 1});
    image.maskBy(tile);
    // A thin light rim, as on the game's buttons.
    fillShape(
        image,
        [&](Vec2 p) {
            return sdf::ring(sdf::box(p, {s / 2, s / 2}, {s * 0.47f, s * 0.47f}, s * 0.16f),
                             s * 0.008f);
        },
        Rgba::hex(0xFFFFFF, 0.55f));

    // A red man low left and a crowned black king up right, overlapping a little.
    const int piece = size * 9 / 16;
    const float radius = static_cast<float>(piece) * 0.46f;
    const int manLeft = size * 4 / 32;
    const int manTop = size * 13 / 32;
    const int kingLeft = size * 11 / 32;
    const int kingTop = size * 3 / 32;
    const float half = static_cast<float>(piece) / 2;
    pieceShadow(image, {static_cast<float>(kingLeft) + half, static_cast<float>(kingTop) + half},
                radius);
    layOver(image, PieceArt::piece(1, piece), kingLeft, kingTop);
    layOver(image, PieceArt::crown(piece), kingLeft, kingTop);
    pieceShadow(image, {static_cast<float>(manLeft) + half, static_cast<float>(manTop) + half},
                radius);
    layOver(image, PieceArt::piece(0, piece), manLeft, manTop);
    return image;
}

}  // namespace

Image AppIconArt::icon(int size) {
    constexpr int kSmallest = 128;
    if (size >= kSmallest) return drawn(size);
    const int factor = (kSmallest + size - 1) / size;
    return drawn(size * factor).downsampled(factor);
}

}  // namespace assetgen
