#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "ai/AnalysisEngine.h"
#include "rules/CheckersLogic.h"
#include "rules/Role.h"
#include "rules/TurnGenerator.h"
#include "rules/TurnList.h"

namespace Assets::Script {

// The analysis engine as it played before its search and evaluation grew, frozen: the
// yardstick that `checkers-cli match --baseline` and the benchmark measure the engine
// against. Nothing in the game uses it; leave it as it is, so that figures taken at
// different times compare.
//
// What follows is its own description, unchanged.
//
// A stronger search than the computer levels, for analysis and advice; the levels never
// use it. Iterative deepening over whole turns, each iteration a negamax alpha-beta:
//
// - a transposition table of fixed size, keyed by a Zobrist hash of the pieces and the side
//   to move. A stored value cuts the search only at the same remaining depth, so a search
//   to depth d returns exactly the fixed-depth value of depth d, and a stored best turn is
//   tried first at any depth;
// - move ordering: the stored best turn, then captures (the generator lists them first),
//   then the two killer turns of the ply, then the rest by their history score;
// - quiescence at the horizon: while the side to move can capture, the captures are played
//   out (when captures are optional, standing still is an option too);
// - a time and node budget, checked every 1024 positions: a cut iteration is thrown away
//   and the previous one's answer stands. The first iteration always finishes.
//
// It works on its own copy of the position, playing and taking back turns with the rules
// engine's compact turns. Repetition is not considered: the search sees no draws.
class BaselineAnalysis {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr int kWin = AnalysisEngine::kWin;
    static constexpr int kWinBound = AnalysisEngine::kWinBound;
    static constexpr int kInfinity = AnalysisEngine::kInfinity;

    // A transposition table of 2^tableBits entries (16 bytes each).
    explicit BaselineAnalysis(int tableBits = 20);

    // Analyses `logic` with `side` to move; `logic` itself is never changed.
    AnalysisResult analyse(const CheckersLogic& logic, Role side, const AnalysisLimits& limits);

    // The static score of the position for `side` (the side to move), in hundredths of a
    // man. Material: a man 100, a king 250 (300 when kings fly). Positional terms:
    // - men's advance toward the crowning row, 20/(n - 2) per row;
    // - men still on their own back row (guarding it against crowning), 4 each;
    // - pieces on the central squares, 3 each (men) and 6 each (kings);
    // - when ahead in material, a bonus that grows as pieces come off (trading down wins
    //   endings): lead * 4 / (pieces on the board + 4);
    // - 5 for having the move.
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
    struct Entry {
        std::uint64_t key = 0;
        std::int32_t score = 0;
        std::uint8_t depth = 0;
        std::uint8_t bound = 0;  // kExact, kLower or kUpper; 0 for an empty entry
        std::uint16_t move = 0;  // index of the best turn in the generator's list, + 1
    };
    static constexpr std::uint8_t kExact = 1;
    static constexpr std::uint8_t kLower = 2;
    static constexpr std::uint8_t kUpper = 3;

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

    int search(Role side, int depth, int ply, int alpha, int beta, std::uint64_t hash);
    int quiesce(Role side, int ply, int alpha, int beta);
    // Orders `list` into `order` (indices) for the node at `ply`; `ttMove` is the stored
    // best turn's index + 1, or 0.
    void orderTurns(const TurnList& list, Role side, int ply, int ttMove,
                    std::vector<std::uint16_t>& order);
    void noteCutoff(const TurnDelta& t, Role side, int ply, int depth);
    void countNode();
    TurnList& listAt(int ply);
    std::vector<std::uint16_t>& orderAt(int ply);

    std::vector<Entry> table_;
    std::uint64_t tableMask_ = 0;
    // Piece keys by Role value and square bit, and the key of White to move.
    std::uint64_t pieceKeys_[5][64] = {};
    std::uint64_t whiteToMove_ = 0;

    CheckersLogic logic_{8, RuleSet{}};
    TurnGenerator generator_;
    std::deque<TurnList> lists_;
    std::deque<std::vector<std::uint16_t>> orders_;
    TurnKey killers_[256][2];
    std::int32_t history_[3][64][64] = {};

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
