#pragma once

#include <cstdint>
#include <span>

#include "rules/CheckersLogic.h"
#include "rules/TurnGenerator.h"
#include "rules/TurnList.h"

namespace Assets::Script {

// What it takes to take back one turn played with PlayTurn. Owned by the caller (one per
// search ply), so playing and taking back a turn allocates nothing and leaves the game's
// history alone.
struct TurnUndo {
    std::uint8_t from = 0;
    std::uint8_t to = 0;
    Role mover = Role::NONE;
    bool crowned = false;
    std::uint8_t captures = 0;
    std::uint8_t square[TurnGenerator::kMaxSteps];
    Role was[TurnGenerator::kMaxSteps];
};

// Plays a turn from the generator on `logic` exactly as MakeMoveSeq does (captured pieces
// removed at once, counts updated, a man crowned at the end of the turn), without
// recording it.
inline void PlayTurn(CheckersLogic& logic, std::span<const Step> steps, TurnUndo& undo) {
    RoleGrid& g = logic.Board;
    const int from = steps.front().from;
    const Role mover = g.piece(from);
    const Role side = SideOf(mover);
    const Role enemyMan = Opponent(side);
    std::uint64_t& moverMask = g.mask(mover);
    undo.from = static_cast<std::uint8_t>(from);
    undo.mover = mover;
    undo.captures = 0;
    for (const Step& s : steps) {
        moverMask ^= (std::uint64_t{1} << s.from) | (std::uint64_t{1} << s.to);
        if (s.isJump()) {
            const std::uint64_t over = std::uint64_t{1} << s.over;
            const Role taken = (g.mask(enemyMan) & over) != 0 ? enemyMan : KingOf(enemyMan);
            g.mask(taken) &= ~over;
            if (enemyMan == Role::Black) {
                --logic.redCount;
            } else {
                --logic.blackCount;
            }
            undo.square[undo.captures] = s.over;
            undo.was[undo.captures] = taken;
            ++undo.captures;
        }
    }
    const int to = steps.back().to;
    const std::uint64_t toBit = std::uint64_t{1} << to;
    undo.to = static_cast<std::uint8_t>(to);
    const RoleGrid::Geometry& geo = g.geometry();
    undo.crowned = (mover == Role::White && (geo.firstRow & toBit) != 0) ||
                   (mover == Role::Black && (geo.lastRow & toBit) != 0);
    if (undo.crowned) {
        moverMask &= ~toBit;
        g.mask(KingOf(side)) |= toBit;
    }
}

// Takes back the turn recorded in `undo`, exactly as Undo(1) does.
inline void UndoTurn(CheckersLogic& logic, const TurnUndo& undo) {
    RoleGrid& g = logic.Board;
    const std::uint64_t toBit = std::uint64_t{1} << undo.to;
    const std::uint64_t fromBit = std::uint64_t{1} << undo.from;
    const Role side = SideOf(undo.mover);
    if (undo.crowned) {
        g.mask(KingOf(side)) &= ~toBit;
    } else {
        g.mask(undo.mover) &= ~toBit;
    }
    g.mask(undo.mover) |= fromBit;
    for (int i = 0; i < undo.captures; ++i) {
        g.mask(undo.was[i]) |= std::uint64_t{1} << undo.square[i];
        if (SideOf(undo.was[i]) == Role::Black) {
            ++logic.redCount;
        } else {
            ++logic.blackCount;
        }
    }
}

}  // namespace Assets::Script
