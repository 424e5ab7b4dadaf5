#pragma once

#include <cstddef>
#include <deque>

#include "ai/HeuristicCalculation.h"
#include "rules/CheckersLogic.h"
#include "rules/Role.h"
#include "rules/TurnGenerator.h"
#include "rules/TurnList.h"

namespace Assets::Script {

// Finds the computer's turn: the first turn, in legal order, whose minimax value within
// the depth limit is the best (highest for the Black side, lowest for the White side),
// leaves scored by the heuristic. That is exactly the turn the plain alpha-beta walk of
// the game picks from its widest window, because with strict comparisons the plain walk
// returns every root child's exact value whenever it beats the best so far.
//
// Below the root any correct alpha-beta gives the same answer, so this one cuts on equal
// bounds (in these games most positions score alike, so that alone prunes most of the
// tree), and it scores the last ply without playing quiet moves one by one: a quiet move
// changes neither piece count, so all of them score the same, or the same plus a crown,
// unless the move could leave the opponent without a turn, which is ruled out cheaply
// when the opponent can step to two different squares.
class FastSearch {
public:
    FastSearch(const HeuristicCalculation& heuristic, int limit)
        : heuristic_(heuristic), limit_(limit) {}

    // The index in `legal` (the legal turns of `side` in `logic`) of the turn to play;
    // legal.size() when there is none. `logic` is played on and restored.
    std::size_t chooseRootTurn(CheckersLogic& logic, Role side, const TurnList& legal);

private:
    // The minimax value of the position, or a bound beyond the window (alpha, beta) when
    // it lies outside: at most alpha when the value is at most alpha, at least beta when
    // it is at least beta.
    float search(CheckersLogic& logic, Role side, int depth, float alpha, float beta);
    // The same for a position one ply above the depth limit.
    float searchLastPly(CheckersLogic& logic, Role side, int depth, float alpha, float beta);
    TurnList& listAt(int depth);

    const HeuristicCalculation& heuristic_;
    int limit_;
    TurnGenerator generator_;
    // A deque, so growing it never moves the lists that outer plies are iterating.
    std::deque<TurnList> lists_;
};

}  // namespace Assets::Script
