#pragma once

#include <cstdint>

namespace Assets::Script {

// A square of the board: x is the column, y the row. (-1, -1) means "no square".
struct Position {
    std::int32_t x = -1;
    std::int32_t y = -1;

    constexpr Position() = default;
    constexpr Position(std::int32_t px, std::int32_t py) : x(px), y(py) {}

    friend constexpr bool operator==(const Position& a, const Position& b) {
        return a.x == b.x && a.y == b.y;
    }
    friend constexpr bool operator!=(const Position& a, const Position& b) { return !(a == b); }
};

}  // namespace Assets::Script
