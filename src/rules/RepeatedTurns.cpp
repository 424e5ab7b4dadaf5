/*
 * Detects shuttling in one backward pass over the history, holding pointers to two reference
 * entries rather than copies.
 */
#include "rules/RepeatedTurns.h"

#include <cstddef>

namespace Assets::Script {

namespace {

bool sameSquares(const HistoryMove& a, const HistoryMove& b) {
    return a.from == b.from && a.to == b.to;
}

}  // namespace

RepeatedTurns CountRepeatedTurns(std::span<const HistoryMove> history) {
    RepeatedTurns found;
    const HistoryMove* first = nullptr;
    const HistoryMove* second = nullptr;
    // Turns alternate, so stepping back two entries at a time stays with one side.
    for (std::ptrdiff_t i = static_cast<std::ptrdiff_t>(history.size()) - 1; i >= 0; i -= 2) {
        const HistoryMove& entry = history[static_cast<std::size_t>(i)];
        if (first == nullptr) {
            first = &entry;
        } else if (second == nullptr) {
            second = &entry;
        } else if (sameSquares(entry, *first) || sameSquares(entry, *second)) {
            ++found.repeatCount;
        } else {
            return found;
        }
        // The fifth match sets the flag; with the two references that is seven turns of one side,
        // so at least 13 history entries.
        if (found.repeatCount > kRepeatsBeforeDraw) {
            found.repeated = true;
            return found;
        }
    }
    // The history ran out first; an empty one gives a count of 0.
    return found;
}

}  // namespace Assets::Script
