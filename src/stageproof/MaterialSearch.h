#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "rules/CheckersLogic.h"
#include "rules/Role.h"
#include "rules/TurnGenerator.h"
#include "rules/TurnList.h"
#include "rules/TurnPlayer.h"

// An exact search of material, for proofs: what a side can force within a number of turns
// against every defence, counting nothing but the pieces. A man 100, a king 250 (300 when
// kings fly); a side left without a turn has lost, which outweighs any material.
//
// Past the stated depth the captures are played out (they are compulsory in both rule
// families, so a position with one is never scored), and a position where the side to move
// stands still while the other side threatens a capture is looked at one turn further,
// once on a line. Nothing in it is tuned, so what it proves stays proved whatever becomes
// of the analysis engine's evaluation.
namespace StageProof {

class MaterialSearch {
public:
    // Scores beyond any material: a side without a turn.
    static constexpr int kWon = 1000000;
    // Positions one question may visit; a question that needs more has no answer.
    static constexpr std::uint64_t kBudget = 3000000;

    // Searches on its own copy of `logic`.
    explicit MaterialSearch(const Assets::Script::CheckersLogic& logic);

    // The material of `side` less the other side's.
    int lead(Assets::Script::Role side) const;

    // Whether `side`, to move, forces a lead of at least `least` within `depth` turns (both
    // sides' turns counted); nothing when the question takes more than kBudget positions.
    std::optional<bool> forces(Assets::Script::Role side, int depth, int least);

    // Positions visited by the last question.
    std::uint64_t nodes() const { return nodes_; }

private:
    int search(Assets::Script::Role side, int depth, int alpha, int beta, std::size_t ply,
               bool extended);

    Assets::Script::CheckersLogic logic_;
    int kingValue_;
    Assets::Script::TurnGenerator generator_;
    std::vector<Assets::Script::TurnList> lists_;
    std::vector<Assets::Script::TurnUndo> undos_;
    Assets::Script::TurnList threats_;
    std::uint64_t nodes_ = 0;
};

}  // namespace StageProof
