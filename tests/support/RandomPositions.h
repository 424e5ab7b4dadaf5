#pragma once

// Random but sensible positions for comparing the engine with the reference rules: pieces
// only on playable squares, no man standing on its own crowning row.

#include <random>
#include <string>
#include <utility>

#include "rules/BoardText.h"
#include "rules/CheckersLogic.h"
#include "rules/RuleSet.h"

namespace TestSupport {

struct RandomPositionShape {
    // Chance that a playable square holds a piece.
    double density = 0.35;
    // Chance that a placed piece is a king.
    double kingShare = 0.3;
};

// The row notation of a random position of size n.
inline std::string RandomRows(std::mt19937& rng, int n, const RandomPositionShape& shape) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::string rows;
    for (int y = n - 1; y >= 0; --y) {
        for (int x = 0; x < n; ++x) {
            char c = '0';
            if ((x + y) % 2 == 0 && unit(rng) < shape.density) {
                const bool black = unit(rng) < 0.5;
                bool king = unit(rng) < shape.kingShare;
                // A man never stands on the row where it would have been crowned.
                if (black && y == n - 1) king = true;
                if (!black && y == 0) king = true;
                if (black)
                    c = king ? '4' : '2';
                else
                    c = king ? '3' : '1';
            }
            rows += c;
        }
        if (y > 0) rows += '/';
    }
    return rows;
}

// A random game position of size n under `rules`, with counts taken from the grid.
inline Assets::Script::CheckersLogic RandomPosition(std::mt19937& rng, int n,
                                                    const Assets::Script::RuleSet& rules,
                                                    const RandomPositionShape& shape = {}) {
    return std::move(*Assets::Script::BoardText::ParseBoard(n, RandomRows(rng, n, shape), rules));
}

}  // namespace TestSupport
