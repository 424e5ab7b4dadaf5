#pragma once

#include <bit>
#include <cstdint>

#include "rules/Role.h"

namespace Assets::Script {

// The grid of a board, Board[x, y]: what stands on each square.
//
// Inside, the playable squares (x + y even) are bits of four 64-bit masks, one per Role
// that can stand on a square. Square (x, y) is bit ((n + 1) * y + x) / 2: bits rise in the
// board's scan order (row by row from y = 0, x from 0 within a row), and the four
// diagonal neighbours of a square are always the same distance away in bits. The few
// bits between rows that belong to no square ("ghost" bits) are never set, so a diagonal
// step off the left or right edge lands on a bit that holds nothing and is not a square.
class RoleGrid {
public:
    static constexpr int kMaxSize = 10;
    // A bit index that is no square: marks "no capture" in a step.
    static constexpr std::uint8_t kNoSquare = 0xFF;

    // Fixed facts of one board size.
    struct Geometry {
        int n = 0;
        // Bit distance of the four directions (+1,+1), (-1,+1), (+1,-1), (-1,-1).
        int off[4] = {0, 0, 0, 0};
        // Every square's bit.
        std::uint64_t squares = 0;
        // The bits of row 0 and of row n - 1 (the crowning rows).
        std::uint64_t firstRow = 0;
        std::uint64_t lastRow = 0;
        // Coordinates of each bit (meaningful for square bits only).
        std::int8_t x[64] = {};
        std::int8_t y[64] = {};
        // The squares along direction d from square bit b, b itself left out, to the edge:
        // a flying king's whole diagonal in one mask.
        std::uint64_t ray[64][4] = {};
    };
    static const Geometry& GeometryOf(int n);

    // An n x n grid of empty squares (n at most 10).
    explicit RoleGrid(int n = 0) : geo_(&GeometryOf(n)) {}

    // Side length n of the grid.
    int size() const { return geo_->n; }
    const Geometry& geometry() const { return *geo_; }

    // Board[x, y]; requires 0 <= x, y < n. Squares with x + y odd always hold NONE.
    Role operator()(int x, int y) const {
        return ((x + y) & 1) != 0 ? Role::NONE : piece(bitOf(x, y));
    }
    // Writes Board[x, y]; requires 0 <= x, y < n. Squares with x + y odd are never
    // played on and keep NONE.
    void set(int x, int y, Role r) {
        if (((x + y) & 1) == 0) place(bitOf(x, y), r);
    }

    // Bit of square (x, y), which must be playable; and back.
    int bitOf(int x, int y) const { return ((geo_->n + 1) * y + x) >> 1; }
    int xOf(int bit) const { return geo_->x[bit]; }
    int yOf(int bit) const { return geo_->y[bit]; }
    // What stands on square `bit`.
    Role piece(int bit) const {
        const std::uint64_t b = std::uint64_t{1} << bit;
        if ((occupied() & b) == 0) return Role::NONE;
        for (int r = 1; r <= 4; ++r) {
            if ((mask_[r] & b) != 0) return static_cast<Role>(r);
        }
        return Role::NONE;
    }
    // Puts `r` on square `bit`, replacing what stood there.
    void place(int bit, Role r) {
        const std::uint64_t b = std::uint64_t{1} << bit;
        for (int i = 1; i <= 4; ++i) mask_[i] &= ~b;
        if (r != Role::NONE) mask_[static_cast<int>(r)] |= b;
    }

    // The squares holding `r` (one of White, Black, KING_BLACK, KING_RED).
    std::uint64_t mask(Role r) const { return mask_[static_cast<int>(r)]; }
    std::uint64_t& mask(Role r) { return mask_[static_cast<int>(r)]; }
    // The squares holding a piece of `side`.
    std::uint64_t sideMask(Role side) const {
        return mask_[static_cast<int>(side)] | mask_[static_cast<int>(KingOf(side))];
    }
    std::uint64_t occupied() const { return mask_[1] | mask_[2] | mask_[3] | mask_[4]; }
    std::uint64_t empty() const { return geo_->squares & ~occupied(); }

    friend bool operator==(const RoleGrid& a, const RoleGrid& b) {
        return a.geo_->n == b.geo_->n && a.mask_[1] == b.mask_[1] && a.mask_[2] == b.mask_[2] &&
               a.mask_[3] == b.mask_[3] && a.mask_[4] == b.mask_[4];
    }

private:
    const Geometry* geo_;
    // Indexed by Role value; entry 0 unused.
    std::uint64_t mask_[5] = {0, 0, 0, 0, 0};
};

}  // namespace Assets::Script
