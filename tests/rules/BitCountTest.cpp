// The portable count of set bits, which the bulk count of a last ply uses on processors
// without an instruction for it, against the standard library's count.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>

#include "rules/BitCount.h"

using namespace Assets::Script;

namespace {

static_assert(BitCount::Portable(0) == 0);
static_assert(BitCount::Portable(~std::uint64_t{0}, ~std::uint64_t{0}) == 128);

TEST(BitCount, PortableCountsLikeTheLibrary) {
    const std::uint64_t edges[] = {0,
                                   1,
                                   std::uint64_t{1} << 63,
                                   ~std::uint64_t{0},
                                   0x5555555555555555ULL,
                                   0xAAAAAAAAAAAAAAAAULL,
                                   0x0000FFFFFFFF0000ULL,
                                   0x003FFFFFFFFFFFFFULL};
    for (const std::uint64_t a : edges) {
        for (const std::uint64_t b : edges) {
            EXPECT_EQ(BitCount::Portable(a, b),
                      static_cast<std::uint64_t>(std::popcount(a) + std::popcount(b)))
                << a << " " << b;
        }
    }
    std::mt19937_64 rng(77u);
    for (int i = 0; i < 2000; ++i) {
        // Sparse, even and dense masks.
        const std::uint64_t a = rng() & rng() & (i % 2 == 0 ? rng() : ~std::uint64_t{0});
        const std::uint64_t b = rng() | (i % 3 == 0 ? rng() : 0);
        ASSERT_EQ(BitCount::Portable(a), static_cast<std::uint64_t>(std::popcount(a))) << a;
        ASSERT_EQ(BitCount::Portable(a, b),
                  static_cast<std::uint64_t>(std::popcount(a) + std::popcount(b)))
            << a << " " << b;
    }
}

}  // namespace
