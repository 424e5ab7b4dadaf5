/*
 * Checks catalogue stages and returns what fails as sentences, an empty list meaning that the
 * stage holds. Check tests the position and replays the solution, then passes the stage by its
 * goal to CheckShot or CheckWin, which put their questions to MaterialSearch. CheckLevel and
 * CheckAll run Check over many stages on threads and keep the failures in order. EngineAgrees is a
 * separate path that asks the analysis engine instead. Solution turns alternate starting with the
 * person, so even indexes are the person's throughout.
 */
#include "stageproof/StageProof.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>

#include "ai/AnalysisEngine.h"
#include "rules/MoveNotation.h"
#include "rules/RepeatedTurns.h"
#include "stageproof/MaterialSearch.h"

using Assets::Script::AnalysisEngine;
using Assets::Script::AnalysisLimits;
using Assets::Script::AnalysisResult;
using Assets::Script::CheckersLogic;
using Assets::Script::Opponent;
using Assets::Script::Role;
using Assets::Script::Turn;

namespace StageProof {

namespace {

// A table of 2^18 entries (4 MiB): the stages' searches are small.
constexpr int kTableBits = 18;

std::string Text(int score) {
    return std::to_string(score);
}

// Depth is the limit that counts here, with the time set to 0. Every turn is scored because
// EngineShotProblem compares the best turn with the runner-up.
AnalysisResult Analyse(AnalysisEngine& engine, const CheckersLogic& logic, Role side, int depth) {
    AnalysisLimits limits;
    limits.timeMs = 0;
    limits.maxDepth = depth;
    limits.scoreEveryTurn = true;
    return engine.analyse(logic, side, limits);
}

// Whether `turn` at the person's turn `index` (0 first) of a shot is the analysis engine's
// best by the margins; the reason when not.
std::string EngineShotProblem(AnalysisEngine& engine, const CatalogueStage& stage,
                              const CheckersLogic& logic, std::size_t index, const Turn& turn,
                              const Margins& margins) {
    // Each earlier index has used up two turns, the person's and the reply: a stage of depth 7 is
    // searched to 7, 5 and 3 at indexes 0, 1 and 2, and never below 1.
    const int depth = std::max(1, stage.depth - 2 * static_cast<int>(index));
    const AnalysisResult result = Analyse(engine, logic, CatalogueStage::kPerson, depth);
    const std::string which =
        "the person's turn " + std::to_string(index + 1) + " (" + stage.solution[2 * index] + ")";
    if (result.turns.empty() || result.turns.front().turn != turn)
        return which + " is not the engine's best at depth " + std::to_string(depth);
    const int best = result.turns.front().score;
    // A lone turn has no rival to beat. With the default margin of 150, scores of 320 and 180
    // fail, being only 140 apart.
    if (result.turns.size() > 1) {
        const int second = result.turns[1].score;
        if (best - second < margins.shot)
            return which + " is not clearly the engine's best at depth " + std::to_string(depth) +
                   ": it scores " + Text(best) + ", another turn " + Text(second);
    }
    // Only the first turn is held against the static score, since later positions may already
    // contain part of the shot's gain.
    if (index == 0) {
        const int still = AnalysisEngine::Evaluate(logic, CatalogueStage::kPerson);
        if (best - still < margins.gain)
            return "the engine at depth " + std::to_string(depth) + " scores the shot " +
                   Text(best) + ", not clearly above the position's " + Text(still);
    }
    return {};
}

// Whether the person, having played `turn` from `logic`, forces a lead of `least` within
// `depth` turns of both sides (the person's turn counted); nothing when too big to tell.
std::optional<bool> ForcesAfter(const CheckersLogic& logic, const Turn& turn, int depth,
                                int least) {
    // Played on a clone, so the caller's position is unchanged for the next turn it tries.
    CheckersLogic after = logic.Clone();
    after.MakeMoveSeq(turn);
    MaterialSearch search(after);
    // The computer to move holds when it keeps the person's lead below `least`.
    const auto holds = search.forces(CatalogueStage::kComputer, depth - 1, 1 - least);
    if (!holds) return std::nullopt;
    return !*holds;
}

// Whether the solution's `turn` at the person's turn `index` of a shot is the only one that
// forces `least`; the reason when not.
std::string ShotTurnProblem(const CatalogueStage& stage, const CheckersLogic& logic,
                            std::size_t index, const Turn& turn, int least) {
    const int depth = std::max(1, stage.depth - 2 * static_cast<int>(index));
    const std::string which =
        "the person's turn " + std::to_string(index + 1) + " (" + stage.solution[2 * index] + ")";
    const std::string within = " within " + std::to_string(depth) + " turns";
    const std::string tooBig =
        " takes more than " + std::to_string(MaterialSearch::kBudget) + " positions to prove";
    // The solution's turn is proved first, and the alternatives are searched only when it wins.
    // Each question has a budget of its own.
    const auto wins = ForcesAfter(logic, turn, depth, least);
    if (!wins) return which + tooBig;
    if (!*wins) return which + " does not force a man's gain" + within;
    const std::vector<Turn> legal = logic.GetLegalMoves(CatalogueStage::kPerson);
    for (const Turn& other : legal) {
        if (other == turn) continue;
        const auto alsoWins = ForcesAfter(logic, other, depth, least);
        const std::string name =
            Assets::Script::MoveNotation::FormatTurn(stage.numbering(), other, legal);
        // An alternative that cannot be settled fails the stage too, since the solution's turn is
        // then not proved to be the only one.
        if (!alsoWins) return "another turn (" + name + ")" + tooBig;
        if (*alsoWins)
            return which + " is not the only winning turn" + within + ": " + name + " forces " +
                   "a man's gain too";
    }
    return {};
}

void CheckShot(const CatalogueStage& stage, std::vector<std::string>& problems) {
    const std::size_t turns = stage.solutionTurns.size();
    if (turns % 2 == 0) {
        problems.push_back("the solution of a shot must end on the person's turn");
        return;
    }
    // Of 5 turns the person plays 3, and the par must equal that exactly, whereas CheckWin also
    // accepts fewer than the par.
    if (stage.par != static_cast<int>(turns + 1) / 2)
        problems.push_back("the par " + std::to_string(stage.par) + " is not the " +
                           std::to_string((turns + 1) / 2) +
                           " turns of the person in the solution");
    CheckersLogic logic = stage.startPosition();
    // Fixed from the starting position and not renewed at each turn, so a man given up on the way
    // has to be won back. A person who starts 100 behind needs a lead of 0 at every step.
    const int least = MaterialLead(logic, CatalogueStage::kPerson) + kMaterialWon;
    int won = 0;
    for (std::size_t i = 0; i < turns; ++i) {
        const Turn& turn = stage.solutionTurns[i];
        // A forced turn has no alternative to rule out, so it is played without a search.
        if (i % 2 == 0 && logic.GetLegalMoves(CatalogueStage::kPerson).size() > 1) {
            std::string problem = ShotTurnProblem(stage, logic, i / 2, turn, least);
            if (!problem.empty()) {
                problems.push_back(std::move(problem));
                return;
            }
        }
        // Must come before MakeMoveSeq, because CapturedValue looks up the captured pieces where
        // they still stand. Giving up a man and then taking two makes -100 + 200 = 100, just
        // enough.
        won += (i % 2 == 0 ? 1 : -1) * CapturedValue(logic, turn);
        logic.MakeMoveSeq(turn);
    }
    if (logic.CheckEndGameGetWinner(CatalogueStage::kComputer) == CatalogueStage::kPerson) return;
    if (won < kMaterialWon)
        problems.push_back("the shot wins " + Text(won) + " of material, less than a man");
    const std::vector<Turn> replies = logic.GetLegalMoves(CatalogueStage::kComputer);
    // The first step tells whether a turn captures; the test for an empty turn keeps front()
    // valid.
    const bool takesBack = std::any_of(replies.begin(), replies.end(), [](const Turn& t) {
        return !t.empty() && t.front().IsJump();
    });
    if (takesBack) problems.push_back("the computer can capture at once after the shot");
}

// Unlike CheckShot, this goes on after a failure, so one stage can report a missing lead, an
// unproved one and a bad solution together.
void CheckWin(const CatalogueStage& stage, std::vector<std::string>& problems) {
    CheckersLogic logic = stage.startPosition();
    const int lead = MaterialLead(logic, CatalogueStage::kPerson);
    if (lead < kWinLead)
        problems.push_back("the person leads by " + Text(lead) + ", less than a man");
    // The search works on its own copy, so playing the solution on logic further down does not
    // disturb it.
    MaterialSearch search(logic);
    const auto keeps = search.forces(CatalogueStage::kPerson, stage.depth, kWinLead);
    if (!keeps)
        problems.push_back("the lead takes more than " + std::to_string(MaterialSearch::kBudget) +
                           " positions to prove");
    else if (!*keeps)
        problems.push_back("the person cannot keep a man's lead within " +
                           std::to_string(stage.depth) + " turns");
    for (const Turn& turn : stage.solutionTurns) logic.MakeMoveSeq(turn);
    const std::size_t turns = stage.solutionTurns.size();
    // The computer is the side to move only after an odd number of turns, so the parity is tested
    // before the winner is asked for.
    if (turns % 2 == 0 ||
        logic.CheckEndGameGetWinner(CatalogueStage::kComputer) != CatalogueStage::kPerson)
        problems.push_back("the solution does not end with the person's win");
    if (static_cast<int>(turns + 1) / 2 > stage.par)
        problems.push_back("the solution takes " + std::to_string((turns + 1) / 2) +
                           " turns of the person, more than the par " + std::to_string(stage.par));
}

std::string Name(const CatalogueStage& stage) {
    return StageCatalogue::LevelWord(stage.level) + " " + std::to_string(stage.number);
}

// Checks `stages` on `jobs` threads, each taking the next unchecked stage; the failures in
// the stages' order.
std::vector<std::string> CheckStages(const std::vector<const CatalogueStage*>& stages,
                                     std::size_t jobs) {
    // One slot for each stage, sized before the threads start. The atomic counter hands out each
    // index once, so the threads write to different slots and need no lock.
    std::vector<std::vector<std::string>> found(stages.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < stages.size(); i = next++) found[i] = Check(*stages[i]);
    };
    std::vector<std::thread> threads;
    // At least one worker and no more than there are stages: 8 jobs for 3 stages make 3, while 0
    // jobs or an empty list make 1. The inner max keeps the upper bound from dropping below the
    // lower one, which clamp requires.
    const std::size_t count =
        std::clamp<std::size_t>(jobs, 1, std::max<std::size_t>(1, stages.size()));
    // Counts from 1 because the calling thread is a worker too.
    for (std::size_t t = 1; t < count; ++t) threads.emplace_back(work);
    work();
    // The results may be read only after these joins, when no worker is still writing.
    for (std::thread& thread : threads) thread.join();
    std::vector<std::string> failures;
    for (std::size_t i = 0; i < stages.size(); ++i)
        for (const std::string& problem : found[i])
            failures.push_back(Name(*stages[i]) + ": " + problem);
    return failures;
}

}  // namespace

