// How the generated pictures are stored: the grained boards in 256 colours that load as they
// were drawn, smooth pictures in full colour, a second file of the same picture as a link
// to the first, and the game's icon at every size of the icon theme.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "assetgen/AppIconArt.h"
#include "assetgen/AssetGenerator.h"
#include "assetgen/Image.h"
#include "assetgen/Palette.h"
#include "support/TempAssets.h"
#include "tools/AssetTestSupport.h"

namespace {

namespace fs = std::filesystem;
using assetgen::AssetGenerator;
using assetgen::Image;
using assetgen::PictureAsset;

// The colour type of a PNG file's header: 2 full-colour RGB, 3 palette, 6 RGBA.
int pngColourType(const fs::path& file) {
    const std::string bytes = assetgen_test::readFile(file);
    return bytes.size() > 25 ? static_cast<unsigned char>(bytes[25]) : -1;
}

// The largest difference, in 8-bit levels of premultiplied colour, between the means of the
// same 5 x 5 pixel block of a loaded picture and of the drawing's own bytes: what a person
// sees change, where pixel noise averages out.
double largestBlockShift(const SDL_Surface& loaded, const std::vector<std::uint32_t>& drawn) {
    constexpr int kBlock = 5;
    double largest = 0;
    for (int top = 0; top + kBlock <= loaded.h; top += kBlock) {
        for (int left = 0; left + kBlock <= loaded.w; left += kBlock) {
            std::array<double, 4> sum{};
            for (int y = top; y < top + kBlock; ++y) {
                for (int x = left; x < left + kBlock; ++x) {
                    const auto p = assetgen_test::pixelAt(loaded, x, y);
                    const std::uint32_t d = drawn[static_cast<std::size_t>(y) * loaded.w + x];
                    const double was[4] = {
                        static_cast<double>(d >> 24), static_cast<double>((d >> 16) & 0xFF),
                        static_cast<double>((d >> 8) & 0xFF), static_cast<double>(d & 0xFF)};
                    const double now[4] = {static_cast<double>(p.r), static_cast<double>(p.g),
                                           static_cast<double>(p.b), static_cast<double>(p.a)};
                    for (int c = 0; c < 3; ++c)
                        sum[c] += now[c] * now[3] / 255 - was[c] * was[3] / 255;
                    sum[3] += now[3] - was[3];
                }
            }
            for (const double s : sum) largest = std::max(largest, std::abs(s) / (kBlock * kBlock));
        }
    }
    return largest;
}

// Whether a loaded picture holds exactly the drawing's bytes.
bool sameBytes(const SDL_Surface& loaded, const std::vector<std::uint32_t>& drawn) {
    for (int y = 0; y < loaded.h; ++y) {
        for (int x = 0; x < loaded.w; ++x) {
            const auto p = assetgen_test::pixelAt(loaded, x, y);
            const std::uint32_t now =
                static_cast<std::uint32_t>(p.r) << 24 | static_cast<std::uint32_t>(p.g) << 16 |
                static_cast<std::uint32_t>(p.b) << 8 | static_cast<std::uint32_t>(p.a);
            if (now != drawn[static_cast<std::size_t>(y) * loaded.w + x]) return false;
        }
    }
    return true;
}

TEST(AssetStorage, GrainedBoardsGoInAPaletteSmoothBackgroundsInFullColourEachAsDrawn) {
    TempAssets out;
    const std::vector<PictureAsset> rows =
        assetgen_test::picturesUnder({"skin/board_6x6/", "skin/Backgrounds/"});
    ASSERT_FALSE(rows.empty());
    const auto report = AssetGenerator::run(out.root(), rows, {});
    ASSERT_TRUE(report.errors.empty()) << report.errors.front();
    int boards = 0;
    int backgrounds = 0;
    for (const PictureAsset& row : rows) {
        const fs::path file = out.root() / (row.files.front().path + ".png");
        SCOPED_TRACE(file.string());
        const std::vector<std::uint32_t> drawn = row.draw().bytes();
        const assetgen_test::Surface loaded = assetgen_test::loadRgba(file);
        ASSERT_TRUE(loaded);
        if (row.detail == Image::Detail::Grained) {
            // A third of the bytes or less, and no 5 x 5 block moved by more than the grain
            // hides.
            ++boards;
            EXPECT_EQ(pngColourType(file), 3);
            EXPECT_LT(fs::file_size(file), drawn.size());
            EXPECT_LE(largestBlockShift(*loaded, drawn), 6.5);
            EXPECT_FALSE(sameBytes(*loaded, drawn)) << "a wood board of 256 colours or fewer?";
        } else {
            // A gradient in 256 colours would band: it stays as drawn.
            ++backgrounds;
            EXPECT_EQ(pngColourType(file), 2);
            EXPECT_TRUE(sameBytes(*loaded, drawn));
        }
    }
    EXPECT_EQ(boards, 4);
    EXPECT_EQ(backgrounds, 4);
}

TEST(AssetStorage, APictureOfFewColoursIsStoredInAPaletteExactly) {
    // Flat fills and hard edges: fewer than 256 colours, so the palette is lossless.
    Image flat(64, 48);
    for (int y = 0; y < flat.height(); ++y)
        for (int x = 0; x < flat.width(); ++x)
            flat.set(x, y,
                     {static_cast<float>(x / 8) / 7.0f, 0.5f, static_cast<float>(y / 8) / 5.0f,
                      x < 4 ? 0.0f : 1.0f});
    TempAssets out;
    const fs::path file = out.root() / "flat.png";
    std::string error;
    ASSERT_TRUE(flat.savePng(file, error)) << error;
    EXPECT_EQ(pngColourType(file), 3);
    const assetgen_test::Surface loaded = assetgen_test::loadRgba(file);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(sameBytes(*loaded, flat.bytes())) << "transparent pixels must stay transparent";

    // A smooth two-way ramp has far more than 256 colours: a palette would band it.
    Image ramp(256, 64);
    for (int y = 0; y < ramp.height(); ++y)
        for (int x = 0; x < ramp.width(); ++x)
            ramp.set(x, y,
                     {static_cast<float>(x) / 255.0f, static_cast<float>(y) / 63.0f, 0.3f, 1});
    const fs::path smooth = out.root() / "ramp.png";
    ASSERT_TRUE(ramp.savePng(smooth, error)) << error;
    EXPECT_EQ(pngColourType(smooth), 2);
    const auto reduced = assetgen::Palette::reduce(ramp.bytes());
    EXPECT_EQ(reduced.colours.size(), 256u);
    EXPECT_GT(assetgen::Palette::error(ramp.bytes(), ramp.width(), reduced).largestBlurred, 2.0);
}

TEST(AssetStorage, TheSamePictureInTwoPlacesIsStoredOnceAndLoadsFromBoth) {
    TempAssets out;
    const auto rows = assetgen_test::picturesUnder({"skin/Backgrounds/1"});
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_TRUE(AssetGenerator::run(out.root(), rows, {}).errors.empty());
    const fs::path first = out.root() / "skin/Backgrounds/1.png";
    const fs::path second = out.root() / "skin/background/img/img_1.png";
    ASSERT_TRUE(fs::is_symlink(second));
    // Relative, so the folder can be installed or copied anywhere.
    EXPECT_EQ(fs::read_symlink(second), fs::path("../../Backgrounds/1.png"));
    EXPECT_TRUE(fs::equivalent(first, second));
    const assetgen_test::Surface loaded = assetgen_test::loadRgba(second);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->w, 540);
    // The icon is a picture of its own, shrunk from the same drawing.
    const fs::path icon = out.root() / "skin/background/icon/bg_1.png";
    EXPECT_FALSE(fs::is_symlink(icon));
    const assetgen_test::Surface small = assetgen_test::loadRgba(icon);
    ASSERT_TRUE(small);
    EXPECT_EQ(std::make_pair(small->w, small->h), std::make_pair(180, 320));

