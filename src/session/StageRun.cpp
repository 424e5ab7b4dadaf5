#include "session/StageRun.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "board/AiHandOff.h"

using Assets::Script::CheckersLogic;
using Assets::Script::Role;
using Assets::Script::Turn;

StageRun::StageRun(CatalogueStage stage) : stage_(std::move(stage)) {}

void StageRun::turnOpened(int personTurns) {
    if (personTurns < lastPersonTurns_) ++undos_;
    lastPersonTurns_ = personTurns;
}

StageRun::Verdict StageRun::afterPersonTurn(const CheckersLogic& position) {
    if (failure_ != Failure::None) return Verdict::Failed;
    if (stage_.goal != StageGoal::WinningShot) return Verdict::Going;
    // The turns played since the start, the person's first: the last one is the person's.
    const std::size_t played = position.histories.size();
    const std::vector<Turn>& solution = stage_.solutionTurns;
    if (played == 0 || played > solution.size()) {
        failure_ = Failure::NotTheShot;
        return Verdict::Failed;
    }
    // The same position as the solution's leaves: the same turn, pressed any way.
    CheckersLogic expected = stage_.startPosition();
    for (std::size_t i = 0; i < played; ++i) expected.MakeMoveSeq(solution[i]);
    if (!(expected.Board == position.Board)) {
        failure_ = Failure::NotTheShot;
        return Verdict::Failed;
    }
    return played == solution.size() ? Verdict::Reached : Verdict::Going;
}

StageRun::Verdict StageRun::atEnd(Role winner) {
    if (failure_ != Failure::None) return Verdict::Failed;
    if (winner == CatalogueStage::kPerson) return Verdict::Reached;
    failure_ = Failure::ComputerWon;
    return Verdict::Failed;
}

int StageRun::Stars(int personTurns, int par, int aids) {
    if (personTurns <= par && aids == 0) return 3;
    if (aids <= 1 || personTurns <= 2 * par) return 2;
    return 1;
}

std::shared_ptr<StageInfo> StageRun::Improved(const StageInfo& before, int stars,
                                              std::int32_t milliseconds) {
    auto after = std::make_shared<StageInfo>(before);
    after->Star(std::clamp(std::max(before.Star(), stars), 0, 3));
    after->IsDone(1);
    after->IsUnlock(1);
    // A time below zero is no time; NO_TIME is larger than any real one.
    if (milliseconds >= 0 && milliseconds < before.TimePlay()) after->TimePlay(milliseconds);
    return after;
}

std::optional<Turn> StageRun::SolutionReply(const CheckersLogic& start,
                                            const std::vector<Turn>& solution,
                                            const CheckersLogic& position) {
    // The worker's copy of the position has no history: the place in the solution is found
    // by the position, one the solution reaches before one of its replies.
    CheckersLogic along(start);
    for (std::size_t i = 0; i < solution.size(); ++i) {
        if (i % 2 == 1 && along.Board == position.Board) {
            const std::vector<Turn> legal = position.GetLegalMoves(CatalogueStage::kComputer);
            if (std::find(legal.begin(), legal.end(), solution[i]) == legal.end())
                return std::nullopt;
            return solution[i];
        }
        along.MakeMoveSeq(solution[i]);
    }
    return std::nullopt;
}

std::function<void(std::shared_ptr<AiHandOff>)> StageRun::ScriptedComputer(
    const CheckersLogic& start, std::vector<Turn> solution) {
    // Everything the worker reads is made here and never changed: it shares nothing else.
    struct Script {
        CheckersLogic start;
        std::vector<Turn> solution;
    };
    auto script = std::make_shared<const Script>(Script{start.Clone(), std::move(solution)});
    return [script](std::shared_ptr<AiHandOff> block) {
        std::optional<Turn> reply = SolutionReply(script->start, script->solution, block->position);
        if (!reply) {
            block->calculateNextMoveAi();
            return;
        }
        block->AiMoves = std::move(*reply);
        block->ThreadEnd.store(true, std::memory_order_release);
    };
}
