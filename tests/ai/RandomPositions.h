#pragma once

// Seeded random positions for the computer-opponent tests: a few men and kings of each
// side on the playable squares of a 6, 8 or 10 board, under any of the 64 rule sets. Each
// position comes with its row notation so a failing case can be replayed by hand.

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "rules/BoardText.h"
#include "rules/CheckersLogic.h"
#include "rules/CheckersMove.h"
#include "rules/Role.h"
#include "rules/RuleSet.h"

namespace ai_testing {

using Assets::Script::CheckersLogic;
using Assets::Script::Role;
using Assets::Script::RuleSet;

struct RandomPosition {
    int size = 8;
    std::string rows;
    std::string rules;
    Role side = Role::Black;
    CheckersLogic logic;

    // "8 rows rules, Black to move", for failure messages.
    std::string Describe() const {
        return std::to_string(size) + " " + rows + " " + rules + ", " +
               (side == Role::Black ? "Black" : "White") + " to move";
    }
};

// What the generator may put on the board.
struct PositionShape {
    int size = 8;
    int minPerSide = 1;
    int maxPerSide = 4;
    // Percentage of pieces that are kings.
    int kingPercent = 30;
};

// Draws values from a seeded Mersenne twister with plain modulo arithmetic, so a seed
// gives the same positions with every standard library.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : engine_(seed) {}
    int Below(int bound) { return static_cast<int>(engine_() % static_cast<std::uint32_t>(bound)); }
    bool Percent(int p) { return Below(100) < p; }

private:
    std::mt19937 engine_;
};

inline RuleSet RandomRules(Dice& dice) {
    RuleSet r;
    r.captureBackward = dice.Below(2) == 1;
    r.flyingKing = dice.Below(2) == 1;
    r.flyingKingStopAfterCapture = dice.Below(2) == 1;
    r.kingCapturePriority = dice.Below(2) == 1;
    r.captureMandatory = dice.Below(2) == 1;
    r.captureMandatoryMaxMen = dice.Below(2) == 1;
    return r;
}

// A position of the given shape where both sides have a piece and the side to move has a
// legal turn. Men never stand on their own crowning row.
inline RandomPosition MakeRandomPosition(Dice& dice, const PositionShape& shape) {
    using Assets::Script::BoardText::FormatRules;
    using Assets::Script::BoardText::ParseBoard;
    const int n = shape.size;
    while (true) {
        std::string grid(static_cast<std::size_t>(n * n), '0');  // grid[row * n + x]
        auto place = [&](Role man, Role king) {
            while (true) {
                const int x = dice.Below(n);
                const int y = dice.Below(n);
                if ((x + y) % 2 != 0) continue;
                char& cell = grid[static_cast<std::size_t>((n - 1 - y) * n + x)];
                if (cell != '0') continue;
                const bool isKing = dice.Percent(shape.kingPercent);
                const int crowningRow = man == Role::Black ? n - 1 : 0;
                if (!isKing && y == crowningRow) continue;
                cell = static_cast<char>('0' + static_cast<int>(isKing ? king : man));
                return;
            }
        };
        const int span = shape.maxPerSide - shape.minPerSide + 1;
        const int blacks = shape.minPerSide + dice.Below(span);
        const int whites = shape.minPerSide + dice.Below(span);
        for (int i = 0; i < blacks; ++i) place(Role::Black, Role::KING_RED);
        for (int i = 0; i < whites; ++i) place(Role::White, Role::KING_BLACK);
        std::string rows;
        for (int row = 0; row < n; ++row) {
            if (row > 0) rows += '/';
            rows += grid.substr(static_cast<std::size_t>(row * n), static_cast<std::size_t>(n));
        }
        const RuleSet rules = RandomRules(dice);
        const Role side = dice.Below(2) == 0 ? Role::Black : Role::White;
        auto parsed = ParseBoard(n, rows, rules);
        if (!parsed) continue;
        if (parsed->GetLegalMoves(side).empty()) continue;
        return RandomPosition{n, rows, FormatRules(rules), side, std::move(*parsed)};
    }
}

// A position reached by 2 to 17 random turns from the start of a game of size n under a
// random rule set, with a side to move that still has a turn: realistic piece counts.
inline RandomPosition MakePlayedPosition(Dice& dice, int n) {
    using Assets::Script::Turn;
    using Assets::Script::BoardText::FormatBoard;
    using Assets::Script::BoardText::FormatRules;
    while (true) {
        const RuleSet rules = RandomRules(dice);
        CheckersLogic logic(n, rules);
        Role side = Role::Black;
        const int turns = 2 + dice.Below(16);
        for (int i = 0; i < turns; ++i) {
            const std::vector<Turn> legal = logic.GetLegalMoves(side);
            if (legal.empty()) break;
            logic.MakeMoveSeq(
                legal[static_cast<std::size_t>(dice.Below(static_cast<int>(legal.size())))]);
            side = side == Role::Black ? Role::White : Role::Black;
        }
        if (logic.CheckEndGameGetWinner(side) != Role::NONE) continue;
        CheckersLogic fresh = logic.Clone();  // the history stays behind
        return RandomPosition{n, FormatBoard(fresh), FormatRules(rules), side, std::move(fresh)};
    }
}

}  // namespace ai_testing
