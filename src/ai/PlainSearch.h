#pragma once

#include <deque>

#include "ai/HeuristicCalculation.h"
#include "rules/CheckersLogic.h"
#include "rules/CheckersMove.h"
#include "rules/Role.h"
#include "rules/TurnGenerator.h"
#include "rules/TurnList.h"

namespace Assets::Script {

// The computer's alpha-beta walk exactly as the game defines it: every turn in legal
// order, strict comparisons (the first of equal turns wins, equal bounds never cut), the
// Black side maximising and the White side minimising, leaves scored by the heuristic.
// It backs MinimaxAgents::alphaBeta and is the yardstick FastSearch is tested against.
//
// The depth limit is read once when the walk is made, and a turn list per ply is reused
// for every position at that ply, so the walk allocates only while its lists grow.
class PlainSearch {
public:
    PlainSearch(const HeuristicCalculation& heuristic, int limit)
        : heuristic_(heuristic), limit_(limit) {}

    // `depth` counts the turns played below the root; `ply` indexes this walk's lists. At
    // depth 0 the chosen turn's steps are appended to `result` (when not null).
    float alphaBeta(CheckersLogic& logic, Role side, int depth, int ply, float alpha, float beta,
                    Turn* result);

private:
    const HeuristicCalculation& heuristic_;
    int limit_;
    TurnGenerator generator_;
    // A deque, so growing it never moves the lists that outer plies are iterating.
    std::deque<TurnList> lists_;
};

}  // namespace Assets::Script
