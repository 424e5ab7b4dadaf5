#pragma once

#include <array>
#include <cstdint>

#include "rules/Role.h"

namespace Assets::Script {

// The grid of a board, Board[x, y]: what stands on each square.
//
// Inside, the squares live in a 12 x 12 array with the n x n board in its middle and every
// other cell marked off-board, so the move generator can walk a diagonal without testing
// coordinates: the first cell past an edge is always "off". Square indices are
// (y + 1) * 12 + (x + 1); index 0 is never a square, so it also serves as "no square".
class RoleGrid {
public:
    static constexpr int kStride = 12;
    static constexpr int kCells = kStride * kStride;
    static constexpr int kMaxSize = kStride - 2;
    // Cell value of the border around the board. Squares hold Role values 0 ... 4.
    static constexpr std::uint8_t kOff = 8;

    // An n x n grid of empty squares (n at most 10).
    explicit RoleGrid(int n = 0);

    // Side length n of the grid.
    int size() const { return n_; }

    // Board[x, y]; requires 0 <= x, y < n.
    Role operator()(int x, int y) const { return static_cast<Role>(cells_[index(x, y)]); }
    // Writes Board[x, y]; requires 0 <= x, y < n.
    void set(int x, int y, Role r) { cells_[index(x, y)] = static_cast<std::uint8_t>(r); }

    // Square index of (x, y), and back.
    static constexpr int index(int x, int y) { return (y + 1) * kStride + (x + 1); }
    static constexpr int xOf(int sq) { return sq % kStride - 1; }
    static constexpr int yOf(int sq) { return sq / kStride - 1; }

    // Raw cell access by square index, for the move generator.
    std::uint8_t cell(int sq) const { return cells_[static_cast<std::size_t>(sq)]; }
    void setCell(int sq, std::uint8_t v) { cells_[static_cast<std::size_t>(sq)] = v; }

    friend bool operator==(const RoleGrid&, const RoleGrid&) = default;

private:
    std::array<std::uint8_t, kCells> cells_{};
    int n_ = 0;
};

}  // namespace Assets::Script
