#include "stagegen/StageGenerator.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "ai/AnalysisEngine.h"
#include "ai/MinimaxAgents.h"
#include "ai/SearchDepthLimit.h"
#include "persistence/RuleFamilies.h"
#include "persistence/StageCatalogue.h"
#include "rules/CheckersLogic.h"
#include "rules/DraughtsFen.h"
#include "rules/MoveNotation.h"
#include "rules/RepeatedTurns.h"
#include "stageproof/StageProof.h"

namespace stagegen {

namespace {

using Assets::Script::AnalysisEngine;
using Assets::Script::AnalysisLimits;
using Assets::Script::AnalysisResult;
using Assets::Script::CheckersLogic;
using Assets::Script::MinimaxAgents;
using Assets::Script::Opponent;
using Assets::Script::Role;
using Assets::Script::SearchDepthLimit;
using Assets::Script::Turn;
namespace DraughtsFen = Assets::Script::DraughtsFen;
namespace MoveNotation = Assets::Script::MoveNotation;

constexpr Role kPerson = CatalogueStage::kPerson;
constexpr Role kComputer = CatalogueStage::kComputer;
constexpr int kTableBits = 18;

// The depth the first look at every position searches, and the deeper one a shot that
// passed it gets.
constexpr int kFirstLook = 5;
constexpr int kDeepLook = 8;
// The longest shot kept, in turns of the person.
constexpr int kLongestShot = 5;
// The person's greatest lead before a shot: two men, or a king.
constexpr int kMostLeadForShot = 250;
// A won position's proof searches this deep.
constexpr int kWinDepth = 6;
// The person's side in the play-outs of a won position: the analysis engine with this many
// positions a turn, and the turns it may take (so no won stage has a par above it).
constexpr std::uint64_t kPlayoutNodes = 20000;
constexpr int kPlayoutTurns = 30;
// Self-play: turns of a game at most, and one turn in this many is a random one.
constexpr int kGameTurns = 160;
constexpr int kBlunderOneIn = 6;
// Positions with fewer pieces on the board are not kept.
constexpr int kFewestPieces = 5;

// splitmix64: a small generator whose output is the same on every platform.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // 0 ... count - 1.
    std::size_t below(std::size_t count) { return static_cast<std::size_t>(next() % count); }

private:
    std::uint64_t state_;
};

std::uint64_t Mix(std::uint64_t a, std::uint64_t b) {
    return Random(a * 0x100000001B3ULL ^ b).next();
}

std::uint64_t HashOf(const std::string& text) {
    std::uint64_t h = 0xCBF29CE484222325ULL;
    for (const char c : text) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001B3ULL;
    return h;
}

// A board size with a rule family: one pool of positions.
struct Pool {
    int size = 8;
    GameRuleType rules = GameRuleType::AmericanStandard;
    friend auto operator<=>(const Pool&, const Pool&) = default;
};

constexpr std::array<Pool, 6> kPools = {{{6, GameRuleType::AmericanStandard},
                                         {6, GameRuleType::International},
                                         {8, GameRuleType::AmericanStandard},
                                         {8, GameRuleType::International},
                                         {10, GameRuleType::AmericanStandard},
                                         {10, GameRuleType::International}}};

Assets::Script::RuleSet RulesOf(GameRuleType family) {
    return RuleFamilies::RulesOf(*RuleFamilies::PresetOf(family));
}

// The position turned half round with the colours swapped: the side to move becomes the
// Black side, as a stage's person always is.
CheckersLogic TurnedRound(const CheckersLogic& logic) {
    CheckersLogic turned = logic.Clone();
    const int n = logic.BoardSize();
    for (int x = 0; x < n; ++x) {
        for (int y = 0; y < n; ++y) {
            Role piece = logic.PieceAt(n - 1 - x, n - 1 - y);
            switch (piece) {
                case Role::White:
                    piece = Role::Black;
                    break;
                case Role::Black:
                    piece = Role::White;
                    break;
                case Role::KING_BLACK:
                    piece = Role::KING_RED;
                    break;
                case Role::KING_RED:
                    piece = Role::KING_BLACK;
                    break;
                default:
                    break;
            }
            turned.SetPieceAt(x, y, piece);
        }
    }
    turned.redCount = logic.blackCount;
    turned.blackCount = logic.redCount;
    return turned;
}

MoveNotation::Numbering NumberingOf(int size) {
    return {size, kPerson};
}

std::string FenOf(const CheckersLogic& logic) {
    return DraughtsFen::Format(NumberingOf(logic.BoardSize()), logic, kPerson);
}

std::string TurnText(const CheckersLogic& logic, Role side, const Turn& turn) {
    return MoveNotation::FormatTurn(NumberingOf(logic.BoardSize()), turn,
                                    logic.GetLegalMoves(side));
}

AnalysisResult Analyse(AnalysisEngine& engine, const CheckersLogic& logic, Role side, int depth,
                       bool everyTurn) {
    AnalysisLimits limits;
    limits.timeMs = 0;
    limits.maxDepth = depth;
    limits.scoreEveryTurn = everyTurn;
    return engine.analyse(logic, side, limits);
}

bool HasCapture(const std::vector<Turn>& turns) {
    return std::any_of(turns.begin(), turns.end(),
                       [](const Turn& t) { return !t.empty() && t.front().IsJump(); });
}

// Runs `work(i)` for i = 0 ... count - 1 on `jobs` threads.
void ForEach(std::size_t count, std::size_t jobs, const std::function<void(std::size_t)>& work) {
    std::atomic<std::size_t> next{0};
    const auto run = [&] {
        for (std::size_t i = next++; i < count; i = next++) work(i);
    };
    std::vector<std::thread> threads;
    for (std::size_t t = 1; t < std::max<std::size_t>(1, jobs); ++t) threads.emplace_back(run);
    run();
    for (std::thread& thread : threads) thread.join();
}

// One self-play game of a pool: every position it reaches with a choice for the side to
// move, turned so that side is Black, as FEN.
std::vector<std::string> SelfPlay(const Pool& pool, std::uint64_t seed) {
    Random random(seed);
    CheckersLogic logic(pool.size, RulesOf(pool.rules));
    // Each side is a computer level or the analysis engine on a small budget.
    const auto limit = std::make_shared<SearchDepthLimit>();
    const int blackLevel = 1 + static_cast<int>(random.below(4));
    const int whiteLevel = 1 + static_cast<int>(random.below(4));
    MinimaxAgents blackAgent(Role::Black, Role::White, std::min(blackLevel, 3), limit);
    MinimaxAgents whiteAgent(Role::White, Role::Black, std::min(whiteLevel, 3), limit);
    AnalysisEngine engine(16);
    const int opening = 1 + static_cast<int>(random.below(6));
    std::vector<std::string> positions;
    Role side = Role::Black;
    for (int turnNumber = 0; turnNumber < kGameTurns; ++turnNumber) {
        const std::vector<Turn> legal = logic.GetLegalMoves(side);
        if (legal.empty()) break;
        if (turnNumber >= opening && legal.size() > 1)
            positions.push_back(FenOf(side == kPerson ? logic.Clone() : TurnedRound(logic)));
        Turn turn;
        const int level = side == Role::Black ? blackLevel : whiteLevel;
        if (turnNumber < opening || random.below(kBlunderOneIn) == 0) {
            turn = legal[random.below(legal.size())];
        } else if (level == 4) {
            AnalysisLimits limits;
            limits.timeMs = 0;
            limits.maxNodes = 3000;
            turn = engine.analyse(logic, side, limits).turns.front().turn;
        } else {
            limit->store(std::min(level, 3) + 1);
            turn = (side == Role::Black ? blackAgent : whiteAgent).StartAiMakeMove(logic, false);
        }
        logic.MakeMoveSeq(turn);
        if (Assets::Script::CountRepeatedTurns(logic.histories).repeated) break;
        side = Opponent(side);
    }
    return positions;
}

// A position of a pool the engine kept.
struct Candidate {
    Pool pool;
    std::string fen;
    StageGoal goal = StageGoal::WinGame;
    // Shots: the solution, its turns of the person, the stated depth, the margin of the
    // first turn over the next best and whether that turn is a quiet one.
    std::vector<std::string> solution;
    int par = 0;
    int depth = 0;
    int margin = 0;
    bool quiet = false;
    // Won positions: the lead and the engine's score at kWinDepth.
    int lead = 0;
    int score = 0;

