/*
 * Generates the sound effects into a temporary folder and reads each one back as raw bytes,
 * checking the 44-byte header field by field, then the length against a planned range, then the
 * loudness of the samples. The fixed offsets hold only while a 16-byte fmt chunk is followed
 * directly by the data chunk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "assetgen/AssetGenerator.h"
#include "support/TempAssets.h"
#include "tools/AssetTestSupport.h"

namespace {

// char may be signed, so each byte passes through uint8_t to keep its sign from filling the higher
// bits: 44 AC 00 00 reads as 0xAC44, which is 44100.
std::uint32_t read32(const std::string& b, std::size_t at) {
    return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8 |
           static_cast<std::uint8_t>(b[at + 2]) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24;
}

std::uint16_t read16(const std::string& b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) |
                                      static_cast<std::uint8_t>(b[at + 1]) << 8);
}

// The accepted length of one effect, both ends included.
struct PlannedLength {
    const char* name;
    double shortest;  // seconds
    double longest;
};

// How long each effect is meant to be: ticks and slides over in a blink, jingles about a
// second, nothing long enough to overlap the next move.
const PlannedLength kPlan[] = {
    {"click", 0.025, 0.06},  {"slide", 0.12, 0.2}, {"eat", 0.15, 0.4},
    {"king", 0.4, 1.0},      {"queen2", 0.4, 1.0}, {"win", 0.8, 1.3},
    {"winmaster", 0.9, 1.6}, {"lose", 0.7, 1.5},   {"error", 0.1, 0.3},
};

TEST(AssetSounds, AreShortCleanMono16BitWaves) {
    TempAssets out;
    ASSERT_TRUE(
        assetgen::AssetGenerator::run(out.root(), {}, assetgen_test::soundsUnder({"Sounds/"}))
            .errors.empty());
    for (const PlannedLength& plan : kPlan) {
        SCOPED_TRACE(plan.name);
        const std::string b =
            assetgen_test::readFile(out.root() / "Sounds" / (std::string(plan.name) + ".wav"));
        // The header reads below index up to byte 43 without a check of their own.
        ASSERT_GE(b.size(), 44u);
        EXPECT_EQ(b.compare(0, 4, "RIFF"), 0);
        EXPECT_EQ(read32(b, 4), b.size() - 8);
        EXPECT_EQ(b.compare(8, 8, "WAVEfmt "), 0);
        EXPECT_EQ(read32(b, 16), 16u);
        EXPECT_EQ(read16(b, 20), 1);  // PCM
        EXPECT_EQ(read16(b, 22), 1);  // mono
        EXPECT_EQ(read32(b, 24), 44100u);
        EXPECT_EQ(read32(b, 28), 44100u * 2);
        EXPECT_EQ(read16(b, 32), 2);
        EXPECT_EQ(read16(b, 34), 16);
        EXPECT_EQ(b.compare(36, 4, "data"), 0);
        const std::uint32_t bytes = read32(b, 40);
        // The samples must fill the rest of the file exactly, which also keeps the loop below
        // inside the string.
        ASSERT_EQ(bytes, b.size() - 44);

        const std::size_t count = bytes / 2;
        // In mono one sample is one frame: 8820 bytes are 4410 samples, or 0.1 seconds.
        const double seconds = static_cast<double>(count) / 44100.0;
        EXPECT_GE(seconds, plan.shortest);
        EXPECT_LE(seconds, plan.longest);

        int peak = 0;
        for (std::size_t i = 0; i < count; ++i) {
            // The cast to int16_t brings back the sign: 0xFFFF is the sample -1, not 65535.
            peak = std::max(
                peak, std::abs(static_cast<int>(static_cast<std::int16_t>(read16(b, 44 + 2 * i)))));
        }
        // Loud enough to hear at volume 0.4, with headroom below clipping.
        EXPECT_GT(peak, 32767 / 3);
        EXPECT_LT(peak, 32767 * 95 / 100);
        // Starts and ends at silence, so playback does not click.
        EXPECT_LT(std::abs(static_cast<std::int16_t>(read16(b, 44))), 330);
        // 330 is about one per cent of full scale.
        EXPECT_LT(std::abs(static_cast<std::int16_t>(read16(b, b.size() - 2))), 330);
    }
}

}  // namespace
