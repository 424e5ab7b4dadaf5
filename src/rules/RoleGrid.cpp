/*
 * Builds the lookup tables for boards packed into 64-bit masks, one set per board size, all on
 * first use.
 */
#include "rules/RoleGrid.h"

#include <array>

namespace Assets::Script {

namespace {

RoleGrid::Geometry makeGeometry(int n) {
    RoleGrid::Geometry g;
    g.n = n;
    // From any square of an even-sized board a diagonal step is one fixed bit offset: on 8 x 8,
    // (0,0) is bit 0 and (1,1) is bit 5.
    g.off[0] = (n + 2) / 2;
    g.off[1] = n / 2;
    g.off[2] = -(n / 2);
    g.off[3] = -((n + 2) / 2);
    for (int y = 0; y < n; ++y) {
        for (int x = y % 2; x < n; x += 2) {
            // On even sizes one bit stays unused after each even row: on 8 x 8, row 0 takes bits
            // 0-3 and row 1 bits 5-8, so stepping off the side hits a gap such as bit 4.
            const int bit = ((n + 1) * y + x) / 2;
            const std::uint64_t b = std::uint64_t{1} << bit;
            g.squares |= b;
            if (y == 0) g.firstRow |= b;
            if (y == n - 1) g.lastRow |= b;
            g.x[bit] = static_cast<std::int8_t>(x);
            g.y[bit] = static_cast<std::int8_t>(y);
        }
    }
    // Directions in the order of `off`: (+1,+1), (-1,+1), (+1,-1), (-1,-1).
    constexpr int kDx[4] = {1, -1, 1, -1};
    constexpr int kDy[4] = {1, 1, -1, -1};
    for (int y = 0; y < n; ++y) {
        for (int x = y % 2; x < n; x += 2) {
            const int bit = ((n + 1) * y + x) / 2;
            for (int d = 0; d < 4; ++d) {
                for (int tx = x + kDx[d], ty = y + kDy[d]; tx >= 0 && tx < n && ty >= 0 && ty < n;
                     tx += kDx[d], ty += kDy[d]) {
                    // A ray leaves out its own square and runs to the edge, ignoring pieces.
                    g.ray[bit][d] |= std::uint64_t{1} << (((n + 1) * ty + tx) / 2);
                }
            }
        }
    }
    return g;
}

}  // namespace

const RoleGrid::Geometry& RoleGrid::GeometryOf(int n) {
    static const std::array<Geometry, kMaxSize + 1> all = [] {
        std::array<Geometry, kMaxSize + 1> sizes{};
        for (int i = 0; i <= kMaxSize; ++i) sizes[static_cast<std::size_t>(i)] = makeGeometry(i);
        return sizes;
    }();
    // Size 0 has no squares, so an out-of-range size gets an empty geometry.
    if (n < 0 || n > kMaxSize) n = 0;
    return all[static_cast<std::size_t>(n)];
}

}  // namespace Assets::Script