    // Easiest first.
    int difficulty() const {
        if (goal == StageGoal::WinningShot)
            return par * 1000 + (quiet ? 400 : 0) + (600 - std::min(margin, 600)) / 2;
        return -std::min(score, 5000);
    }
};

CatalogueStage StageOf(const Candidate& c, GameModeType level, int number) {
    CatalogueStage stage;
    stage.level = level;
    stage.number = number;
    stage.boardSize = c.pool.size;
    stage.rules = c.pool.rules;
    stage.fen = c.fen;
    stage.goal = c.goal;
    stage.par = c.par;
    stage.depth = c.depth;
    stage.solution = c.solution;
    return stage;
}

// The line as a parsed stage, for the proof; nothing when it does not read back.
std::optional<CatalogueStage> Parsed(const CatalogueStage& stage) {
    auto catalogue = StageCatalogue::Parse(StageCatalogue::FormatLine(stage), "candidate");
    if (!catalogue) return std::nullopt;
    return *catalogue->stage(stage.level, stage.number);
}

// The shot from `logic` (the person to move), when the engine proves one with a clear
// margin: exactly one winning first turn, the others no gain at all.
std::optional<Candidate> FindShot(const Pool& pool, const std::string& fen,
                                  const CheckersLogic& start, AnalysisEngine& engine,
                                  const AnalysisResult& first) {
    // A side far ahead, or a lone piece against it, makes no puzzle of a shot.
    const int computerPieces = kComputer == Role::White ? start.BlackPieces() : start.RedPieces();
    if (computerPieces < 2 || StageProof::MaterialLead(start, kPerson) > kMostLeadForShot)
        return std::nullopt;
    const int still = AnalysisEngine::Evaluate(start, kPerson);
    const auto isShot = [&](const AnalysisResult& r, int margin) {
        if (r.turns.size() < 2) return false;
        const int best = r.turns[0].score;
        const int second = r.turns[1].score;
        return best - second >= margin && best - still >= 100 && second - still <= 40;
    };
    if (!isShot(first, 120)) return std::nullopt;
    const AnalysisResult deep = Analyse(engine, start, kPerson, kDeepLook, true);
    if (!isShot(deep, 150) || deep.turns[0].turn != first.turns[0].turn) return std::nullopt;

    // The line: the person's winning turns, the best defence between, until the gain is
    // on the board and the computer cannot take back at once.
    Candidate c;
    c.pool = pool;
    c.fen = fen;
    c.goal = StageGoal::WinningShot;
    c.margin = deep.turns[0].score - deep.turns[1].score;
    c.quiet = !deep.turns[0].turn.front().IsJump();
    CheckersLogic logic = start.Clone();
    int won = 0;
    Turn turn = deep.turns[0].turn;
    for (int k = 0;; ++k) {
        c.solution.push_back(TurnText(logic, kPerson, turn));
        won += StageProof::CapturedValue(logic, turn);
        logic.MakeMoveSeq(turn);
        ++c.par;
        if (logic.CheckEndGameGetWinner(kComputer) == kPerson) break;
        const std::vector<Turn> replies = logic.GetLegalMoves(kComputer);
        if (won >= StageProof::kMaterialWon && !HasCapture(replies)) break;
        if (c.par >= kLongestShot) return std::nullopt;
        const int depth = std::max(3, kDeepLook - 2 * k - 1);
        const AnalysisResult defence = Analyse(engine, logic, kComputer, depth, false);
        const Turn reply = defence.turns.front().turn;
        c.solution.push_back(TurnText(logic, kComputer, reply));
        won -= StageProof::CapturedValue(logic, reply);
        logic.MakeMoveSeq(reply);
        if (!logic.HasLegalMove(kPerson)) return std::nullopt;
        const AnalysisResult next =
            Analyse(engine, logic, kPerson, std::max(3, kDeepLook - 2 * k - 2), true);
        turn = next.turns.front().turn;
    }
    // The proof at the stated depth, and again two turns deeper: a horizon's accident does
    // not pass both. The analysis engine must agree at both depths, by its margins.
    c.depth = 2 * c.par + 1;
    CatalogueStage stage = StageOf(c, GameModeType::EASY, 1);
    for (const int depth : {c.depth, c.depth + 2}) {
        stage.depth = depth;
        const auto parsed = Parsed(stage);
        if (!parsed || !StageProof::Check(*parsed).empty() ||
            !StageProof::EngineAgrees(*parsed).empty())
            return std::nullopt;
    }
    return c;
}

// The level's computer against the person's side in a play-out: as the game plays it,
// with the random choices of Easy and Medium taken from `random`.
class LevelOpponent {
public:
    LevelOpponent(int level, std::uint64_t seed)
        : level_(level),
          limit_(std::make_shared<SearchDepthLimit>()),
          agent_(kComputer, kPerson, level, limit_),
          random_(seed) {}

