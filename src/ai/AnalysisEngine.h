#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "rules/CheckersLogic.h"
#include "rules/CheckersMove.h"
#include "rules/Role.h"
#include "rules/TurnGenerator.h"
#include "rules/TurnList.h"
#include "rules/TurnPlayer.h"

namespace Assets::Script {

// How long and how deep one analysis may look.
struct AnalysisLimits {
    // Thinking time in milliseconds; 0 for none (then maxDepth or maxNodes must stop it).
    int timeMs = 200;
    // The deepest iteration, in turns (one side's move each) below the root.
    int maxDepth = 64;
    // Positions visited after which the search stops; 0 for no limit.
    std::uint64_t maxNodes = 0;
    // Give every root turn an exact score (for listing them all, best first); otherwise
    // only the best turn's score is exact and the others are upper bounds.
    bool scoreEveryTurn = false;
};

// One root turn as the analysis saw it. Scores are from the mover's point of view, in
// hundredths of a man: AnalysisEngine::kWin - n for a win n turns ahead (counting both
// sides' turns), -(kWin - n) for a loss.
struct AnalysedTurn {
    Turn turn;
    int score = 0;
    // False when the score is only an upper bound (the turn was shown to be no better than
    // the best one, and not searched further).
    bool exact = true;
};

struct AnalysisResult {
    // Best first; empty when the side to move has no turn.
    std::vector<AnalysedTurn> turns;
    // The depth of the last finished iteration (0 when the root had one turn or none).
    int depth = 0;
    // Iterations finished, and positions visited in all of them.
    int iterations = 0;
    std::uint64_t nodes = 0;
    // True when the time or node budget cut an iteration short.
    bool stopped = false;
};

// The transposition table of the analysis: a fixed number of entries in pairs, keyed by a
// position's hash. A pair keeps the deepest result it was given and the latest one, and an
// entry left by an earlier analysis gives way first.
class AnalysisTable {
public:
    static constexpr std::uint8_t kExact = 1;
    // The score is at least the stored one (the search failed high), or at most (low).
    static constexpr std::uint8_t kLower = 2;
    static constexpr std::uint8_t kUpper = 3;

    struct Entry {
        std::uint64_t key = 0;
        std::int32_t score = 0;
        std::uint8_t depth = 0;
        // kExact, kLower or kUpper; 0 for an empty entry.
        std::uint8_t bound : 2 = 0;
        // Which analysis wrote it (counting up, wrapping).
        std::uint8_t age : 6 = 0;
        // The index of the best turn in the generator's list, + 1; 0 for none.
        std::uint16_t move = 0;
    };

    // 2^bits entries (16 bytes each), at least two.
    explicit AnalysisTable(int bits);

    // The entry of `key`, or nullptr when the table has none.
    const Entry* find(std::uint64_t key) const;
    void store(std::uint64_t key, int score, int depth, std::uint8_t bound, int move);
    // Starts loading the entry of `key` into the cache, for a find soon after.
    void prefetch(std::uint64_t key) const { __builtin_prefetch(&entries_[key & mask_]); }
    // Marks the start of a new analysis: what is stored stays usable, but gives way first.
    void nextAge() { ++age_; }
    void clear();

    // Whether a stored result settles a search of `depth` with the window (alpha, beta):
    // deep enough, and its bound on the right side of the window.
    static bool Settles(const Entry& e, int depth, int score, int alpha, int beta);

private:
    std::vector<Entry> entries_;
    std::uint64_t mask_ = 0;
    std::uint8_t age_ = 0;
};

// A stronger search than the computer levels, for analysis and advice; the levels never
// use it. Iterative deepening over whole turns, each iteration a principal-variation
// alpha-beta search:
//
// - a transposition table (AnalysisTable) keyed by a Zobrist hash of the pieces and the
//   side to move. Off the principal line a stored result settles the node when it was
//   searched at least as deep; everywhere its best turn is tried first. The table lives as
//   long as the engine, so a game's later questions use what its earlier ones found;
// - move ordering: the stored best turn, then captures (the generator lists them first),
//   then the two killer turns of the ply, then the rest by their history score;
// - late quiet turns searched one or two turns shallower with a null window, and again at
//   full depth when they turn out better than the best so far;
// - a turn forced because it is the only one is searched a turn deeper;
// - quiescence at the horizon: while the side to move can capture, the captures are played
//   out (when captures are optional, standing still is an option too); a side that cannot
//   capture but faces a capture of the other side looks at every turn once more;
// - a position that repeats one earlier on the line (or in the game, since its last capture
//   or man's move) scores as a draw, so a side ahead makes progress instead of going round;
// - a time and node budget, checked every 1024 positions. The first iteration always
//   finishes. A cut iteration counts only where it finished searching the previous best
//   turn: a turn it then proved better is played instead.
//
// It works on its own copy of the position, playing and taking back turns with the rules
// engine's compact turns.
class AnalysisEngine {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr int kWin = 1'000'000;
    // Scores beyond this are wins or losses found by the search.
    static constexpr int kWinBound = kWin - 10'000;
    static constexpr int kInfinity = kWin + 1;

