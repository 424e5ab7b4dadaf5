#include "stageproof/MaterialSearch.h"

#include <algorithm>
#include <bit>

using Assets::Script::CheckersLogic;
using Assets::Script::Opponent;
using Assets::Script::Role;

namespace StageProof {

namespace {

// Lines are at most the stated depth, one turn for a threat and the captures after; each
// capture takes a piece, so a line never runs past this.
constexpr std::size_t kDeepestLine = 160;

}  // namespace

MaterialSearch::MaterialSearch(const CheckersLogic& logic)
    : logic_(logic.Clone()),
      kingValue_(logic.flyingKing ? 300 : 250),
      lists_(kDeepestLine),
      undos_(kDeepestLine) {}

int MaterialSearch::lead(Role side) const {
    // White's men and kings are the masks of Role White and KING_BLACK, Black's of Black
    // and KING_RED (TurnPlay::SidesOf).
    const auto count = [&](Role men, Role kings) {
        return 100 * std::popcount(logic_.Board.mask(men)) +
               kingValue_ * std::popcount(logic_.Board.mask(kings));
    };
    const int white = count(Role::White, Role::KING_BLACK);
    const int black = count(Role::Black, Role::KING_RED);
    return side == Role::White ? white - black : black - white;
}

std::optional<bool> MaterialSearch::forces(Role side, int depth, int least) {
    nodes_ = 0;
    const int value = search(side, depth, least - 1, least, 0, false);
    if (nodes_ > kBudget) return std::nullopt;
    return value >= least;
}

int MaterialSearch::search(Role side, int depth, int alpha, int beta, std::size_t ply,
                           bool extended) {
    if (++nodes_ > kBudget || ply + 1 >= kDeepestLine) return 0;
    Assets::Script::TurnList& turns = lists_[ply];
    generator_.generate(logic_, side, turns);
    if (turns.empty()) return -kWon + static_cast<int>(ply);
    const bool captures = turns.delta(0).captured != 0;
    if (depth <= 0 && !captures) {
        // Standing still is the score, unless the other side threatens a capture: then one
        // turn more shows whether it can be met.
        if (extended) return lead(side);
        generator_.generateCaptures(logic_, Opponent(side), threats_);
        if (threats_.empty()) return lead(side);
        depth = 1;
        extended = true;
    }
    int best = -kWon - 1;
    for (std::size_t i = 0; i < turns.size(); ++i) {
        Assets::Script::PlayTurn(logic_, turns.delta(i), undos_[ply]);
        const int value =
            -search(Opponent(side), depth - 1, -beta, -std::max(alpha, best), ply + 1, extended);
        Assets::Script::UndoTurn(logic_, undos_[ply]);
        if (nodes_ > kBudget) return 0;
        best = std::max(best, value);
        if (best >= beta) break;
    }
    return best;
}

}  // namespace StageProof