    Turn play(const CheckersLogic& logic) {
        const std::vector<Turn> legal = logic.GetLegalMoves(kComputer);
        if (legal.empty()) return {};
        if (level_ == 0) return legal[random_.below(legal.size())];
        if (level_ == 1 && !HasCapture(legal)) {
            // Medium plays a random turn without a capture, and its next search looks one
            // turn deep.
            limit_->store(1);
            return legal[random_.below(legal.size())];
        }
        return agent_.StartAiMakeMove(logic, true);
    }

private:
    int level_;
    std::shared_ptr<SearchDepthLimit> limit_;
    MinimaxAgents agent_;
    Random random_;
};

// One play-out of a won position: the solution when the person's side wins within
// kPlayoutTurns without a repetition, else nothing.
std::optional<std::vector<std::string>> PlayOut(const CheckersLogic& start, int level,
                                                std::uint64_t seed) {
    CheckersLogic logic = start.Clone();
    LevelOpponent opponent(level, seed);
    AnalysisEngine engine(16);
    std::vector<std::string> solution;
    for (int turnNumber = 0; turnNumber < kPlayoutTurns; ++turnNumber) {
        AnalysisLimits limits;
        limits.timeMs = 0;
        limits.maxNodes = kPlayoutNodes;
        const AnalysisResult mine = engine.analyse(logic, kPerson, limits);
        if (mine.turns.empty()) return std::nullopt;
        solution.push_back(TurnText(logic, kPerson, mine.turns.front().turn));
        logic.MakeMoveSeq(mine.turns.front().turn);
        if (Assets::Script::CountRepeatedTurns(logic.histories).repeated) return std::nullopt;
        if (logic.CheckEndGameGetWinner(kComputer) == kPerson) return solution;
        const Turn reply = opponent.play(logic);
        solution.push_back(TurnText(logic, kComputer, reply));
        logic.MakeMoveSeq(reply);
        if (Assets::Script::CountRepeatedTurns(logic.histories).repeated) return std::nullopt;
        if (logic.CheckEndGameGetWinner(kPerson) != Role::NONE) return std::nullopt;
    }
    return std::nullopt;
}

// A won position made a stage of `level`: play-outs against the level's computer (three
// for the levels that play random turns) that the person's side all wins; the par is the
// longest of them, the solution the first.
std::optional<Candidate> ProveWin(const Candidate& won, int level, std::uint64_t seed) {
    auto setup = DraughtsFen::Parse(won.pool.size, won.fen);
    if (!setup) return std::nullopt;
    CheckersLogic start(won.pool.size, RulesOf(won.pool.rules));
    DraughtsFen::Place(NumberingOf(won.pool.size), *setup, start);
    Candidate c = won;
    const int runs = level <= 1 ? 3 : 1;
    for (int run = 0; run < runs; ++run) {
        auto solution = PlayOut(start, level, Mix(seed, static_cast<std::uint64_t>(run)));
        if (!solution) return std::nullopt;
        c.par = std::max(c.par, static_cast<int>(solution->size() + 1) / 2);
        if (run == 0) c.solution = std::move(*solution);
    }
    c.depth = kWinDepth;
    const auto stage = Parsed(StageOf(c, GameModeType::EASY, 1));
    if (!stage || !StageProof::Check(*stage).empty() || !StageProof::EngineAgrees(*stage).empty())
        return std::nullopt;
    return c;
}

// What a level asks of its stages.
struct LevelProfile {
    GameModeType level;
    // Stages before which the boards are 6 x 6 and 8 x 8; 10 x 10 after.
    int sixUntil;
    int eightUntil;
    // Shots: the person's turns and the least margin.
    int shortestShot;
    int longestShot;
    int shotMargin;
    // Won positions: the least score.
    int winScore;
};

constexpr std::array<LevelProfile, 4> kProfiles = {{
    {GameModeType::EASY, 120, 300, 1, 2, 250, 250},
    {GameModeType::MEDIUM, 60, 260, 1, 3, 200, 200},
    {GameModeType::HARD, 0, 150, 2, 3, 150, 175},
    {GameModeType::EXPERT, 0, 90, 3, 5, 150, 150},
}};

// The board and the rules of the stage at `index` (0 first) of a level: the trios of two
// shots and a won position share them; 6 x 6 takes both families in turn, 8 x 8 is mostly
// American, 10 x 10 mostly International.
Pool PoolOf(const LevelProfile& profile, int index) {
    const int trio = index / 3;
    if (index < profile.sixUntil)
        return {6, trio % 2 == 0 ? GameRuleType::International : GameRuleType::AmericanStandard};
    if (index < profile.eightUntil)
        return {8, trio % 4 == 3 ? GameRuleType::International : GameRuleType::AmericanStandard};
    return {10, trio % 4 == 3 ? GameRuleType::AmericanStandard : GameRuleType::International};
}

StageGoal GoalOf(int index) {
    return index % 3 == 2 ? StageGoal::WinGame : StageGoal::WinningShot;
}

// `wanted` positions of a list of `count`, easiest to hardest: evenly spread and each taken
// once (all of them, when there are fewer).
std::vector<std::size_t> Spread(std::size_t count, std::size_t wanted) {
    std::vector<std::size_t> picks;
    if (count <= wanted) {
        for (std::size_t i = 0; i < count; ++i) picks.push_back(i);
        return picks;
    }
    for (std::size_t j = 0; j < wanted; ++j) picks.push_back(j * count / wanted);
    return picks;
}

bool Suits(const LevelProfile& profile, const Candidate& c) {
    if (c.goal == StageGoal::WinningShot)
        return c.par >= profile.shortestShot && c.par <= profile.longestShot &&
               c.margin >= profile.shotMargin;
    return c.score >= profile.winScore;
}

// A stage's position under its rules: the same squares on 8 x 8 are two positions under the
// two families.
std::string KeyOf(const Candidate& c) {
    return StageCatalogue::SizeWord(c.pool.size) + " " + StageCatalogue::RulesWord(c.pool.rules) +
           " " + c.fen;
}

std::string Header(const Options& options, const std::string& command, const Report& report) {
    std::string text;
    text += "# The stages of the game: " + std::to_string(options.stagesPerLevel) +
            " for each computer level, easiest first.\n";
    text += "# Written by checkers-stagegen (tools/stagegen) with seed " +
            std::to_string(options.seed) + ", " + std::to_string(options.games) +
            " self-play games per board size and rule family:\n";
    text += "#   " + command + "\n";
    text += "# The same command writes the same file. Positions reached: " +
            std::to_string(report.positions) +
            "; shots proved: " + std::to_string(report.shotsKept) +
            "; won positions scored clearly for the side to "
            "move: " +
            std::to_string(report.winsKept) + ", of which " + std::to_string(report.winsTried) +
            " were played out against their level and " + std::to_string(report.winsWon) +
            " won every time.\n";
    text += "#\n";
    text += "# LEVEL NUMBER SIZE RULES FEN GOAL PAR DEPTH SOLUTION...\n";
    text += "# The person plays the Black side and moves first; square numbers as in a game the\n";
    text +=
        "# person opened. GOAL shot: play the solution's turns (the computer answers with its\n";
    text += "# replies); win: win the game. PAR: the person's turns for three stars. DEPTH: the\n";
    text += "# search depth at which `checkers-cli stage check` proves the stage.\n";
    return text;
}

}  // namespace

