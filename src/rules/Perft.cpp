#include "rules/Perft.h"

#include "rules/TurnFlip.h"
#include "rules/TurnGenerator.h"
#include "rules/TurnList.h"
#include "rules/TurnPlayer.h"

namespace Assets::Script {

namespace {

// One generator and one turn list per ply, reused across the whole run.
class PerftRun {
public:
    explicit PerftRun(int depth, PerftCounting counting)
        : lists_(static_cast<std::size_t>(depth) + 1), counting_(counting) {}

    std::uint64_t count(CheckersLogic& logic, Role side, int depth, int ply) {
        if (depth == 0) return 1;
        // One copy of the walk per way of counting, so the default one tests no option.
        if (counting_.unique) {
            return counting_.bulk ? walk<true, true>(logic, side, depth, ply)
                                  : walk<false, true>(logic, side, depth, ply);
        }
        return counting_.bulk ? walk<true, false>(logic, side, depth, ply)
                              : walk<false, false>(logic, side, depth, ply);
    }

    // The root's turns, as the run counts them.
    TurnList& rootTurns(const CheckersLogic& logic, Role side) {
        TurnList& root = lists_.front();
        generator_.generate(logic, side, root);
        if (counting_.unique) root.removeDuplicateCaptures();
        return root;
    }

private:
    template <bool Bulk, bool Unique>
    std::uint64_t walk(CheckersLogic& logic, Role side, int depth, int ply) {
        TurnList& turns = lists_[static_cast<std::size_t>(ply)];
        // The last two plies: each turn played as it is listed, and its replies counted in
        // the position it reaches (each played, or only their number with Bulk).
        if (depth == 2) {
            TurnCounting counting;
            counting.bulk = Bulk;
            counting.unique = Unique;
            return generator_.countTwoPlies(logic, side, turns, leafGenerator_,
                                            lists_[static_cast<std::size_t>(ply) + 1], counting);
        }
        // The last ply: every turn listed and played as it is listed.
        if constexpr (!Bulk && !Unique) {
            if (depth == 1) return generator_.generateAndPlay(logic, side, turns);
        }
        // Counting needs the turns, not their order.
        generator_.generateUnordered(logic, side, turns);
        if constexpr (Unique) turns.removeDuplicateCaptures();
        if constexpr (Bulk) {
            if (depth == 1) return turns.size();
        }
        std::uint64_t total = 0;
        if (depth == 1) {
            LeafPlayer leaves(logic);
            for (std::size_t i = 0; i < turns.size(); ++i) {
                const TurnDelta t = turns.delta(i);
                leaves.play(logic, t);
                PositionReached(logic);
                ++total;
                leaves.takeBack(logic, t);
            }
            return total;
        }
        const Role next = Opponent(side);
        for (std::size_t i = 0; i < turns.size(); ++i) {
            const TurnDelta& t = turns.delta(i);
            const std::uint64_t takenMen = FlipTurn(logic, t);
            total += walk<Bulk, Unique>(logic, next, depth - 1, ply + 1);
            UnflipTurn(logic, t, takenMen);
        }
        return total;
    }

    TurnGenerator generator_;
    // The last ply's generator, working while generator_ lists the ply above.
    TurnGenerator leafGenerator_;
    std::vector<TurnList> lists_;
    PerftCounting counting_;
};

}  // namespace

std::uint64_t Perft(CheckersLogic& logic, Role side, int depth, PerftCounting counting) {
    if (depth <= 0) return 1;
    if (side != Role::White && side != Role::Black) return 0;
    PerftRun run(depth, counting);
    return run.count(logic, side, depth, 0);
}

std::vector<std::pair<Turn, std::uint64_t>> PerftDivide(CheckersLogic& logic, Role side, int depth,
                                                        PerftCounting counting) {
    std::vector<std::pair<Turn, std::uint64_t>> result;
    if (depth <= 0 || (side != Role::White && side != Role::Black)) return result;
    PerftRun run(depth, counting);
    const TurnList& root = run.rootTurns(logic, side);
    TurnUndo undo;
    for (std::size_t i = 0; i < root.size(); ++i) {
        PlayTurn(logic, root.delta(i), undo);
        result.emplace_back(root.toTurn(i, logic.Board),
                            run.count(logic, Opponent(side), depth - 1, 1));
        UndoTurn(logic, undo);
    }
    return result;
}

}  // namespace Assets::Script
