#include "rules/TurnList.h"

namespace Assets::Script {

CheckersMove Step::toMove() const {
    Position f(RoleGrid::xOf(from), RoleGrid::yOf(from));
    Position t(RoleGrid::xOf(to), RoleGrid::yOf(to));
    CheckersMove m(f, t);
    if (over != 0) m.killedPieces = Position(RoleGrid::xOf(over), RoleGrid::yOf(over));
    return m;
}

Turn TurnList::toTurn(std::size_t i) const {
    Turn turn;
    const auto steps = (*this)[i];
    turn.reserve(steps.size());
    for (const Step& s : steps) turn.push_back(s.toMove());
    return turn;
}

}  // namespace Assets::Script
