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
    std::uint8_t mover = 0;
    bool crowned = false;
    std::uint8_t captures = 0;
    std::uint8_t square[TurnGenerator::kMaxSteps]{};
    std::uint8_t was[TurnGenerator::kMaxSteps]{};
};

// Plays a turn from the generator on `logic` exactly as MakeMoveSeq does (captured pieces
// removed, counts updated, a man crowned at the end of the turn), without recording it.
inline void PlayTurn(CheckersLogic& logic, std::span<const Step> steps, TurnUndo& undo) {
    RoleGrid& g = logic.Board;
    const Step& first = steps.front();
    const std::uint8_t mover = g.cell(first.from);
    undo.from = first.from;
    undo.mover = mover;
    undo.captures = 0;
    for (const Step& s : steps) {
        g.setCell(s.to, g.cell(s.from));
        g.setCell(s.from, 0);
        if (s.over != 0) {
            const std::uint8_t taken = g.cell(s.over);
            if (SideOf(static_cast<Role>(taken)) == Role::Black) {
                --logic.redCount;
            } else if (taken != 0) {
                --logic.blackCount;
            }
            undo.square[undo.captures] = s.over;
            undo.was[undo.captures] = taken;
            ++undo.captures;
            g.setCell(s.over, 0);
        }
    }
    const int to = steps.back().to;
    undo.to = static_cast<std::uint8_t>(to);
    undo.crowned = false;
    const std::uint8_t landed = g.cell(to);
    const int y = RoleGrid::yOf(to);
    if (y == 0 && landed == static_cast<std::uint8_t>(Role::White)) {
        g.setCell(to, static_cast<std::uint8_t>(Role::KING_BLACK));
        undo.crowned = true;
    } else if (y == logic.boardSize - 1 && landed == static_cast<std::uint8_t>(Role::Black)) {
        g.setCell(to, static_cast<std::uint8_t>(Role::KING_RED));
        undo.crowned = true;
    }
}

// Takes back the turn recorded in `undo`, exactly as Undo(1) does.
inline void UndoTurn(CheckersLogic& logic, const TurnUndo& undo) {
    RoleGrid& g = logic.Board;
    const std::uint8_t piece = g.cell(undo.to);
    g.setCell(undo.to, 0);
    g.setCell(undo.from, undo.crowned ? undo.mover : piece);
    for (int i = 0; i < undo.captures; ++i) {
        const std::uint8_t taken = undo.was[i];
        g.setCell(undo.square[i], taken);
        if (SideOf(static_cast<Role>(taken)) == Role::Black) {
            ++logic.redCount;
        } else if (taken != 0) {
            ++logic.blackCount;
        }
    }
}

}  // namespace Assets::Script
