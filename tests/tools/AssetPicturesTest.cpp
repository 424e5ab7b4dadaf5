#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "assetgen/AssetGenerator.h"
#include "assetgen/BoardArt.h"
#include "assetgen/GameHudArt.h"
#include "assetgen/Image.h"
#include "support/TempAssets.h"
#include "tools/AssetTestSupport.h"

namespace {

using assetgen::AssetGenerator;
using assetgen::BoardArt;

// The weights add up to 1, so the result stays within the range of the channels.
float luma(assetgen::Rgba c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

// Mean brightness of the middle half of board square (x, y), y counted upward from the
// bottom row as on the board.
float squareBrightness(const assetgen::Image& board, int squares, int x, int y) {
    const int side = board.width() / squares;
    const int left = x * side;
    // Picture rows run downward while y runs upward: with 8 squares of 24 pixels, y = 0 starts at
    // row 168 and y = 7 at row 0.
    const int top = (squares - 1 - y) * side;
    float sum = 0;
    int count = 0;
    // For a side of 24 this covers pixels 6 to 17 each way, 144 in all, and keeps the square's
    // edges out of the mean. The side must be at least 2, or nothing is counted and the division
    // is by zero.
    for (int py = top + side / 4; py < top + side * 3 / 4; ++py) {
        for (int px = left + side / 4; px < left + side * 3 / 4; ++px) {
            sum += luma(board.at(px, py));
            ++count;
        }
    }
    return sum / static_cast<float>(count);
}

TEST(AssetPictures, PlayableSquaresAreTheDarkOnesOnEveryBoard) {
    // The rules play on the squares with x + y even, (0, 0) bottom left among them.
    for (int skin = 0; skin < BoardArt::skinCount; ++skin) {
        for (const int squares : {6, 8, 10}) {
            const assetgen::Image board = BoardArt::board(skin, squares, squares * 24);
            // The two worst cases of the whole board: if even the brightest playable square is
            // darker than the darkest other one by the margin, every pair of squares is.
            float darkestLight = 1;
            float lightestPlayable = 0;
            for (int y = 0; y < squares; ++y) {
                for (int x = 0; x < squares; ++x) {
                    const float b = squareBrightness(board, squares, x, y);
                    if ((x + y) % 2 == 0) {
                        lightestPlayable = std::max(lightestPlayable, b);
                    } else {
                        darkestLight = std::min(darkestLight, b);
                    }
                }
            }
            EXPECT_LT(lightestPlayable + 0.15f, darkestLight)
                << "skin " << skin << ", " << squares << " squares";
        }
    }
}

TEST(AssetPictures, DefaultPiecesAreRedAndBlack) {
    TempAssets out;
    ASSERT_TRUE(AssetGenerator::run(out.root(), assetgen_test::picturesUnder({"skin/piece/"}), {})
                    .errors.empty());
    const auto red = assetgen_test::loadRgba(out.root() / "skin/piece/0.png");
    const auto black = assetgen_test::loadRgba(out.root() / "skin/piece/1.png");
    ASSERT_TRUE(red && black);
    const assetgen_test::Pixel r = assetgen_test::pixelAt(*red, red->w / 2, red->h / 2);
    const assetgen_test::Pixel b = assetgen_test::pixelAt(*black, black->w / 2, black->h / 2);
    EXPECT_EQ(r.a, 255);
    EXPECT_GT(r.r, 150);
    // Brightness alone would let grey or orange through: (160, 60, 50) passes, while (160, 90, 50)
    // fails because 2 * 90 is more than 160.
    EXPECT_GT(r.r, 2 * std::max(r.g, r.b));
    EXPECT_EQ(b.a, 255);
    EXPECT_LT(std::max({b.r, b.g, b.b}), 80);
    // Men fill most of their picture and leave the corners clear.
    EXPECT_EQ(assetgen_test::pixelAt(*red, 0, 0).a, 0);
    EXPECT_EQ(assetgen_test::pixelAt(*red, red->w / 2, red->h / 8).a, 255);
}

TEST(AssetPictures, HintMarkersDifferInShapeNotOnlyColour) {
    TempAssets out;
    // The four markers, and what shows on the same squares: the keyboard's focus, a pressed
    // landing of a capture, and the mark of a refused press's pieces.
    ASSERT_TRUE(AssetGenerator::run(
                    out.root(),
                    assetgen_test::picturesUnder({"skin/hints/", "skin/keyboard_focus",
                                                  "skin/passed_landing", "skin/reason_mark"}),
                    {})
                    .errors.empty());
    const char* names[] = {"hints/can_move",  "hints/selected_destination",
                           "hints/move_path", "hints/error",
                           "keyboard_focus",  "passed_landing",
                           "reason_mark"};
    std::vector<std::vector<bool>> masks;
    for (const char* name : names) {
        const auto picture =
            assetgen_test::loadRgba(out.root() / "skin" / (std::string(name) + ".png"));
        ASSERT_TRUE(picture) << name;
        ASSERT_EQ(picture->w, picture->h) << name;
        std::vector<bool> mask;
        for (int y = 0; y < picture->h; ++y) {
            for (int x = 0; x < picture->w; ++x)
                mask.push_back(assetgen_test::pixelAt(*picture, x, y).a >= 128);
        }
        const auto solid = std::count(mask.begin(), mask.end(), true);
        EXPECT_GT(solid, static_cast<long>(mask.size() / 50)) << name << " is too faint";
        masks.push_back(std::move(mask));
    }
    ASSERT_TRUE(masks[0].size() == masks[1].size() && masks[1].size() == masks[2].size() &&
                masks[2].size() == masks[3].size());
    // Overlap over union of the solid parts: 1 would be the same shape.
    for (std::size_t i = 0; i < masks.size(); ++i) {
        for (std::size_t j = i + 1; j < masks.size(); ++j) {
            long both = 0;
            long either = 0;
            for (std::size_t k = 0; k < masks[i].size(); ++k) {
                both += masks[i][k] && masks[j][k];
                either += masks[i][k] || masks[j][k];
            }
            EXPECT_LT(static_cast<double>(both) / static_cast<double>(either), 0.4)
                << names[i] << " and " << names[j] << " look alike";
        }
    }
}

}  // namespace

TEST(AssetPictures, TheCardGlowLightsTheCardsEdgeOnly) {
    const assetgen::Image glow = assetgen::GameHudArt::cardGlow(1000, 190);
    // Solid on the card's edge (14 pixels in from the picture's sides, its middle 3 above
    // the picture's), clear over the card's content, so the lit card's texts read as before.
    EXPECT_GT(glow.at(500, 12).a, 0.8f);
    EXPECT_GT(glow.at(15, 92).a, 0.8f);
    EXPECT_EQ(glow.at(500, 92).a, 0.0f);
    EXPECT_EQ(glow.at(120, 92).a, 0.0f);
    // White, for the game to tint.
    EXPECT_FLOAT_EQ(glow.at(500, 12).r, 1.0f);
    EXPECT_FLOAT_EQ(glow.at(500, 12).b, 1.0f);
}
