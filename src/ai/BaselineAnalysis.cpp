/*
 * Picks the best turn for one side by deepening a negamax alpha-beta search one turn at a time,
 * and gives every root turn a score. analyse clones the position, runs search for each root turn
 * at each depth, and search hands over to quiesce at the horizon, where Evaluate scores what
 * remains. All of them play and take back turns on the single member logic_, so each PlayTurn must
 * be matched by its UndoTurn before the next sibling is tried. The hash is carried down beside the
 * board and selects the table entry that supplies stored scores and the turn to try first.
 */
#include "ai/BaselineAnalysis.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <numeric>

#include "rules/RoleGrid.h"

namespace Assets::Script {

namespace {

// Fixed facts the evaluation needs for one board size.
struct EvalTables {
    int n = 0;
    // Squares of each row, row 0 first.
    std::uint64_t row[RoleGrid::kMaxSize] = {};
    std::uint64_t centre = 0;
    std::uint64_t firstRow = 0;
    std::uint64_t lastRow = 0;
    // Points a man earns for each row advanced, in whole numbers: 5 on a 6x6 board, 3 on 8x8 and 2
    // on 10x10.
    int advancePerRow = 0;
};

// Builds the masks from the board geometry, visiting only the bits that geo.squares marks as
// squares of this board size.
EvalTables MakeTables(int n) {
    EvalTables t;
    t.n = n;
    const RoleGrid::Geometry& geo = RoleGrid::GeometryOf(n);
    // The centre drops n / 4 lines at each edge: size 8 gives lo 2 and hi 5, a 4x4 block, while
    // size 10 gives 2 and 7, a 6x6 block.
    const int lo = n / 4;
    const int hi = n - 1 - n / 4;
    for (int bit = 0; bit < 64; ++bit) {
        if ((geo.squares >> bit & 1) == 0) continue;
        // Coordinates of a square are never negative.
        const int x = static_cast<unsigned char>(geo.x[bit]);
        const int y = static_cast<unsigned char>(geo.y[bit]);
        t.row[y] |= std::uint64_t{1} << bit;
        if (x >= lo && x <= hi && y >= lo && y <= hi) t.centre |= std::uint64_t{1} << bit;
    }
    t.firstRow = geo.firstRow;
    t.lastRow = geo.lastRow;
    t.advancePerRow = 20 / (n - 2);
    return t;
}

// The three tables are built once, on the first call, and shared afterwards. Any size other than 6
// or 10 gets the table for 8.
const EvalTables& TablesOf(int n) {
    static const EvalTables six = MakeTables(6);
    static const EvalTables eight = MakeTables(8);
    static const EvalTables ten = MakeTables(10);
    return n == 6 ? six : n == 10 ? ten : eight;
}

// The number of set bits, worked out inline: the portable build has no instruction for it,
// and std::popcount becomes a library call there, on every evaluation.
int Count(std::uint64_t m) {
    // Sums neighbouring bits into 2-bit fields, then 4-bit, then bytes. The final multiplication
    // adds all eight bytes into the top one, which cannot overflow because the total is at most
    // 64.
    m -= (m >> 1) & 0x5555555555555555ULL;
    m = (m & 0x3333333333333333ULL) + ((m >> 2) & 0x3333333333333333ULL);
    m = (m + (m >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return static_cast<int>((m * 0x0101010101010101ULL) >> 56);
}

// The positional part of one side's score (material aside).
int PositionalScore(const EvalTables& t, std::uint64_t men, std::uint64_t kings, bool black) {
    int advance = 0;
    for (int y = 0; y < t.n; ++y) {
        // Black advances toward higher rows and White toward row 0. On an 8x8 board a black man on
        // row 3 counts 3 rows, worth 9 points, and a white man there counts 4, worth 12.
        const int rows = black ? y : t.n - 1 - y;
        advance += rows * Count(men & t.row[y]);
    }
    const std::uint64_t backRow = black ? t.firstRow : t.lastRow;
    return advance * t.advancePerRow + 4 * Count(men & backRow) + 3 * Count(men & t.centre) +
           6 * Count(kings & t.centre);
}

// A fixed stream of well-mixed 64-bit numbers, so hashes are the same from run to run.
std::uint64_t SplitMix(std::uint64_t& state) {
    // The odd increment takes the state through all 64-bit values before it repeats, and the
    // mixing below is reversible, so no two keys drawn by one constructor are equal.
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// Win and loss scores count turns from the root; the table keeps them counted from the
// position itself, so a stored value fits wherever the position turns up again.
int ToTable(int score, int ply) {
    // A win scored kWin - 7 at ply 5 is stored as kWin - 2, two turns from the position itself.
    // Read back at ply 3 it becomes kWin - 5. Ordinary scores pass through unchanged.
    if (score > BaselineAnalysis::kWinBound) return score + ply;
    if (score < -BaselineAnalysis::kWinBound) return score - ply;
    return score;
}
int FromTable(int score, int ply) {
    if (score > BaselineAnalysis::kWinBound) return score - ply;
    if (score < -BaselineAnalysis::kWinBound) return score + ply;
    return score;
}

// Must not exceed the first dimension of killers_, which is indexed by ply.
constexpr int kMaxPly = 256;

}  // namespace

BaselineAnalysis::BaselineAnalysis(int tableBits) {
    table_.resize(std::size_t{1} << tableBits);
    // The size is a power of two, so size - 1 is a mask of low bits and hash & tableMask_ is
    // always a valid index.
    tableMask_ = table_.size() - 1;
    std::uint64_t state = 0x5EED0F5EA5C0FFEEULL;
    for (auto& role : pieceKeys_)
        for (std::uint64_t& key : role) key = SplitMix(state);
    whiteToMove_ = SplitMix(state);
}

int BaselineAnalysis::Evaluate(const CheckersLogic& logic, Role side) {
    const RoleGrid& g = logic.Board;
    const EvalTables& t = TablesOf(g.size());
    const int kingValue = logic.flyingKing ? 300 : 250;
    const std::uint64_t blackMen = g.mask(Role::Black);
    // Despite their names, KING_RED holds Black's kings and KING_BLACK holds White's.
    const std::uint64_t blackKings = g.mask(Role::KING_RED);
    const std::uint64_t whiteMen = g.mask(Role::White);
    const std::uint64_t whiteKings = g.mask(Role::KING_BLACK);
    const int blackMaterial = 100 * Count(blackMen) + kingValue * Count(blackKings);
    const int whiteMaterial = 100 * Count(whiteMen) + kingValue * Count(whiteKings);
    int black = blackMaterial - whiteMaterial;
    black += PositionalScore(t, blackMen, blackKings, true) -
             PositionalScore(t, whiteMen, whiteKings, false);
    const int pieces = Count(g.occupied());
    // A lead of 100 adds 25 with 12 pieces on the board and 50 with 4. Division truncates toward
    // zero, so the bonus is symmetric between the sides, and the + 4 keeps the divisor above zero.
    black += (blackMaterial - whiteMaterial) * 4 / (pieces + 4);
    const int own = side == Role::Black ? black : -black;
    return own + 5;
}

std::uint64_t BaselineAnalysis::hashOf(const CheckersLogic& logic, Role side) const {
    // The result must equal what hashAfter reaches step by step, so both use the same keys, and
    // only White to move adds whiteToMove_.
    std::uint64_t h = side == Role::White ? whiteToMove_ : 0;
    for (int r = 1; r <= 4; ++r) {
        for (std::uint64_t m = logic.Board.mask(static_cast<Role>(r)); m != 0; m &= m - 1)
            h ^= pieceKeys_[r][std::countr_zero(m)];
    }
    return h;
}

// XOR removes a key just as it adds one, so only the changed squares are touched. The turn must
// not have been played yet, because the board in `before` tells captured men from captured kings.
std::uint64_t BaselineAnalysis::hashAfter(const CheckersLogic& before, std::uint64_t hash,
                                          const TurnDelta& t) const {
    const Role mover = t.moverRole();
    const Role side = SideOf(mover);
    const Role landed = t.crowned() ? KingOf(side) : mover;
    // A capture that ends on its starting square without crowning cancels out here, which is
    // right, as the piece has not moved.
    hash ^=
        pieceKeys_[static_cast<int>(mover)][t.from()] ^ pieceKeys_[static_cast<int>(landed)][t.to];
    if (t.captured != 0) {
        const Role enemy = Opponent(side);
        const std::uint64_t men = t.captured & before.Board.mask(enemy);
        for (std::uint64_t m = men; m != 0; m &= m - 1)
            hash ^= pieceKeys_[static_cast<int>(enemy)][std::countr_zero(m)];
        const int enemyKing = static_cast<int>(KingOf(enemy));
        // Captured pieces that are not men are kings, so removing the men's bits leaves exactly
        // those.
        for (std::uint64_t m = t.captured ^ men; m != 0; m &= m - 1)
            hash ^= pieceKeys_[enemyKing][std::countr_zero(m)];
    }
    return hash ^ whiteToMove_;
}

// Growing a deque at its end keeps references to existing elements valid, so the lists held by
// outer plies survive while deeper ones are added.
TurnList& BaselineAnalysis::listAt(int ply) {
    if (lists_.size() <= static_cast<std::size_t>(ply)) lists_.resize(ply + 1);
    return lists_[static_cast<std::size_t>(ply)];
}

std::vector<std::uint16_t>& BaselineAnalysis::orderAt(int ply) {
    if (orders_.size() <= static_cast<std::size_t>(ply)) orders_.resize(ply + 1);
    return orders_[static_cast<std::size_t>(ply)];
}

void BaselineAnalysis::countNode() {
    ++nodes_;
    // The first iteration is counted but cannot be stopped, so there is always a complete answer
    // to fall back on.
    if (!mayStop_) return;
    // The node limit is tested at every position and 0 means no limit. The clock is read only when
    // the count is a multiple of 1024.
    if (nodeLimit_ != 0 && nodes_ >= nodeLimit_) throw Stop{};
    if (timed_ && (nodes_ & 1023) == 0 && now_() >= deadline_) throw Stop{};
}

void BaselineAnalysis::orderTurns(const TurnList& list, Role side, int ply, int ttMove,
                                  std::vector<std::uint16_t>& order) {
    const std::size_t n = list.size();
    order.resize(n);
    std::iota(order.begin(), order.end(), std::uint16_t{0});
    if (n < 2) return;
    // Higher sorts first: the stored turn, captures (longest first, as listed), killers,
    // then quiet turns by history.
    std::vector<std::int64_t>& keys = sortKeys_;
    // One scratch buffer serves all plies, because the sort is finished before search goes any
    // deeper.
    keys.resize(n);
    const int s = static_cast<int>(side);
    for (std::size_t i = 0; i < n; ++i) {
        const TurnDelta& t = list.delta(i);
        std::int64_t k;
        // ttMove is counted from 1, so 0 matches no turn.
        if (static_cast<int>(i) + 1 == ttMove) {
            k = std::int64_t{1} << 62;
        } else if (t.captured != 0) {
            k = (std::int64_t{1} << 61) + std::int64_t{t.length} * 1024 -
                static_cast<std::int64_t>(i);
        } else if (ply < kMaxPly && keyOf(t) == killers_[ply][0]) {
            k = std::int64_t{1} << 60;
        } else if (ply < kMaxPly && keyOf(t) == killers_[ply][1]) {
            k = (std::int64_t{1} << 60) - 1;
        } else {
            // History stays near or below 2^28, well under the killer keys, so a quiet turn never
            // overtakes them. Equal keys keep the generator's order through the stable sort.
            k = history_[s][t.from()][t.to];
        }
        keys[i] = k;
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint16_t a, std::uint16_t b) { return keys[a] > keys[b]; });
}

void BaselineAnalysis::noteCutoff(const TurnDelta& t, Role side, int ply, int depth) {
    // Captures already sort ahead of the killers and do not need remembering.
    if (t.captured != 0) return;
    // Skipping a turn that is already first keeps the two slots from holding the same turn.
    if (ply < kMaxPly && !(keyOf(t) == killers_[ply][0])) {
        killers_[ply][1] = killers_[ply][0];
        killers_[ply][0] = keyOf(t);
    }
    std::int32_t& h = history_[static_cast<int>(side)][t.from()][t.to];
    h += depth * depth;
    // Halving everything for both sides keeps the relative order and leaves the counters far from
    // 32-bit overflow.
    if (h > (1 << 28)) {
        for (auto& bySide : history_)
            for (auto& byFrom : bySide)
                for (std::int32_t& v : byFrom) v /= 2;
    }
}

int BaselineAnalysis::quiesce(Role side, int ply, int alpha, int beta) {
    countNode();
    TurnList& captures = listAt(ply);
    generator_.generateCaptures(logic_, side, captures);
    if (captures.empty()) {
        // Having no turn is a loss. Adding ply makes a later loss score higher, so the losing side
        // holds out and the winner takes the quicker win.
        if (!TurnGenerator::hasAnyTurn(logic_, side)) return -(kWin - ply);
        return Evaluate(logic_, side);
    }
    // When capturing is mandatory there is no standing score, so the result comes from the
    // captures alone, even if each of them is bad.
    int best = -kInfinity;
    if (!logic_.captureMandatory) {
        // Captures are optional: the side may also make a quiet move, scored as it stands.
        best = Evaluate(logic_, side);
        if (best >= beta) return best;
        alpha = std::max(alpha, best);
    }
    const Role opponent = Opponent(side);
    TurnUndo undo;
    for (std::size_t i = 0; i < captures.size(); ++i) {
        PlayTurn(logic_, captures.delta(i), undo);
        const int v = -quiesce(opponent, ply + 1, -beta, -alpha);
        UndoTurn(logic_, undo);
        if (v > best) {
            best = v;
            if (v > alpha) alpha = v;
            if (alpha >= beta) break;
        }
    }
    return best;
}

int BaselineAnalysis::search(Role side, int depth, int ply, int alpha, int beta,
                             std::uint64_t hash) {
    // Delegates before countNode, since quiesce counts the position itself.
    if (depth <= 0) return quiesce(side, ply, alpha, beta);
    countNode();

    // Children may overwrite this same slot during the loop, so what is needed from it is copied
    // or used before any turn is played.
    Entry& entry = table_[hash & tableMask_];
    int ttMove = 0;
    if (entry.bound != 0 && entry.key == hash) {
        ttMove = entry.move;
        if (entry.depth == depth) {
            const int stored = FromTable(entry.score, ply);
            if (entry.bound == kExact) return stored;
            if (entry.bound == kLower && stored >= beta) return stored;
            if (entry.bound == kUpper && stored <= alpha) return stored;
        }
    }

    TurnList& list = listAt(ply);
    generator_.generate(logic_, side, list);
    if (list.empty()) return -(kWin - ply);
    if (ttMove > static_cast<int>(list.size())) ttMove = 0;
    std::vector<std::uint16_t>& order = orderAt(ply);
    orderTurns(list, side, ply, ttMove, order);

    // Alpha rises during the loop, and the original value is needed at the end to tell an upper
    // bound from an exact score.
    const int alphaAtStart = alpha;
    const Role opponent = Opponent(side);
    int best = -kInfinity;
    std::uint16_t bestIndex = order.front();
    TurnUndo undo;
    for (const std::uint16_t i : order) {
        const TurnDelta& t = list.delta(i);
        // Worked out before PlayTurn, while the captured pieces are still on the board.
        const std::uint64_t childHash = hashAfter(logic_, hash, t);
        PlayTurn(logic_, t, undo);
        const int v = -search(opponent, depth - 1, ply + 1, -beta, -alpha, childHash);
        UndoTurn(logic_, undo);
        if (v > best) {
            best = v;
            bestIndex = i;
            if (v > alpha) alpha = v;
            if (alpha >= beta) {
                noteCutoff(t, side, ply, depth);
                break;
            }
        }
    }

    // Reached only when the node is finished: a Stop passes by without storing a partial score.
    // The new result always replaces the old entry.
    entry.key = hash;
    entry.score = ToTable(best, ply);
    entry.depth = static_cast<std::uint8_t>(depth);
    // With a window of 10 to 50, a best of 5 is an upper bound, 30 is exact and 60 is a lower
    // bound.
    entry.bound = best <= alphaAtStart ? kUpper : best >= beta ? kLower : kExact;
    entry.move = static_cast<std::uint16_t>(bestIndex + 1);
    return best;
}

AnalysisResult BaselineAnalysis::analyse(const CheckersLogic& logic, Role side,
                                         const AnalysisLimits& limits) {
    AnalysisResult result;
    // A stopped search leaves its turns unplayed back on logic_, so each analysis starts from a
    // fresh copy.
    logic_ = logic.Clone();
    nodes_ = 0;
    mayStop_ = false;
    timed_ = limits.timeMs > 0;
    nodeLimit_ = limits.maxNodes;
    deadline_ = now_() + std::chrono::milliseconds(limits.timeMs);
    // Killers and history start empty for each analysis, while the transposition table is kept.
    for (auto& ply : killers_) ply[0] = ply[1] = TurnKey{};
    for (auto& bySide : history_)
        for (auto& byFrom : bySide)
            for (std::int32_t& v : byFrom) v = 0;

    TurnList root;
    generator_.generate(logic_, side, root);
    if (root.empty()) return result;
    const Role opponent = Opponent(side);
    TurnUndo undo;
    if (root.size() == 1) {
        // Nothing to choose: the turn at once, scored as it leaves the position.
        PlayTurn(logic_, root.delta(0), undo);
        // An opponent without a turn gives kWin - 1, the same score the search gives for a win at
        // ply 1.
        const int score =
            TurnGenerator::hasAnyTurn(logic_, opponent) ? -Evaluate(logic_, opponent) : kWin - 1;
        UndoTurn(logic_, undo);
        result.turns.push_back({root.toTurn(0, logic_.Board), score, true});
        return result;
    }

    const std::uint64_t rootHash = hashOf(logic_, side);
    const std::size_t n = root.size();
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::vector<int> scores(n, 0);
    std::vector<bool> exact(n, true);
    // The upper limit fits the 8-bit depth of a table entry and stays below the 256 plies of
    // killers_.
    const int deepest = std::clamp(limits.maxDepth, 1, 250);

    for (int depth = 1; depth <= deepest; ++depth) {
        if (depth > 1 && timed_ && now_() >= deadline_) break;
        mayStop_ = depth > 1;
        // Scores are gathered in fresh arrays and copied over only after the iteration completes,
        // so a stopped one leaves the previous answer whole.
        std::vector<int> now(n, 0);
        std::vector<bool> nowExact(n, true);
        std::size_t best = order.front();
        try {
            int alpha = -kInfinity;
            bool first = true;
            for (const std::size_t i : order) {
                const std::uint64_t h = hashAfter(logic_, rootHash, root.delta(i));
                PlayTurn(logic_, root.delta(i), undo);
                // Later turns only have to be compared with the best. If that is 40, the child's
                // bound is -40, and a reply worth -25 to the opponent cuts the search. The turn
                // then scores 25, which means at most 25 and is marked as not exact.
                const int upper = limits.scoreEveryTurn || first ? kInfinity : -alpha;
                const int v = -search(opponent, depth - 1, 1, -kInfinity, upper, h);
                UndoTurn(logic_, undo);
                now[i] = v;
                nowExact[i] = limits.scoreEveryTurn || first || v > alpha;
                if (first || v > alpha) {
                    alpha = v;
                    best = i;
                }
                first = false;
            }
        } catch (const Stop&) {
            result.stopped = true;
            break;
        }
        scores = now;
        exact = nowExact;
        // Best first, then by score; equal scores keep the previous iteration's order.
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            // A turn that was cut off can return a bound equal to the best score, so the best is
            // recognised by index and not by score.
            if (a == best || b == best) return a == best && b != best;
            return scores[a] > scores[b];
        });
        result.depth = depth;
        ++result.iterations;
        // A proven win or loss does not change with more depth.
        if (std::abs(scores[best]) > kWinBound) break;
    }
    mayStop_ = false;
    result.nodes = nodes_;
    // Uses the caller's board, since logic_ may still be in the middle of a line after a stop.
    for (const std::size_t i : order)
        result.turns.push_back({root.toTurn(i, logic.Board), scores[i], exact[i]});
    return result;
}

}  // namespace Assets::Script