    // A transposition table of 2^tableBits entries (16 bytes each).
    explicit AnalysisEngine(int tableBits = 20);

    // Analyses `logic` with `side` to move; `logic` itself is never changed. The turns
    // played in `logic` since its last capture or man's move count as the line before the
    // root, for repetitions.
    AnalysisResult analyse(const CheckersLogic& logic, Role side, const AnalysisLimits& limits);

    // The static score of the position for `side` (the side to move), in hundredths of a
    // man; the same position from the other side is its mirror, apart from 5 for having the
    // move. Each term has a weight: for 8 x 8 English and 10 x 10 international rules fitted
    // to the results of the engine's own games, for the others set by hand. Men's squares
    // and kings weigh one way while the board is full and another when few pieces are left,
    // blended by the pieces on the board. What it counts, for each side:
    // - material: a man 100, a king more (150 by hand, or 300 when kings fly); a material
    //   lead changes its worth as pieces come off (trading down wins endings);
    // - men's advance by the row they stand on, men on the own back row while the other
    //   side has no king (guarding it against crowning), men in the centre;
    // - structure: men backed by a piece behind them, the balance of men between the two
    //   wings, and men that cannot move;
    // - runaway men: a man whose way to the crowning row no piece of the other side can
    //   reach, scored nearly as a king;
    // - kings: how many squares they can move to, whether they are shut in, the centre,
    //   and the long diagonal when kings fly;
    // - endings of few pieces: a lead that cannot win (a lone king against three pieces
    //   with flying kings, equal kings) counts for little; against a lone king the side
    //   ahead wants its kings close and the other king out of the double corner.
    static int Evaluate(const CheckersLogic& logic, Role side);

    // The Zobrist hash of the position with `side` to move.
    std::uint64_t hashOf(const CheckersLogic& logic, Role side) const;

    // The hash after playing `t` (a turn of `before`, whose hash is `hash`), worked out from
    // the squares the turn changes.
    std::uint64_t hashAfter(const CheckersLogic& before, std::uint64_t hash,
                            const TurnDelta& t) const;

    // Replaces the clock the time budget is measured on (tests step it by hand).
    void setClock(std::function<Clock::time_point()> now) { now_ = std::move(now); }

private:
    // A turn's identity, independent of the list it came from.
    struct TurnKey {
        std::uint8_t from = 0xFF;
        std::uint8_t to = 0xFF;
        std::uint64_t captured = 0;
        friend bool operator==(const TurnKey&, const TurnKey&) = default;
    };
    static TurnKey keyOf(const TurnDelta& t) { return {t.from(), t.to, t.captured}; }

    // Thrown (as a value) through the search when the budget runs out.
    struct Stop {};

    int search(Role side, int depth, int ply, int alpha, int beta, std::uint64_t hash, bool pv);
    // `lookAgain` is how many more times a threatened side may look at all its turns.
    int quiesce(Role side, int ply, int alpha, int beta, int lookAgain);
    // Orders `list` into `order` (indices) for the node at `ply`; `ttMove` is the stored
    // best turn's index + 1, or 0.
    void orderTurns(const TurnList& list, Role side, int ply, int ttMove,
                    std::vector<std::uint16_t>& order);
    void noteCutoff(const TurnDelta& t, Role side, int ply, int depth);
    void countNode();
    // True when the position at `ply` (hash `hash`) stood on the line before.
    bool repeats(int ply, std::uint64_t hash) const;
    // Records the position at `ply`, reached by a turn that could (`reversible`) or could
    // not be taken back by another (a capture or a man's move cannot).
    void enterLine(int ply, std::uint64_t hash, bool reversible);
    // Fills the line before the root from the game's own turns.
    void loadGameLine(const CheckersLogic& logic, Role side);
    TurnList& listAt(int ply);
    std::vector<std::uint16_t>& orderAt(int ply);

    AnalysisTable table_;
    // Piece keys by Role value and square bit, and the key of White to move.
    std::uint64_t pieceKeys_[5][64] = {};
    std::uint64_t whiteToMove_ = 0;

    CheckersLogic logic_{8, RuleSet{}};
    TurnGenerator generator_;
    // A list and an order for each ply.
    std::vector<TurnList> lists_;
    std::vector<std::vector<std::uint16_t>> orders_;
    TurnKey killers_[256][2];
    std::int32_t history_[3][64][64] = {};
    // The positions of the line: the game's before the root, then the search's, by ply
    // from lineStart_; and for each, where the run of reversible turns leading to it began.
    std::vector<std::uint64_t> line_;
    std::vector<int> reversibleFrom_;
    int lineStart_ = 0;

    std::function<Clock::time_point()> now_ = [] { return Clock::now(); };
    Clock::time_point deadline_{};
    bool timed_ = false;
    std::uint64_t nodeLimit_ = 0;
    std::uint64_t nodes_ = 0;
    // False while the first iteration runs: it always finishes.
    bool mayStop_ = false;
    std::vector<std::int64_t> sortKeys_;
};

}  // namespace Assets::Script