// Counts square by square what MaterialSearch::lead counts from masks. The piece values must stay
// equal in both, because CheckShot derives from this lead the bound it gives the search. Two men
// against one king that does not fly make 200 - 250 = -50 for the men's side.
int MaterialLead(const CheckersLogic& logic, Role side) {
    const int kingValue = logic.flyingKing ? 300 : 250;
    int lead = 0;
    for (int x = 0; x < logic.BoardSize(); ++x) {
        for (int y = 0; y < logic.BoardSize(); ++y) {
            const Role piece = logic.PieceAt(x, y);
            const Role owner = Assets::Script::SideOf(piece);
            if (owner == Role::NONE) continue;
            const int value = piece == Assets::Script::KingOf(owner) ? kingValue : 100;
            lead += owner == side ? value : -value;
        }
    }
    return lead;
}

// Looks up each killed piece in the position before the turn, so logic must not have played it
// yet. Steps that are not jumps add nothing; taking a man and a king that does not fly gives 350.
int CapturedValue(const CheckersLogic& logic, const Turn& turn) {
    const int kingValue = logic.flyingKing ? 300 : 250;
    int value = 0;
    for (const Assets::Script::CheckersMove& step : turn) {
        if (!step.IsJump()) continue;
        const Role piece = logic.PieceAt(step.killedPieces.x, step.killedPieces.y);
        const Role owner = Assets::Script::SideOf(piece);
        if (owner != Role::NONE) value += piece == Assets::Script::KingOf(owner) ? kingValue : 100;
    }
    return value;
}

