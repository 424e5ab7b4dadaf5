/*
 * Turns the compact records of a turn list into public moves, enlarges its two buffers and thins
 * out repeated capture sequences in place.
 */
#include "rules/TurnList.h"

namespace Assets::Script {

CheckersMove Step::toMove(const RoleGrid& grid) const {
    CheckersMove m(Position(grid.xOf(from), grid.yOf(from)), Position(grid.xOf(to), grid.yOf(to)));
    // On a quiet step `over` is kNoSquare, which has no coordinates to convert.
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

void TurnList::grow(std::uint32_t turns, std::uint32_t steps) {
    if (turnCount_ + turns > turnRoom_) {
        // Doubles the total needed, not the old size: 10 turns in use plus 1 more gives room for
        // 22. Resizing may move the storage, so spans and references taken earlier become invalid.
        turnRoom_ = 2 * (turnCount_ + turns);
        turns_.resize(turnRoom_);
    }
    if (stepCount_ + steps > stepRoom_) {
        stepRoom_ = 2 * (stepCount_ + steps);
        steps_.resize(stepRoom_);
    }
}

std::size_t TurnList::removeDuplicateCaptures() {
    std::uint32_t kept = 0;
    for (std::uint32_t i = 0; i < turnCount_; ++i) {
        const TurnDelta t = turns_[i];
        bool duplicate = false;
        // A single capture is its own step; only longer sequences can repeat one another.
        if (t.captured != 0 && t.length >= 2) {
            for (std::uint32_t j = 0; j < kept && !duplicate; ++j) {
                const TurnDelta& k = turns_[j];
                duplicate = k.captured == t.captured && k.from() == t.from() && k.to == t.to;
            }
        }
        // `kept` never passes `i`, so no unread record is overwritten. Dropped turns leave their
        // steps in `steps_`, keeping every `first` valid.
        if (!duplicate) turns_[kept++] = t;
    }
    const std::size_t removed = turnCount_ - kept;
    turnCount_ = kept;
    return removed;
}

}  // namespace Assets::Script