std::string Generate(const Options& options, const std::string& command, Report& report) {
    // Self-play: the positions of every pool, each once, in a fixed order.
    std::map<Pool, std::vector<std::string>> positions;
    for (std::size_t p = 0; p < kPools.size(); ++p) {
        const Pool pool = kPools[p];
        std::vector<std::vector<std::string>> games(static_cast<std::size_t>(options.games));
        ForEach(games.size(), options.jobs,
                [&](std::size_t g) { games[g] = SelfPlay(pool, Mix(Mix(options.seed, p), g)); });
        std::set<std::string> seen;
        std::vector<std::string>& list = positions[pool];
        for (const auto& game : games)
            for (const std::string& fen : game)
                if (seen.insert(fen).second) list.push_back(fen);
        report.positions += list.size();
    }

    // Every position judged once: a shot, a won position, or neither.
    std::vector<std::pair<Pool, const std::string*>> all;
    for (const auto& [pool, list] : positions)
        for (const std::string& fen : list) all.emplace_back(pool, &fen);
    std::vector<std::optional<Candidate>> judged(all.size());
    ForEach(all.size(), options.jobs, [&](std::size_t i) {
        const Pool pool = all[i].first;
        const std::string& fen = *all[i].second;
        auto setup = DraughtsFen::Parse(pool.size, fen);
        if (!setup) return;
        CheckersLogic logic(pool.size, RulesOf(pool.rules));
        DraughtsFen::Place(NumberingOf(pool.size), *setup, logic);
        // Two or three pieces left make no puzzle.
        if (logic.RedPieces() + logic.BlackPieces() < kFewestPieces) return;
        AnalysisEngine engine(kTableBits);
        const AnalysisResult first = Analyse(engine, logic, kPerson, kFirstLook, true);
        if (first.turns.size() < 2) return;
        if (auto shot = FindShot(pool, fen, logic, engine, first)) {
            judged[i] = std::move(shot);
            return;
        }
        const int lead = StageProof::MaterialLead(logic, kPerson);
        if (lead < StageProof::kWinLead || HasCapture(logic.GetLegalMoves(kComputer))) return;
        const AnalysisResult won = Analyse(engine, logic, kPerson, kWinDepth, false);
        if (won.turns.front().score < StageProof::kKeepingMargins.win ||
            won.turns.front().score > AnalysisEngine::kWinBound)
            return;
        Candidate c;
        c.pool = pool;
        c.fen = fen;
        c.goal = StageGoal::WinGame;
        c.lead = lead;
        c.score = won.turns.front().score;
        judged[i] = std::move(c);
    });
    std::map<std::pair<Pool, StageGoal>, std::vector<Candidate>> kept;
    for (auto& c : judged) {
        if (!c) continue;
        (c->goal == StageGoal::WinningShot ? report.shotsKept : report.winsKept)++;
        kept[{c->pool, c->goal}].push_back(std::move(*c));
    }
    for (auto& [key, list] : kept)
        std::stable_sort(list.begin(), list.end(), [](const Candidate& a, const Candidate& b) {
            if (a.difficulty() != b.difficulty()) return a.difficulty() < b.difficulty();
            return a.fen < b.fen;
        });

    // The levels, Easy first: each stage takes the next suitable position of its pool and
    // goal, spread over the easiest to the hardest the level takes; no position serves
    // twice.
    std::set<std::string> used;
    std::string lines;
    for (std::size_t l = 0; l < kProfiles.size(); ++l) {
        const LevelProfile& profile = kProfiles[l];
        const int level = static_cast<int>(profile.level);
        std::vector<std::optional<Candidate>> chosen(
            static_cast<std::size_t>(options.stagesPerLevel));
        for (const auto& [key, list] : kept) {
            std::vector<int> slots;
            for (int i = 0; i < options.stagesPerLevel; ++i)
                if (PoolOf(profile, i) == key.first && GoalOf(i) == key.second) slots.push_back(i);
            if (slots.empty()) continue;
            std::vector<const Candidate*> suitable;
            std::vector<const Candidate*> others;
            for (const Candidate& c : list) {
                if (used.count(KeyOf(c)) != 0) continue;
                (Suits(profile, c) ? suitable : others).push_back(&c);
            }
            // Won positions are played out against the level, a spread of four times as
            // many as still needed at a time, in parallel, until enough were won every time;
            // the positions outside the level's bounds only when those within run out.
            if (key.second == StageGoal::WinGame) {
                std::vector<Candidate> provenWins;
                std::vector<const Candidate*> passed;
                for (const auto* list : {&suitable, &others}) {
                    std::vector<std::optional<Candidate>> proven(list->size());
                    std::vector<bool> tried(list->size(), false);
                    std::size_t won = passed.size();
                    while (won < slots.size()) {
                        std::vector<std::size_t> untried;
                        for (std::size_t i = 0; i < list->size(); ++i)
                            if (!tried[i]) untried.push_back(i);
                        if (untried.empty()) break;
                        std::vector<std::size_t> sample;
                        for (const std::size_t at :
                             Spread(untried.size(), (slots.size() - won) * 4))
                            sample.push_back(untried[at]);
                        ForEach(sample.size(), options.jobs, [&](std::size_t j) {
                            const Candidate& c = *(*list)[sample[j]];
                            proven[sample[j]] =
                                ProveWin(c, level, Mix(options.seed, HashOf(c.fen)));
                        });
                        for (const std::size_t i : sample) {
                            tried[i] = true;
                            won += proven[i] ? 1 : 0;
                        }
                        report.winsTried += sample.size();
                    }
                    for (auto& p : proven)
                        if (p) provenWins.push_back(std::move(*p));
                    if (list == &others) report.fallbacks += static_cast<int>(won - passed.size());
                    passed.clear();
                    for (const Candidate& c : provenWins) passed.push_back(&c);
                    if (passed.size() >= slots.size()) break;
                }
                report.winsWon += passed.size();
                const std::vector<std::size_t> picks = Spread(passed.size(), slots.size());
                for (std::size_t j = 0; j < picks.size(); ++j)
                    chosen[static_cast<std::size_t>(slots[j])] = *passed[picks[j]];
                continue;
            }
            // Too few shots within the level's bounds: the hardest of the others fill up,
            // as the level's easiest stages.
            if (suitable.size() < slots.size()) {
                const std::size_t missing = std::min(slots.size() - suitable.size(), others.size());
                suitable.insert(suitable.begin(),
                                others.end() - static_cast<std::ptrdiff_t>(missing), others.end());
                report.fallbacks += static_cast<int>(missing);
            }
            const std::vector<std::size_t> picks = Spread(suitable.size(), slots.size());
            for (std::size_t j = 0; j < picks.size(); ++j)
                chosen[static_cast<std::size_t>(slots[j])] = *suitable[picks[j]];
        }
        int number = 0;
        for (const auto& c : chosen) {
            if (!c) continue;
            if (!used.insert(KeyOf(*c)).second) continue;
            ++number;
            lines += StageCatalogue::FormatLine(StageOf(*c, profile.level, number)) + "\n";
            if (c->goal == StageGoal::WinningShot) {
                report.deepestShot[l] = std::max(report.deepestShot[l], c->depth);
                report.longestShot[l] = std::max(report.longestShot[l], c->par);
            }
        }
        report.stages[l] = number;
    }
    return Header(options, command, report) + lines;
}

}  // namespace stagegen