std::vector<std::string> Check(const CatalogueStage& stage) {
    std::vector<std::string> problems;
    CheckersLogic logic = stage.startPosition();
    if (logic.CheckEndGameGetWinner(CatalogueStage::kPerson) != Role::NONE) {
        problems.push_back("the game is over in the position");
        return problems;
    }
    // Asked of shots only: a game to be won may well open with a forced turn.
    if (logic.GetLegalMoves(CatalogueStage::kPerson).size() < 2 &&
        stage.goal == StageGoal::WinningShot)
        problems.push_back("the person has no choice in the position");
    for (std::size_t i = 0; i < stage.solutionTurns.size(); ++i) {
        logic.MakeMoveSeq(stage.solutionTurns[i]);
        if (Assets::Script::CountRepeatedTurns(logic.histories).repeated) {
            problems.push_back("solution turn " + std::to_string(i + 1) + " (" + stage.solution[i] +
                               ") repeats into a draw");
            break;
        }
    }
    // The goal proofs are the costly part, with up to kBudget positions for a question, so they
    // run only on a stage without a problem so far.
    if (!problems.empty()) return problems;
    if (stage.goal == StageGoal::WinningShot) {
        CheckShot(stage, problems);
    } else {
        CheckWin(stage, problems);
    }
    return problems;
}

