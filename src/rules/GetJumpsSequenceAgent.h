#pragma once

#include <vector>

#include "rules/CheckersLogic.h"
#include "rules/CheckersMove.h"

namespace Assets::Script {

// Grows single captures into complete capture turns. These are the plain, copy-per-step
// forms of what the move generator does in place; they give the same turns in the same
// order and suit callers that hold single captures of their own.
class GetJumpsSequenceAgent {
public:
    // Every complete capture turn that begins with one of `possibleJumps`, grouped by first
    // step in the order of `possibleJumps`. `logic` is not changed.
    static std::vector<Turn> getAllJumpSequences(const std::vector<CheckersMove>& possibleJumps,
                                                 const CheckersLogic& logic);

    // Extends `jumpsSequence`, whose last step `lastJump` is already played on `logic`, and
    // appends each completed path to `jumpsSequenceList`.
    static void getMoveSequenceRecuresively(const CheckersLogic& logic,
                                            std::vector<Turn>& jumpsSequenceList,
                                            Turn& jumpsSequence, const CheckersMove& lastJump);
};

}  // namespace Assets::Script
