#include "rules/Perft.h"

#include "rules/TurnGenerator.h"
#include "rules/TurnList.h"
#include "rules/TurnPlayer.h"

namespace Assets::Script {

namespace {

// The leaf position is on the board here: the compiler must have made the turn in memory
// before this point and may not fold playing and taking back into nothing.
inline void Reached(const CheckersLogic& logic) {
    asm volatile("" : : "r"(&logic) : "memory");
}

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
        generator_.generate(logic, side, turns);
        if constexpr (Unique) turns.removeDuplicateCaptures();
        if constexpr (Bulk) {
            if (depth == 1) return turns.size();
        }
        std::uint64_t total = 0;
        TurnUndo undo;
        if (depth == 1) {
            for (std::size_t i = 0; i < turns.size(); ++i) {
                PlayTurn(logic, turns.delta(i), undo);
                Reached(logic);
                ++total;
                UndoTurn(logic, undo);
            }
            return total;
        }
        const Role next = Opponent(side);
        for (std::size_t i = 0; i < turns.size(); ++i) {
            PlayTurn(logic, turns.delta(i), undo);
            total += walk<Bulk, Unique>(logic, next, depth - 1, ply + 1);
            UndoTurn(logic, undo);
        }
        return total;
    }

    TurnGenerator generator_;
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