std::vector<std::string> EngineAgrees(const CatalogueStage& stage, const Margins& margins) {
    std::vector<std::string> problems;
    AnalysisEngine engine(kTableBits);
    CheckersLogic logic = stage.startPosition();
    // A game to be won is judged by its starting position alone; its solution is not compared turn
    // by turn.
    if (stage.goal == StageGoal::WinGame) {
        const AnalysisResult result = Analyse(engine, logic, CatalogueStage::kPerson, stage.depth);
        if (!result.turns.empty() && result.turns.front().score < margins.win)
            problems.push_back("the engine at depth " + std::to_string(stage.depth) +
                               " scores the position " + Text(result.turns.front().score) +
                               " for the person, not clearly better");
        return problems;
    }
    for (std::size_t i = 0; i < stage.solutionTurns.size(); ++i) {
        const Turn& turn = stage.solutionTurns[i];
        if (i % 2 == 0 && logic.GetLegalMoves(CatalogueStage::kPerson).size() > 1) {
            std::string problem = EngineShotProblem(engine, stage, logic, i / 2, turn, margins);
            if (!problem.empty()) {
                problems.push_back(std::move(problem));
                break;
            }
        }
        logic.MakeMoveSeq(turn);
    }
    return problems;
}

std::vector<std::string> CheckLevel(const StageCatalogue& catalogue, GameModeType level,
                                    std::size_t jobs, bool requireComplete) {
    // The worker threads read the stages through these pointers, so the catalogue must stay
    // unchanged until CheckStages returns.
    std::vector<const CatalogueStage*> stages;
    for (const CatalogueStage& stage : catalogue.stagesOf(level)) stages.push_back(&stage);
    std::vector<std::string> failures = CheckStages(stages, jobs);
    const std::size_t count = catalogue.stagesOf(level).size();
    if (requireComplete && count != static_cast<std::size_t>(StageCatalogue::STAGES_PER_LEVEL))
        failures.push_back(StageCatalogue::LevelWord(level) + ": " + std::to_string(count) +
                           " stages, not " + std::to_string(StageCatalogue::STAGES_PER_LEVEL));
    return failures;
}

std::vector<std::string> CheckAll(const StageCatalogue& catalogue, std::size_t jobs,
                                  bool requireComplete) {
    std::vector<std::string> failures;
    // The levels run one after another, each with up to `jobs` threads that are joined before the
    // next level starts, so the failures come out in this order.
    for (const GameModeType level :
         {GameModeType::EASY, GameModeType::MEDIUM, GameModeType::HARD, GameModeType::EXPERT}) {
        std::vector<std::string> found = CheckLevel(catalogue, level, jobs, requireComplete);
        failures.insert(failures.end(), found.begin(), found.end());
    }
    return failures;
}

}  // namespace StageProof
