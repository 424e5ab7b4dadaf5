#pragma once

#include <cstdint>

#include "rules/Role.h"
#include "rules/RoleGrid.h"
#include "rules/RuleSet.h"

namespace Assets::Script {

// What a position of a game is made of: the grid, the rule flags and a piece count per
// side. The move generator reads it and plays turns on it, and needs no more; a game
// (CheckersLogic) is one, with the turns played so far on top. Only a game makes one, so
// that a game is never copied into a bare position by mistake.
class CheckersPosition {
public:
    // Board[x, y].
    Role PieceAt(int x, int y) const { return Board(x, y); }
    // Writes Board[x, y]; no count changes.
    void SetPieceAt(int x, int y, Role p) { Board.set(x, y, p); }

    int BoardSize() const { return boardSize; }
    int RedPieces() const { return redCount; }
    int BlackPieces() const { return blackCount; }
    // The number of pieces each side starts with: 6, 12 or 20.
    int AllPiecesEachSide() const { return (boardSize / 2) * (boardSize / 2 - 1); }

    std::int32_t boardSize;
    bool captureBackward;
    bool flyingKing;
    bool flyingKingStopAfterCapture;
    bool kingCapturePriority;
    bool captureMandatory;
    bool captureMandatoryMaxMen;
    RoleGrid Board;
    // Pieces on the board of the Black side (the red pieces) and of the White side (the
    // black pieces).
    std::int32_t redCount = 0;
    std::int32_t blackCount = 0;

protected:
    // An empty board of size n under the given rules.
    CheckersPosition(int n, const RuleSet& rule)
        : boardSize(n),
          captureBackward(rule.captureBackward),
          flyingKing(rule.flyingKing),
          flyingKingStopAfterCapture(rule.flyingKingStopAfterCapture),
          kingCapturePriority(rule.kingCapturePriority),
          captureMandatory(rule.captureMandatory),
          captureMandatoryMaxMen(rule.captureMandatoryMaxMen),
          Board(n) {}
    CheckersPosition(const CheckersPosition&) = default;
    CheckersPosition(CheckersPosition&&) noexcept = default;
    CheckersPosition& operator=(const CheckersPosition&) = default;
    CheckersPosition& operator=(CheckersPosition&&) noexcept = default;
    ~CheckersPosition() = default;
};

}  // namespace Assets::Script
