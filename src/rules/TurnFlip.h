#pragma once

#include <cstdint>

#include "rules/CheckersPosition.h"
#include "rules/Role.h"
#include "rules/TurnList.h"

namespace Assets::Script {

// Playing a turn from the generator by flipping the bits it changes, and taking it back by
// flipping the same bits again: the moving piece's square and landing square, the crown,
// the captured pieces. The board and counts end exactly as PlayTurn and UndoTurn leave
// them; the caller keeps only what the board cannot tell afterwards, which of the captured
// pieces were men.

namespace TurnFlips {

// Flips every bit of `t` but the captured ones; `grid` and `t` as in FlipTurn.
inline void FlipMover(RoleGrid& grid, const TurnDelta& t) {
    const std::uint64_t toBit = std::uint64_t{1} << t.to;
    grid.mask(t.moverRole()) ^= (std::uint64_t{1} << t.from()) ^ toBit;
    if (t.crowned()) {
        // Only a man is crowned: its own mask (the mover's) and its king's.
        const int men = static_cast<int>(t.moverRole());
        grid.mask(static_cast<Role>(men)) ^= toBit;
        grid.mask(static_cast<Role>(men + 2)) ^= toBit;
    }
}

// The other side's men (Role 1 or 2) of a turn's mover; its kings are two further on.
inline int EnemyMenOf(const TurnDelta& t) {
    return 3 - (((static_cast<int>(t.moverRole()) - 1) & 1) + 1);
}

}  // namespace TurnFlips

// Plays `t`, a turn listed for the position on `logic`, exactly as PlayTurn does; returns
// what UnflipTurn needs to take it back (the captured men).
inline std::uint64_t FlipTurn(CheckersPosition& logic, const TurnDelta& t) {
    RoleGrid& g = logic.Board;
    TurnFlips::FlipMover(g, t);
    if (t.captured == 0) return 0;
    const int enemyMen = TurnFlips::EnemyMenOf(t);
    std::uint64_t& men = g.mask(static_cast<Role>(enemyMen));
    const std::uint64_t takenMen = t.captured & men;
    men ^= takenMen;
    g.mask(static_cast<Role>(enemyMen + 2)) ^= t.captured ^ takenMen;
    (enemyMen == static_cast<int>(Role::Black) ? logic.redCount : logic.blackCount) -= t.length;
    return takenMen;
}

// Takes back `t`, played by FlipTurn, which answered `takenMen`.
inline void UnflipTurn(CheckersPosition& logic, const TurnDelta& t, std::uint64_t takenMen) {
    RoleGrid& g = logic.Board;
    TurnFlips::FlipMover(g, t);
    if (t.captured == 0) return;
    const int enemyMen = TurnFlips::EnemyMenOf(t);
    g.mask(static_cast<Role>(enemyMen)) ^= takenMen;
    g.mask(static_cast<Role>(enemyMen + 2)) ^= t.captured ^ takenMen;
    (enemyMen == static_cast<int>(Role::Black) ? logic.redCount : logic.blackCount) += t.length;
}

// The leaf position is on the board here: the compiler must have made the turn in memory
// before this point and may not fold playing and taking back into nothing.
inline void PositionReached(const CheckersPosition& logic) {
    asm volatile("" : : "r"(&logic) : "memory");
}

// Plays the turns of one position, one after the other, each taken back before the next.
// The position's masks and counts are kept here, so a turn is played by storing the masks
// it changes, worked out from the kept ones, and taken back by storing the kept ones
// again: nothing waits for what the previous turn wrote.
class LeafPlayer {
public:
    explicit LeafPlayer(const CheckersPosition& logic) {
        for (int r = 1; r <= 4; ++r) masks_[r] = logic.Board.mask(static_cast<Role>(r));
        redCount_ = logic.redCount;
        blackCount_ = logic.blackCount;
    }

    void play(CheckersPosition& logic, const TurnDelta& t) const {
        RoleGrid& g = logic.Board;
        const int mover = static_cast<int>(t.moverRole());
        const std::uint64_t toBit = std::uint64_t{1} << t.to;
        const std::uint64_t moved = (std::uint64_t{1} << t.from()) ^ toBit;
        if (t.crowned()) {
            // Only a man is crowned: it leaves its square, a king of its side arrives.
            g.mask(static_cast<Role>(mover)) = masks_[mover] ^ (moved ^ toBit);
            g.mask(static_cast<Role>(mover + 2)) = masks_[mover + 2] ^ toBit;
        } else {
            g.mask(static_cast<Role>(mover)) = masks_[mover] ^ moved;
        }
        if (t.captured != 0) {
            const int enemyMen = TurnFlips::EnemyMenOf(t);
            const std::uint64_t takenMen = t.captured & masks_[enemyMen];
            g.mask(static_cast<Role>(enemyMen)) = masks_[enemyMen] ^ takenMen;
            g.mask(static_cast<Role>(enemyMen + 2)) =
                masks_[enemyMen + 2] ^ (t.captured ^ takenMen);
            if (enemyMen == static_cast<int>(Role::Black)) {
                logic.redCount = redCount_ - t.length;
            } else {
                logic.blackCount = blackCount_ - t.length;
            }
        }
    }

    void takeBack(CheckersPosition& logic, const TurnDelta& t) const {
        RoleGrid& g = logic.Board;
        const int mover = static_cast<int>(t.moverRole());
        g.mask(static_cast<Role>(mover)) = masks_[mover];
        if (t.crowned()) g.mask(static_cast<Role>(mover + 2)) = masks_[mover + 2];
        if (t.captured != 0) {
            const int enemyMen = TurnFlips::EnemyMenOf(t);
            g.mask(static_cast<Role>(enemyMen)) = masks_[enemyMen];
            g.mask(static_cast<Role>(enemyMen + 2)) = masks_[enemyMen + 2];
            logic.redCount = redCount_;
            logic.blackCount = blackCount_;
        }
    }

private:
    // Indexed by Role value; entry 0 unused.
    std::uint64_t masks_[5] = {0, 0, 0, 0, 0};
    std::int32_t redCount_ = 0;
    std::int32_t blackCount_ = 0;
};

}  // namespace Assets::Script
