#pragma once

#include <cstdint>
#include <vector>

#include "rules/CheckersMove.h"
#include "rules/CheckersPosition.h"
#include "rules/HistoryMove.h"
#include "rules/Position.h"
#include "rules/Role.h"
#include "rules/RoleGrid.h"
#include "rules/RuleSet.h"

namespace Assets::Script {

// The rules engine's model of one game: its position (the grid, the rule flags, a piece
// count per side) and the turns played so far (for undo and draw detection).
//
// The answer of GetLegalMoves is an array of turns; an empty array stands for "no turn at
// all" (the engine never answers with an empty list otherwise).
class CheckersLogic : public CheckersPosition {
public:
    using Role = Assets::Script::Role;

    // Orders turns longest first: Compare(x, y) = steps of y - steps of x.
    struct MoveListCompare {
        int Compare(const Turn& x, const Turn& y) const {
            return static_cast<int>(y.size()) - static_cast<int>(x.size());
        }
    };

    // A new game of size n (6, 8 or 10) under the given rules, in its starting position.
    CheckersLogic(int n, const RuleSet& rule);
    // A copy of the position and rules of `logic`; the history is not copied.
    CheckersLogic(const CheckersLogic& logic);
    CheckersLogic(CheckersLogic&&) noexcept = default;
    CheckersLogic& operator=(CheckersLogic&&) noexcept = default;
    // Assigning a copy would have to choose whether history comes along; use Clone().
    CheckersLogic& operator=(const CheckersLogic&) = delete;
    ~CheckersLogic() = default;

    // A copy without history.
    CheckersLogic Clone() const { return {*this}; }
    // Takes the six flags from `rules`; position and history stay.
    void ApplyRuleSet(const RuleSet& rules);
    // The six flags as a RuleSet.
    RuleSet Rules() const;

    // Every legal turn of `player` (White or Black), in the game's order; empty when the
    // side has no turn or `player` is not a side.
    std::vector<Turn> GetLegalMoves(Role player) const;
    // Appends every single capture the piece on (x, y) can make for `player`. `lastMove` is
    // the capture that brought the piece there during a sequence, or null.
    void GetJumps(Role player, int x, int y, std::vector<CheckersMove>& moves,
                  const CheckersMove* lastMove) const;

    // Plays one step: no history, no crowning.
    void MakeMove(const CheckersMove& move);
    // Plays a whole turn, crowns a man that ends on its crowning row and records the turn.
    void MakeMoveSeq(const Turn& moves);
    // Takes back up to numTurns recorded turns, newest first.
    void Undo(int numTurns);
    // The winner, or NONE while the game goes on, with `currentTurn` to move.
    Role CheckEndGameGetWinner(Role currentTurn) const;

    // True when `player` has at least one legal turn (what CheckEndGameGetWinner needs,
    // without building the turns).
    bool HasLegalMove(Role player) const;

    std::vector<HistoryMove> histories;

private:
    void PlacePiece(int x, int y, Role role);
    void PlaceInitialPieces();
};

}  // namespace Assets::Script
