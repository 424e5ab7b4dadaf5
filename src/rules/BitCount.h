#pragma once

#include <cstdint>

namespace Assets::Script::BitCount {

// The set bits of `a` and `b` together, by shifts and masks: what any processor runs. The
// portable build for x86-64 may not use the processor's instruction for it (the first
// processors of that kind lack it), and std::popcount is a library call there. The two
// masks share the last steps.
constexpr std::uint64_t Portable(std::uint64_t a, std::uint64_t b = 0) {
    constexpr std::uint64_t k1 = 0x5555555555555555ULL;
    constexpr std::uint64_t k2 = 0x3333333333333333ULL;
    constexpr std::uint64_t k4 = 0x0F0F0F0F0F0F0F0FULL;
    a -= (a >> 1) & k1;
    b -= (b >> 1) & k1;
    // Each four bits of the sum hold at most 4 + 4, each eight at most 16, the whole 128.
    const std::uint64_t nibbles = (a & k2) + ((a >> 2) & k2) + (b & k2) + ((b >> 2) & k2);
    const std::uint64_t bytes = (nibbles & k4) + ((nibbles >> 4) & k4);
    return (bytes * 0x0101010101010101ULL) >> 56;
}

}  // namespace Assets::Script::BitCount
