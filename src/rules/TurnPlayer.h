#pragma once

#include <cstdint>
#include <span>

#include "rules/CheckersLogic.h"
#include "rules/TurnList.h"

namespace Assets::Script {

// What it takes to take back one turn played with PlayTurn. Owned by the caller (one per
// search ply), so playing and taking back a turn allocates nothing and leaves the game's
// history alone.
struct TurnUndo {
    // The four piece masks (White, Black, KING_BLACK, KING_RED) and the two counts as they
    // were before the turn.
    std::uint64_t masks[4] = {0, 0, 0, 0};
    std::int32_t redCount = 0;
    std::int32_t blackCount = 0;
};

namespace TurnPlay {

// The pieces of a turn's side and of the other side, as RoleGrid mask indices: a side's men
// are Role 1 (White) or 2 (Black), its kings two further on.
struct Sides {
    int ownMen;
    int enemyMen;
};
inline Sides SidesOf(Role mover) {
    const int ownMen = ((static_cast<int>(mover) - 1) & 1) + 1;
    return {ownMen, 3 - ownMen};
}
inline std::uint64_t& MaskAt(RoleGrid& g, int index) {
    return g.mask(static_cast<Role>(index));
}

}  // namespace TurnPlay

// Keeps the board and counts of `logic` in `undo`.
inline void SaveBoard(const CheckersLogic& logic, TurnUndo& undo) {
    for (int i = 0; i < 4; ++i) undo.masks[i] = logic.Board.mask(static_cast<Role>(i + 1));
    undo.redCount = logic.redCount;
    undo.blackCount = logic.blackCount;
}

// Plays a turn from the generator on `logic` exactly as MakeMoveSeq does (captured pieces
// removed, counts updated, a man crowned at the end of the turn), without recording it.
// Only the masks that change are touched, each once.
inline void PlayTurn(CheckersLogic& logic, const TurnDelta& turn, TurnUndo& undo) {
    using namespace TurnPlay;
    SaveBoard(logic, undo);
    RoleGrid& g = logic.Board;
    const Sides sides = SidesOf(turn.moverRole());
    // A sequence may end where it began: then the piece does not move at all.
    MaskAt(g, static_cast<int>(turn.moverRole())) ^=
        (std::uint64_t{1} << turn.from()) ^ (std::uint64_t{1} << turn.to);
    if (turn.captured != 0) {
        std::uint64_t& enemyMen = MaskAt(g, sides.enemyMen);
        const std::uint64_t takenMen = turn.captured & enemyMen;
        enemyMen ^= takenMen;
        MaskAt(g, sides.enemyMen + 2) ^= turn.captured ^ takenMen;
        (sides.enemyMen == static_cast<int>(Role::Black) ? logic.redCount : logic.blackCount) -=
            turn.length;
    }
    if (turn.crowned()) {
        const std::uint64_t toBit = std::uint64_t{1} << turn.to;
        MaskAt(g, sides.ownMen) ^= toBit;
        MaskAt(g, sides.ownMen + 2) ^= toBit;
    }
}

// The same for a turn given by its steps (the first one's piece stands on the board).
inline void PlayTurn(CheckersLogic& logic, std::span<const Step> steps, TurnUndo& undo) {
    TurnDelta turn;
    turn.step = steps.front();
    turn.to = steps.back().to;
    turn.length = static_cast<std::uint8_t>(steps.size());
    const Role mover = logic.Board.piece(turn.from());
    for (const Step& s : steps) {
        if (s.isJump()) turn.captured |= std::uint64_t{1} << s.over;
    }
    const RoleGrid::Geometry& geo = logic.Board.geometry();
    const std::uint64_t toBit = std::uint64_t{1} << turn.to;
    const bool crowned = (mover == Role::White && (geo.firstRow & toBit) != 0) ||
                         (mover == Role::Black && (geo.lastRow & toBit) != 0);
    turn.piece =
        static_cast<std::uint8_t>(static_cast<int>(mover) | (crowned ? TurnDelta::kCrowned : 0));
    PlayTurn(logic, turn, undo);
}

// Takes back the turn recorded in `undo`, exactly as Undo(1) does.
inline void UndoTurn(CheckersLogic& logic, const TurnUndo& undo) {
    for (int i = 0; i < 4; ++i) logic.Board.mask(static_cast<Role>(i + 1)) = undo.masks[i];
    logic.redCount = undo.redCount;
    logic.blackCount = undo.blackCount;
}

}  // namespace Assets::Script
