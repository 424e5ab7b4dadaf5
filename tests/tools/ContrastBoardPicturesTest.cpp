// The high-contrast board pictures: written for each board size, the playable squares
// near-white and the others near-black, strongly apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "assetgen/AssetGenerator.h"
#include "assetgen/ContrastBoardArt.h"
#include "support/TempAssets.h"
#include "tools/AssetTestSupport.h"

namespace {

using assetgen::AssetGenerator;

// Relative luminance of a pixel, 0 (black) to 1 (white), as contrast ratios are counted.
double luminance(const assetgen_test::Pixel& p) {
    auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(p.r) + 0.7152 * linear(p.g) + 0.0722 * linear(p.b);
}

TEST(ContrastBoardPictures, EachSizeShowsNearWhitePlayableAndNearBlackOtherSquares) {
    TempAssets out;
    ASSERT_TRUE(
        AssetGenerator::run(out.root(), assetgen_test::picturesUnder({"skin/board_contrast/"}), {})
            .errors.empty());
    for (const int squares : {6, 8, 10}) {
        SCOPED_TRACE(std::to_string(squares) + " squares");
        const auto picture = assetgen_test::loadRgba(out.root() / "skin/board_contrast" /
                                                     (std::to_string(squares) + ".png"));
        ASSERT_TRUE(picture);
        ASSERT_EQ(picture->w, picture->h);
        const int side = picture->w / squares;
        double darkestPlayable = 1;
        double lightestOther = 0;
        // Each square at its middle and near two of its corners; y counts up from the
        // bottom row as on the board, where (0, 0) is playable.
        for (int y = 0; y < squares; ++y) {
            for (int x = 0; x < squares; ++x) {
                const int left = x * side;
                const int top = (squares - 1 - y) * side;
                for (const auto& [dx, dy] : {std::pair{side / 2, side / 2}, std::pair{2, 2},
                                             std::pair{side - 3, side - 3}}) {
                    const assetgen_test::Pixel p =
                        assetgen_test::pixelAt(*picture, left + dx, top + dy);
                    ASSERT_EQ(p.a, 255);
                    const double l = luminance(p);
                    if ((x + y) % 2 == 0)
                        darkestPlayable = std::min(darkestPlayable, l);
                    else
                        lightestOther = std::max(lightestOther, l);
                }
            }
        }
        EXPECT_GT(darkestPlayable, 0.8) << "playable squares near-white";
        EXPECT_LT(lightestOther, 0.02) << "the others near-black";
        // Far beyond the 7 : 1 asked of text for players with low vision.
        EXPECT_GT((darkestPlayable + 0.05) / (lightestOther + 0.05), 12.0);
    }
}

// A picture drawn over a flat square: for each pixel, whether it stands out from the square
// by at least 3 : 1 (the contrast asked of graphics that must be seen).
struct OverSquare {
    int width = 0;
    int height = 0;
    std::vector<bool> solid;   // alpha at least one half
    std::vector<bool> strong;  // 3 : 1 or more against the square

    OverSquare(const SDL_Surface& picture, assetgen::Rgba square)
        : width(picture.w), height(picture.h) {
        const assetgen_test::Pixel flat{static_cast<int>(square.r * 255 + 0.5f),
                                        static_cast<int>(square.g * 255 + 0.5f),
                                        static_cast<int>(square.b * 255 + 0.5f), 255};
        const double back = luminance(flat);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const assetgen_test::Pixel p = assetgen_test::pixelAt(picture, x, y);
                const double a = p.a / 255.0;
                auto over = [a](int top, int bottom) {
                    return static_cast<int>(top * a + bottom * (1 - a) + 0.5);
                };
                const double l =
                    luminance({over(p.r, flat.r), over(p.g, flat.g), over(p.b, flat.b), 255});
                solid.push_back(p.a >= 128);
                strong.push_back((std::max(l, back) + 0.05) / (std::min(l, back) + 0.05) >= 3);
            }
        }
    }
    bool strongAt(int x, int y) const {
        return strong[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)];
    }
};

// The markers and the pieces are drawn for the skins' squares; on the high-contrast ones
// each must still stand out. The markers carry a dark edge for the light squares they sit
// on; a piece needs an edge that goes all the way round it.
TEST(ContrastBoardPictures, MarkersAndEveryPieceStandOutOnThePlayableSquares) {
    TempAssets out;
    ASSERT_TRUE(AssetGenerator::run(out.root(),
                                    assetgen_test::picturesUnder(
                                        {"skin/hints/", "skin/keyboard_focus",
                                         "skin/passed_landing", "skin/reason_mark", "skin/piece/"}),
                                    {})
                    .errors.empty());
    const assetgen::Rgba square = assetgen::ContrastBoardArt::playable();
    for (const char* name : {"hints/can_move", "hints/selected_destination", "hints/move_path",
                             "hints/error", "keyboard_focus", "passed_landing", "reason_mark"}) {
        const auto picture =
            assetgen_test::loadRgba(out.root() / "skin" / (std::string(name) + ".png"));
        ASSERT_TRUE(picture) << name;
        const OverSquare shown(*picture, square);
        const auto solid = std::count(shown.solid.begin(), shown.solid.end(), true);
        const auto strong = std::count(shown.strong.begin(), shown.strong.end(), true);
        EXPECT_GT(strong * 10, solid) << name << ": no outline that stands out";
    }
    for (int skin = 0; skin < 6; ++skin) {
        const auto picture =
            assetgen_test::loadRgba(out.root() / "skin/piece" / (std::to_string(skin) + ".png"));
        ASSERT_TRUE(picture) << skin;
        const OverSquare shown(*picture, square);
        // Along every ray from the middle out to the picture's edge something stands out.
        int open = 0;
        for (int step = 0; step < 72; ++step) {
            const double angle = step * 2 * 3.14159265358979 / 72;
            bool found = false;
            for (double r = 0; r < picture->w / 2.0 && !found; r += 0.5) {
                const int x = static_cast<int>(picture->w / 2.0 + r * std::cos(angle));
                const int y = static_cast<int>(picture->h / 2.0 + r * std::sin(angle));
                found =
                    x >= 0 && y >= 0 && x < picture->w && y < picture->h && shown.strongAt(x, y);
            }
            open += found ? 0 : 1;
        }
        EXPECT_EQ(open, 0) << "piece skin " << skin << " melts into the square";
    }
}

}  // namespace
