#pragma once

#include <cmath>

#include "platform/core/Math.h"
#include "rules/Position.h"

// The grid of a board as its views see it: n squares a side, one unit each, centred on the
// board object's origin, x growing to the right and y upward. Square (x, y) has its centre at
// corner + margin + (x, y) = (x - n/2 + 0.5, y - n/2 + 0.5), z = 0. The board gives its parts
// the grid of the game it sets up.
struct BoardGrid {
    // n.
    int size = 8;
    // (-n/2, -n/2): the lower left corner of the grid.
    platform::Vec2 corner{-4.0f, -4.0f};
    // Half a square, from a square's corner to its centre.
    platform::Vec2 margin{0.5f, 0.5f};

    // The board-local point of a square given as (x, y, any z).
    platform::Vec3 pointOf(platform::Vec3 square) const {
        return {corner.x + margin.x + square.x, corner.y + margin.y + square.y, 0};
    }
    // The board-local centre of square (x, y).
    platform::Vec3 centreOf(Assets::Script::Position square) const {
        return pointOf({static_cast<float>(square.x), static_cast<float>(square.y), 0});
    }
    // The square whose centre is nearest to a board-local point. nearbyint rounds an exact
    // half to the even neighbour, so a point on a border goes to the square of even index.
    Assets::Script::Position squareAt(platform::Vec2 local) const {
        return {static_cast<int>(std::nearbyint(local.x - corner.x - 0.5f)),
                static_cast<int>(std::nearbyint(local.y - corner.y - 0.5f))};
    }
    // Whether (x, y) is a square of the grid.
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < size && y < size; }
};
