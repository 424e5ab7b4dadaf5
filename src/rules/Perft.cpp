#include "rules/Perft.h"

#include "rules/TurnGenerator.h"
#include "rules/TurnList.h"
#include "rules/TurnPlayer.h"

namespace Assets::Script {

namespace {

// One generator and one turn list per ply, reused across the whole run.
class PerftRun {
public:
    explicit PerftRun(int depth) : lists_(static_cast<std::size_t>(depth) + 1) {}

    std::uint64_t count(CheckersLogic& logic, Role side, int depth, int ply) {
        if (depth == 0) return 1;
        TurnList& turns = lists_[static_cast<std::size_t>(ply)];
        generator_.generate(logic, side, turns);
        std::uint64_t total = 0;
        TurnUndo undo;
        for (std::size_t i = 0; i < turns.size(); ++i) {
            PlayTurn(logic, turns[i], undo);
            total += depth == 1 ? 1 : count(logic, Opponent(side), depth - 1, ply + 1);
            UndoTurn(logic, undo);
        }
        return total;
    }

    TurnList& rootList() { return lists_.front(); }
    TurnGenerator& generator() { return generator_; }

private:
    TurnGenerator generator_;
    std::vector<TurnList> lists_;
};

}  // namespace

std::uint64_t Perft(CheckersLogic& logic, Role side, int depth) {
    if (depth <= 0) return 1;
    if (side != Role::White && side != Role::Black) return 0;
    PerftRun run(depth);
    return run.count(logic, side, depth, 0);
}

std::vector<std::pair<Turn, std::uint64_t>> PerftDivide(CheckersLogic& logic, Role side,
                                                        int depth) {
    std::vector<std::pair<Turn, std::uint64_t>> result;
    if (depth <= 0 || (side != Role::White && side != Role::Black)) return result;
    PerftRun run(depth);
    TurnList& root = run.rootList();
    run.generator().generate(logic, side, root);
    TurnUndo undo;
    for (std::size_t i = 0; i < root.size(); ++i) {
        PlayTurn(logic, root[i], undo);
        result.emplace_back(root.toTurn(i, logic.Board),
                            run.count(logic, Opponent(side), depth - 1, 1));
        UndoTurn(logic, undo);
    }
    return result;
}

}  // namespace Assets::Script