    // Running again over the same folder leaves the link a link.
    ASSERT_TRUE(AssetGenerator::run(out.root(), rows, {}).errors.empty());
    EXPECT_TRUE(fs::is_symlink(second));
    EXPECT_TRUE(fs::equivalent(first, second));
}

TEST(AssetStorage, TheIconComesAtEverySizeOfTheIconTheme) {
    TempAssets out;
    const auto rows = assetgen_test::picturesUnder({"icon/"});
    ASSERT_EQ(rows.size(), std::size(assetgen::AppIconArt::sizes));
    ASSERT_TRUE(AssetGenerator::run(out.root(), rows, {}).errors.empty());
    for (const int size : assetgen::AppIconArt::sizes) {
        const std::string side = std::to_string(size);
        const fs::path file =
            out.root() / ("icon/hicolor/" + side + "x" + side + "/apps/checkers.png");
        SCOPED_TRACE(file.string());
        const assetgen_test::Surface icon = assetgen_test::loadRgba(file);
        ASSERT_TRUE(icon);
        EXPECT_EQ(std::make_pair(icon->w, icon->h), std::make_pair(size, size));
        // A rounded tile: clear in the corners, solid in the middle, where the red man and
        // the black king overlap on the board.
        EXPECT_EQ(assetgen_test::pixelAt(*icon, 0, 0).a, 0);
        EXPECT_EQ(assetgen_test::pixelAt(*icon, size - 1, size - 1).a, 0);
        EXPECT_EQ(assetgen_test::pixelAt(*icon, size / 2, size / 2).a, 255);
        // The red man low left, even at 16 pixels.
        const auto man = assetgen_test::pixelAt(*icon, size * 11 / 32, size * 22 / 32);
        EXPECT_GT(man.r, man.g + 60) << "no red man";
    }
}

}  // namespace
