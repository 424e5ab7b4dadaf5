#include "rules/TurnList.h"

namespace Assets::Script {

CheckersMove Step::toMove(const RoleGrid& grid) const {
    CheckersMove m(Position(grid.xOf(from), grid.yOf(from)), Position(grid.xOf(to), grid.yOf(to)));
    if (isJump()) m.killedPieces = Position(grid.xOf(over), grid.yOf(over));
    return m;
}

Turn TurnList::toTurn(std::size_t i, const RoleGrid& grid) const {
    Turn turn;
    const auto steps = (*this)[i];
    turn.reserve(steps.size());
    for (const Step& s : steps) turn.push_back(s.toMove(grid));
    return turn;
}

}  // namespace Assets::Script
