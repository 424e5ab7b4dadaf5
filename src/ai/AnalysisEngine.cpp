#include "ai/AnalysisEngine.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <numeric>

#include "rules/RoleGrid.h"

namespace Assets::Script {

namespace {

constexpr int kMaxPly = 256;
// Half the width of the first window at the root, around the previous iteration's score.
constexpr int kAspiration = 35;

// The number of set bits, worked out inline: the portable build has no instruction for it,
// and std::popcount becomes a library call there, on every evaluation.
int Count(std::uint64_t m) {
    // Bits are summed in pairs, then fours, then bytes, and the multiplication gathers the eight
    // byte sums in the top byte. 0xFF becomes 0xAA, then 0x44, then 0x08, which is 8.
    m -= (m >> 1) & 0x5555555555555555ULL;
    m = (m & 0x3333333333333333ULL) + ((m >> 2) & 0x3333333333333333ULL);
    m = (m + (m >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return static_cast<int>((m * 0x0101010101010101ULL) >> 56);
}

// The squares `m` moved by bit offset `o` (a direction's distance, either sign).
std::uint64_t Shift(std::uint64_t m, int o) {
    return o >= 0 ? m << o : m >> -o;
}

std::uint64_t ReverseBits(std::uint64_t m) {
    m = ((m >> 1) & 0x5555555555555555ULL) | ((m & 0x5555555555555555ULL) << 1);
    m = ((m >> 2) & 0x3333333333333333ULL) | ((m & 0x3333333333333333ULL) << 2);
    m = ((m >> 4) & 0x0F0F0F0F0F0F0F0FULL) | ((m & 0x0F0F0F0F0F0F0F0FULL) << 4);
    return __builtin_bswap64(m);
}

// A man's worth, which every other weight is measured against, and having the move.
constexpr int kMan = 100;
constexpr int kToMove = 5;
// A king's plain worth, for telling who is ahead.
constexpr int KingMaterial(bool flying) {
    return flying ? 300 : 150;
}

// Fixed facts the evaluation needs for one board size, seen from the side whose men move
// up (toward higher y), as Black's do. The other side is scored on the board turned half
// round: square bit b and bit `last - b` are each other's image, so its men move up too.
struct EvalTables {
    int n = 0;
    int last = 0;
    int off[4] = {0, 0, 0, 0};
    std::uint64_t squares = 0;
    std::uint64_t row[RoleGrid::kMaxSize] = {};
    // Squares whose piece counts as backed from behind on that side: the left and right
    // edges, and the back row.
    std::uint64_t backedLeft = 0;
    std::uint64_t backedRight = 0;
    std::uint64_t leftWing = 0;
    std::uint64_t rightWing = 0;
    std::uint64_t doubleCorners = 0;
    // The squares ahead of a man from which the other side's men could stop it: every
    // square higher up that is no more columns aside than rows ahead, and one more.
    std::uint64_t cone[64] = {};
    std::int8_t x[64] = {};
    std::int8_t y[64] = {};
    std::uint64_t ray[64][4] = {};
};

EvalTables MakeTables(int n) {
    EvalTables t;
    t.n = n;
    const RoleGrid::Geometry& geo = RoleGrid::GeometryOf(n);
    t.last = 63 - std::countl_zero(geo.squares);
    for (int d = 0; d < 4; ++d) t.off[d] = geo.off[d];
    t.squares = geo.squares;
    for (int bit = 0; bit < 64; ++bit) {
        if ((geo.squares >> bit & 1) == 0) continue;
        const std::uint64_t b = std::uint64_t{1} << bit;
        // Coordinates of a square are never negative.
        const int x = static_cast<unsigned char>(geo.x[bit]);
        const int y = static_cast<unsigned char>(geo.y[bit]);
        t.x[bit] = static_cast<std::int8_t>(x);
        t.y[bit] = static_cast<std::int8_t>(y);
        for (int d = 0; d < 4; ++d) t.ray[bit][d] = geo.ray[bit][d];
        t.row[y] |= b;
        if (x == 0 || y == 0) t.backedLeft |= b;
        if (x == n - 1 || y == 0) t.backedRight |= b;
        if (2 * x < n - 2) t.leftWing |= b;
        if (2 * x > n) t.rightWing |= b;
        if ((x == n - 2 && y == 0) || (x == n - 1 && y == 1) || (x == 0 && y == n - 2) ||
            (x == 1 && y == n - 1))
            t.doubleCorners |= b;
    }
    for (int bit = 0; bit < 64; ++bit) {
        if ((geo.squares >> bit & 1) == 0) continue;
        for (int other = 0; other < 64; ++other) {
            if ((geo.squares >> other & 1) == 0) continue;
            const int dy = t.y[other] - t.y[bit];
            if (dy > 0 && std::abs(t.x[other] - t.x[bit]) <= dy + 1)
                t.cone[bit] |= std::uint64_t{1} << other;
        }
    }
    return t;
}

// Each table is built once, on the first call, and shared from then on. A size other than 6 or 10
// gets the tables for 8.
const EvalTables& TablesOf(int n) {
    static const EvalTables six = MakeTables(6);
    static const EvalTables eight = MakeTables(8);
    static const EvalTables ten = MakeTables(10);
    return n == 6 ? six : n == 10 ? ten : eight;
}

// The empty squares that pieces on `from` reach going straight along direction offset `o`
// over empty squares only (`empty`), in a few doubling steps: each step lets the reach run
// twice as far. A run never crosses an edge, as no bit between rows is ever empty.
std::uint64_t Slide(std::uint64_t from, std::uint64_t empty, int o) {
    std::uint64_t reach = from;
    std::uint64_t open = empty;
    reach |= open & Shift(reach, o);
    open &= Shift(open, o);
    reach |= open & Shift(reach, 2 * o);
    open &= Shift(open, 2 * o);
    reach |= open & Shift(reach, 4 * o);
    open &= Shift(open, 4 * o);
    reach |= open & Shift(reach, 8 * o);
    return reach & empty;
}

// What the evaluation weighs, for one side seen with its men moving up: the index of each
// term's weight in EvalWeights::w. Men's squares count by how far the game is: their
// weight runs from the opening value to the ending value as pieces come off.
enum Term : int {
    kManOpening = 0,         // + square bit: a man on that square, while the board is full
    kManEnding = 64,         // + square bit: the same, when few pieces are left
    kKingSquare = 128,       // + square bit: a king on that square
    kKingOpening = 192,      // a king (material), while the board is full
    kKingEnding,             // a king (material), when few pieces are left
    kKingReach,              // each square a king can move to
    kKingShutIn,             // a king with no square to move to
    kBacked,                 // a man with a piece (or the edge) behind it on both sides
    kStuck,                  // a man with no free square ahead
    kManMoves,               // each step a man can make
    kWings,                  // each man more on one wing than on the other
    kGuard,                  // a man on the own back row while the other side has no king
    kRunaway,                // + rows still to go: a man no piece of the other side can stop
    kTrade = kRunaway + 10,  // the lead in plain material, per man, per 100 / (pieces + 4)
    kTermCount
};

struct EvalWeights {
    int w[kTermCount] = {};
};

// The hand-set weights: advance by row (little while a man stays home, more as it nears
// the crowning row) and the centre for men, the centre (and the long diagonal when kings
// fly) for kings.
EvalWeights HandWeights(int n, bool flying) {
    EvalWeights e;
    const RoleGrid::Geometry& geo = RoleGrid::GeometryOf(n);
    static constexpr int kAdvance8[8] = {0, 2, 4, 7, 11, 16, 23, 0};
    static constexpr int kAdvance10[10] = {0, 1, 2, 4, 6, 9, 13, 18, 24, 0};
    static constexpr int kAdvance6[6] = {0, 3, 7, 13, 21, 0};
    const int* advance = n == 10 ? kAdvance10 : n == 6 ? kAdvance6 : kAdvance8;
    const int lo = n / 4;
    const int hi = n - 1 - n / 4;
    for (int bit = 0; bit < 64; ++bit) {
        if ((geo.squares >> bit & 1) == 0) continue;
        const int x = static_cast<unsigned char>(geo.x[bit]);
        const int y = static_cast<unsigned char>(geo.y[bit]);
        const bool centre = x >= lo && x <= hi && y >= lo && y <= hi;
        e.w[kManOpening + bit] = e.w[kManEnding + bit] = advance[y] + (centre ? 3 : 0);
        const int fromMiddle2 = std::abs(2 * x - (n - 1)) + std::abs(2 * y - (n - 1));
        const int kingCentre = std::max(0, 2 * n - 2 - fromMiddle2) / 2;
        e.w[kKingSquare + bit] = flying ? kingCentre / 2 + (x == y ? 10 : 0) : kingCentre;
    }
    const int king = KingMaterial(flying);
    e.w[kKingOpening] = e.w[kKingEnding] = king;
    e.w[kKingReach] = flying ? 2 : 4;
    e.w[kKingShutIn] = -15;
    e.w[kBacked] = 2;
    e.w[kStuck] = -2;
    e.w[kWings] = -3;
    e.w[kGuard] = n == 10 ? 3 : 6;
    const int runawayTop = (king - kMan) * 3 / 4;
    for (int togo = 1; togo <= n / 2; ++togo)
        e.w[kRunaway + togo] = std::max(10, runawayTop - 12 * (togo - 1));
    e.w[kTrade] = 6;
    return e;
}

// Weights fitted to the results of the engine's own games, for the rules most played on a
// board of side N: squares by row from the own back row up, and by x within a row.
template <int N>
struct TunedWeights {
    int manOpening[N - 1][N / 2];
    int manEnding[N - 1][N / 2];
    int king[N][N / 2];
    int kingOpening;
    int kingEnding;
    int kingReach;
    int kingShutIn;
    int backed;
    int stuck;
    int manMoves;
    int wings;
    int guard;
    int runaway[N / 2];
    int trade;
};

template <int N>
EvalWeights FromTuned(const TunedWeights<N>& tuned) {
    EvalWeights e;
    const RoleGrid::Geometry& geo = RoleGrid::GeometryOf(N);
    for (int bit = 0; bit < 64; ++bit) {
        if ((geo.squares >> bit & 1) == 0) continue;
        const int x = static_cast<unsigned char>(geo.x[bit]);
        const int y = static_cast<unsigned char>(geo.y[bit]);
        if (y < N - 1) {
            e.w[kManOpening + bit] = tuned.manOpening[y][x / 2];
            e.w[kManEnding + bit] = tuned.manEnding[y][x / 2];
        }
        e.w[kKingSquare + bit] = tuned.king[y][x / 2];
    }
    e.w[kKingOpening] = tuned.kingOpening;
    e.w[kKingEnding] = tuned.kingEnding;
    e.w[kKingReach] = tuned.kingReach;
    e.w[kKingShutIn] = tuned.kingShutIn;
    e.w[kBacked] = tuned.backed;
    e.w[kStuck] = tuned.stuck;
    e.w[kManMoves] = tuned.manMoves;
    e.w[kWings] = tuned.wings;
    e.w[kGuard] = tuned.guard;
    for (int togo = 1; togo <= N / 2; ++togo) e.w[kRunaway + togo] = tuned.runaway[togo - 1];
    e.w[kTrade] = tuned.trade;
    return e;
}

constexpr TunedWeights<8> kEnglish = {
    // men, board full
    {{-26, 61, 80, 63},
     {58, 78, 87, 53},
     {54, 23, 73, 46},
     {-30, 54, 31, 59},
     {14, 13, -24, 14},
     {0, -27, 52, 116},
     {-17, 76, 81, 89}},
    // men, few pieces left
    {{-13, 18, 6, 3},
     {-20, 3, -46, -20},
     {-11, -2, -31, -33},
     {35, -18, -13, -7},
     {24, 14, 24, 7},
     {19, 32, 5, -22},
     {6, 15, 13, -4}},
    // kings
    {{-27, -63, -12, 17},
     {-69, -25, 22, 20},
     {-65, -22, 21, 10},
     {-25, 12, 24, 8},
     {8, 11, 11, -13},
     {14, 11, -1, -47},
     {70, 15, 1, -11},
     {45, 12, 7, -20}},
    211,                // king, board full
    126,                // king, few pieces left
    2,                  // each square a king reaches
    20,                 // a king shut in
    1,                  // a backed man
    8,                  // a stuck man
    10,                 // each step a man can make
    -6,                 // wings out of balance, per man
    35,                 // the back row guarded, per man
    {12, -4, -20, 10},  // a runaway man, by rows to go
    10,                 // the material lead as pieces come off
};

constexpr TunedWeights<10> kInternational = {
    // men, board full
    {{-30, -2, 39, 44, 0},
     {95, 102, 112, 100, 86},
     {91, 107, 112, 105, 98},
     {99, 99, 116, 87, 103},
     {111, 110, 120, 97, 86},
     {73, 51, 64, 96, 121},
     {110, -4, -46, -20, 125},
     {148, 6, -7, 89, 96},
     {63, 159, 153, 144, 165}},
    // men, few pieces left
    {{-13, 11, -11, -31, 3},
     {15, 30, 27, 31, 40},
     {22, 26, 32, 35, 18},
     {-2, 34, 37, 34, 30},
     {10, 22, 34, 45, 17},
     {24, 58, 65, 46, 7},
     {6, 83, 87, 89, 26},
     {54, 114, 111, 115, 33},
     {60, 121, 105, 125, 124}},
    // kings
    {{49, 38, 61, 53, 20},
     {36, 41, 15, 28, 40},
     {38, 22, 18, 6, 23},
     {22, -1, -21, 1, 31},
     {40, -6, -19, -26, 10},
     {22, -17, -19, -25, 47},
     {50, -2, -17, -11, 30},
     {35, 0, -23, 13, 46},
     {43, 28, 7, 20, 41},
     {41, 28, 37, 39, 51}},
    420,                     // king, board full
    266,                     // king, few pieces left
    7,                       // each square a king reaches
    -7,                      // a king shut in
    2,                       // a backed man
    7,                       // a stuck man
    6,                       // each step a man can make
    -6,                      // wings out of balance, per man
    68,                      // the back row guarded, per man
    {139, 76, 50, 33, 102},  // a runaway man, by rows to go
    -6,                      // the material lead as pieces come off
};

const EvalWeights& WeightsOf(int n, bool flying) {
    static const EvalWeights weights[3][2] = {
        {HandWeights(6, false), HandWeights(6, true)},
        {FromTuned(kEnglish), HandWeights(8, true)},
        {HandWeights(10, false), FromTuned(kInternational)},
    };
    return weights[n == 6 ? 0 : n == 10 ? 2 : 1][flying ? 1 : 0];
}

// Hands the terms of one side (men moving up) to `sink`: sink.add(term, count) for the
// plain ones, sink.bySquare(openingTerm, endingTerm, count) for the men's squares.
template <class Sink>
void SideTerms(const EvalTables& t, std::uint64_t men, std::uint64_t kings, std::uint64_t enemyMen,
               std::uint64_t enemyKings, bool flying, Sink& sink) {
    const std::uint64_t own = men | kings;
    const std::uint64_t occupied = own | enemyMen | enemyKings;
    const std::uint64_t empty = t.squares & ~occupied;
    for (std::uint64_t m = men; m != 0; m &= m - 1) {
        const int bit = std::countr_zero(m);
        sink.bySquare(kManOpening + bit, kManEnding + bit);
        // No king of the other side can come back for it, and no man of the other side
        // stands where it could block or take it: the man crowns.
        if (enemyKings == 0 && 2 * t.y[bit] >= t.n - 1 && (t.cone[bit] & enemyMen) == 0)
            sink.add(kRunaway + t.n - 1 - t.y[bit], 1);
    }
    if (enemyKings == 0) sink.add(kGuard, Count(men & t.row[0]));
    const std::uint64_t backedLeft = Shift(own, -t.off[3]) | t.backedLeft;
    const std::uint64_t backedRight = Shift(own, -t.off[2]) | t.backedRight;
    sink.add(kBacked, Count(men & backedLeft & backedRight));
    const std::uint64_t aheadLeft = Shift(empty, -t.off[1]);
    const std::uint64_t aheadRight = Shift(empty, -t.off[0]);
    sink.add(kStuck, Count(men & ~(aheadLeft | aheadRight)));
    sink.add(kManMoves, Count(men & aheadLeft) + Count(men & aheadRight));
    sink.add(kWings, std::abs(Count(men & t.leftWing) - Count(men & t.rightWing)));
    if (kings == 0) return;
    int reach = 0;
    std::uint64_t stepped = 0;
    for (const int o : t.off) {
        const std::uint64_t step = Shift(kings, o) & empty;
        stepped |= Shift(step, -o);
        reach += Count(flying ? Slide(kings, empty, o) : step);
    }
    sink.add(kKingReach, reach);
    sink.add(kKingShutIn, Count(kings & ~stepped));
    for (std::uint64_t k = kings; k != 0; k &= k - 1)
        sink.add(kKingSquare + std::countr_zero(k), 1);
    sink.bySquare(kKingOpening, kKingEnding, Count(kings));
}

// Sums the weighted terms for the evaluation: plain terms at once, men's squares and
// kings by opening and ending, blended by how many pieces are left.
struct WeightedSum {
    const int* w;
    int sign = 1;
    int plain = 0;
    int opening = 0;
    int ending = 0;
    void add(int term, int count) { plain += sign * w[term] * count; }
    void bySquare(int openingTerm, int endingTerm, int count = 1) {
        opening += sign * w[openingTerm] * count;
        ending += sign * w[endingTerm] * count;
    }
};

int Distance(const EvalTables& t, int a, int b) {
    return std::max(std::abs(t.x[a] - t.x[b]), std::abs(t.y[a] - t.y[b]));
}

// Endings of few pieces, on Black's score `black` (material and position) with Black's lead
// in material `lead`: leads that do not win shrink, and the side ahead against lone kings is
// shown the way.
int Ending(const EvalTables& t, int black, int lead, std::uint64_t bm, std::uint64_t bk,
           std::uint64_t wm, std::uint64_t wk, bool flying) {
    if (lead == 0) return black;
    const bool blackAhead = lead > 0;
    const std::uint64_t strongKings = blackAhead ? bk : wk;
    const std::uint64_t weakKings = blackAhead ? wk : bk;
    const std::uint64_t strongMen = blackAhead ? bm : wm;
    const std::uint64_t weakMen = blackAhead ? wm : bm;
    if (weakKings == 0) return black;
    const int strongPieces = Count(strongMen | strongKings);
    const int weakPieces = Count(weakMen | weakKings);
    if (flying) {
        // A king holds three pieces, and kings against kings need three more to win.
        if (strongPieces <= 3) return black / 8;
        if (strongMen == 0 && weakMen == 0 && strongPieces < weakPieces + 3) return black / 8;
        return black;
    }
    if (strongMen == 0 && weakMen == 0) {
        if (strongPieces <= weakPieces) return black / 8;
        // Kings against fewer kings win: the fewer pieces, the sooner. The winning side
        // closes in and gets the other kings out of the double corners; that alone places
        // the kings, as the squares' worth among men would hold them back.
        int near = 0;
        for (std::uint64_t s = strongKings; s != 0; s &= s - 1)
            for (std::uint64_t w = weakKings; w != 0; w &= w - 1)
                near += t.n - Distance(t, std::countr_zero(s), std::countr_zero(w));
        const int pieces = strongPieces + weakPieces;
        const int won = std::abs(lead) + std::abs(lead) * 24 / (pieces + 2) + 4 * near -
                        40 * Count(weakKings & t.doubleCorners);
        return blackAhead ? won : -won;
    }
    return black;
}

// A fixed stream of well-mixed 64-bit numbers, so hashes are the same from run to run.
std::uint64_t SplitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// Win and loss scores count turns from the root; the table keeps them counted from the
// position itself, so a stored value fits wherever the position turns up again.
int ToTable(int score, int ply) {
    // A win 5 turns from the root, met at ply 3, is 999,995 there and is stored as 999,998, two
    // turns from the position. Read back at ply 7 it becomes 999,991.
    if (score > AnalysisEngine::kWinBound) return score + ply;
    if (score < -AnalysisEngine::kWinBound) return score - ply;
    return score;
}
int FromTable(int score, int ply) {
    if (score > AnalysisEngine::kWinBound) return score - ply;
    if (score < -AnalysisEngine::kWinBound) return score + ply;
    return score;
}

// Whether `side` has a capture: a quick look for the threat at the horizon (the generator
// has the last word on which captures are legal).
bool HasCapture(const CheckersLogic& logic, Role side) {
    const RoleGrid& g = logic.Board;
    const EvalTables& t = TablesOf(g.size());
    const std::uint64_t men = g.mask(side);
    const std::uint64_t kings = g.mask(KingOf(side));
    const std::uint64_t enemy = g.sideMask(Opponent(side));
    const std::uint64_t empty = g.empty();
    const bool black = side == Role::Black;
    for (int d = 0; d < 4; ++d) {
        const bool forward = black == (d < 2);
        std::uint64_t takers = kings;
        if (logic.flyingKing) takers = 0;
        if (forward || logic.captureBackward) takers |= men;
        if ((takers & Shift(enemy, -t.off[d]) & Shift(empty, -2 * t.off[d])) != 0) return true;
    }
    if (!logic.flyingKing) return false;
    const std::uint64_t occupied = g.occupied();
    for (std::uint64_t k = kings; k != 0; k &= k - 1) {
        const int bit = std::countr_zero(k);
        for (int d = 0; d < 4; ++d) {
            const std::uint64_t ray = t.ray[bit][d];
            const std::uint64_t blockers = ray & occupied;
            if (blockers == 0) continue;
            const int first =
                t.off[d] > 0 ? std::countr_zero(blockers) : 63 - std::countl_zero(blockers);
            if ((enemy >> first & 1) == 0) continue;
            const int beyond = first + t.off[d];
            if (beyond >= 0 && beyond < 64 && (ray & empty) >> beyond & 1) return true;
        }
    }
    return false;
}

}  // namespace

AnalysisTable::AnalysisTable(int bits) {
    entries_.resize(std::size_t{1} << std::max(bits, 1));
    mask_ = (entries_.size() - 1) & ~std::uint64_t{1};
}

const AnalysisTable::Entry* AnalysisTable::find(std::uint64_t key) const {
    const Entry* pair = &entries_[key & mask_];
    for (int i = 0; i < 2; ++i)
        if (pair[i].bound != 0 && pair[i].key == key) return &pair[i];
    return nullptr;
}

void AnalysisTable::store(std::uint64_t key, int score, int depth, std::uint8_t bound, int move) {
    Entry* pair = &entries_[key & mask_];
    // The entry of the same position, else the one that matters less: from an earlier
    // analysis, or searched less deep.
    Entry* slot = nullptr;
    for (int i = 0; i < 2 && slot == nullptr; ++i)
        if (pair[i].key == key) slot = &pair[i];
    if (slot == nullptr) {
        const auto worth = [this](const Entry& e) {
            return e.bound == 0 ? -1000 : e.depth - (e.age == (age_ & 63) ? 0 : 256);
        };
        slot = worth(pair[0]) <= worth(pair[1]) ? &pair[0] : &pair[1];
    } else if (move == 0) {
        move = slot->move;
    }
    slot->key = key;
    slot->score = score;
    slot->depth = static_cast<std::uint8_t>(std::clamp(depth, 0, 255));
    slot->bound = bound & 3;
    slot->age = age_ & 63;
    slot->move = static_cast<std::uint16_t>(move);
}

void AnalysisTable::clear() {
    std::fill(entries_.begin(), entries_.end(), Entry{});
}

bool AnalysisTable::Settles(const Entry& e, int depth, int score, int alpha, int beta) {
    if (e.depth < depth) return false;
    if (e.bound == kExact) return true;
    if (e.bound == kLower) return score >= beta;
    if (e.bound == kUpper) return score <= alpha;
    return false;
}

AnalysisEngine::AnalysisEngine(int tableBits)
    : table_(tableBits), lists_(kMaxPly + 1), orders_(kMaxPly + 1) {
    std::uint64_t state = 0x5EED0F5EA5C0FFEEULL;
    for (auto& role : pieceKeys_)
        for (std::uint64_t& key : role) key = SplitMix(state);
    whiteToMove_ = SplitMix(state);
}

int AnalysisEngine::Evaluate(const CheckersLogic& logic, Role side) {
    const RoleGrid& g = logic.Board;
    const EvalTables& t = TablesOf(g.size());
    const bool flying = logic.flyingKing;
    const EvalWeights& weights = WeightsOf(g.size(), flying);
    const std::uint64_t blackMen = g.mask(Role::Black);
    const std::uint64_t blackKings = g.mask(Role::KING_RED);
    const std::uint64_t whiteMen = g.mask(Role::White);
    const std::uint64_t whiteKings = g.mask(Role::KING_BLACK);
    const int shift = 63 - t.last;
    const auto turned = [shift](std::uint64_t m) { return ReverseBits(m) >> shift; };
    WeightedSum sum{weights.w};
    SideTerms(t, blackMen, blackKings, whiteMen, whiteKings, flying, sum);
    sum.sign = -1;
    SideTerms(t, turned(whiteMen), turned(whiteKings), turned(blackMen), turned(blackKings), flying,
              sum);
    const int pieces = Count(g.occupied());
    const int full = 2 * logic.AllPiecesEachSide();
    const int phase = std::min(256, pieces * 256 / full);
    const int menAhead = Count(blackMen) - Count(whiteMen);
    const int kingsAhead = Count(blackKings) - Count(whiteKings);
    int black =
        kMan * menAhead + sum.plain + (sum.opening * phase + sum.ending * (256 - phase)) / 256;
    // Who is ahead, by plain material: a fitted weight may shift between the terms that
    // count kings, but a king is always worth more than a man.
    const int lead = kMan * menAhead + KingMaterial(flying) * kingsAhead;
    // A lead changes its worth as pieces come off: trading down wins where kings step, while
    // flying kings hold many endings a few men down.
    black += weights.w[kTrade] * lead / (pieces + 4);
    black = Ending(t, black, lead, blackMen, blackKings, whiteMen, whiteKings, flying);
    const int own = side == Role::Black ? black : -black;
    return own + kToMove;
}

std::uint64_t AnalysisEngine::hashOf(const CheckersLogic& logic, Role side) const {
    std::uint64_t h = side == Role::White ? whiteToMove_ : 0;
    for (int r = 1; r <= 4; ++r) {
        // m &= m - 1 clears the lowest set bit, so the loop runs once per piece.
        for (std::uint64_t m = logic.Board.mask(static_cast<Role>(r)); m != 0; m &= m - 1)
            h ^= pieceKeys_[r][std::countr_zero(m)];
    }
    return h;
}

// XOR takes a key out the same way it puts it in, so the result must match hashOf on the position
// after the turn. Call it before PlayTurn: it reads the board to tell captured men from captured
// kings.
std::uint64_t AnalysisEngine::hashAfter(const CheckersLogic& before, std::uint64_t hash,
                                        const TurnDelta& t) const {
    const Role mover = t.moverRole();
    const Role side = SideOf(mover);
    const Role landed = t.crowned() ? KingOf(side) : mover;
    // When a piece lands where it started without being crowned, the two keys are the same and
    // cancel, as they should.
    hash ^=
        pieceKeys_[static_cast<int>(mover)][t.from()] ^ pieceKeys_[static_cast<int>(landed)][t.to];
    if (t.captured != 0) {
        const Role enemy = Opponent(side);
        const std::uint64_t men = t.captured & before.Board.mask(enemy);
        for (std::uint64_t m = men; m != 0; m &= m - 1)
            hash ^= pieceKeys_[static_cast<int>(enemy)][std::countr_zero(m)];
        const int enemyKing = static_cast<int>(KingOf(enemy));
        for (std::uint64_t m = t.captured ^ men; m != 0; m &= m - 1)
            hash ^= pieceKeys_[enemyKing][std::countr_zero(m)];
    }
    return hash ^ whiteToMove_;
}

TurnList& AnalysisEngine::listAt(int ply) {
    return lists_[static_cast<std::size_t>(ply)];
}

std::vector<std::uint16_t>& AnalysisEngine::orderAt(int ply) {
    return orders_[static_cast<std::size_t>(ply)];
}

// Counts in every iteration but throws only once mayStop_ is set. The node limit is tested at each
// position, the clock only when the low ten bits of the count are zero, to save clock reads.
void AnalysisEngine::countNode() {
    ++nodes_;
    if (!mayStop_) return;
    if (nodeLimit_ != 0 && nodes_ >= nodeLimit_) throw Stop{};
    if (timed_ && (nodes_ & 1023) == 0 && now_() >= deadline_) throw Stop{};
}

void AnalysisEngine::enterLine(int ply, std::uint64_t hash, bool reversible) {
    const std::size_t at = static_cast<std::size_t>(lineStart_) + static_cast<std::size_t>(ply);
    if (line_.size() <= at) {
        line_.resize(at + 1);
        reversibleFrom_.resize(at + 1);
    }
    line_[at] = hash;
    reversibleFrom_[at] = reversible && at > 0 ? reversibleFrom_[at - 1] : static_cast<int>(at);
}

bool AnalysisEngine::repeats(int ply, std::uint64_t hash) const {
    const int at = lineStart_ + ply;
    for (int i = at - 4; i >= reversibleFrom_[static_cast<std::size_t>(at)]; i -= 2)
        if (line_[static_cast<std::size_t>(i)] == hash) return true;
    return false;
}

void AnalysisEngine::loadGameLine(const CheckersLogic& logic, Role side) {
    // Back through the game's turns while they are kings' quiet moves: those positions can
    // come again.
    std::vector<std::uint64_t> before;
    CheckersLogic past = logic.Clone();
    const std::size_t kept = std::min<std::size_t>(logic.histories.size(), 200);
    past.histories.assign(logic.histories.end() - static_cast<std::ptrdiff_t>(kept),
                          logic.histories.end());
    Role mover = Opponent(side);
    while (!past.histories.empty()) {
        const HistoryMove& h = past.histories.back();
        if (h.Side != mover || !h.killedPieces.empty() || h.turnedKingAfterMove) break;
        const Role piece = past.Board(h.to.x, h.to.y);
        if (piece != KingOf(mover)) break;
        past.Undo(1);
        before.push_back(hashOf(past, mover));
        mover = Opponent(mover);
    }
    line_.assign(before.rbegin(), before.rend());
    reversibleFrom_.assign(line_.size(), 0);
    lineStart_ = static_cast<int>(line_.size());
}

void AnalysisEngine::orderTurns(const TurnList& list, Role side, int ply, int ttMove,
                                std::vector<std::uint16_t>& order) {
    const std::size_t n = list.size();
    order.resize(n);
    std::iota(order.begin(), order.end(), std::uint16_t{0});
    if (n < 2) return;
    // Higher sorts first: the stored turn, captures (longest first, as listed), killers,
    // then quiet turns by history.
    std::vector<std::int64_t>& keys = sortKeys_;
    keys.resize(n);
    const int s = static_cast<int>(side);
    for (std::size_t i = 0; i < n; ++i) {
        const TurnDelta& t = list.delta(i);
        std::int64_t k;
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
            k = history_[s][t.from()][t.to];
        }
        keys[i] = k;
    }
    // Lists are short: an insertion sort, which keeps equal keys in list order.
    for (std::size_t i = 1; i < n; ++i) {
        const std::uint16_t moving = order[i];
        const std::int64_t key = keys[moving];
        std::size_t j = i;
        for (; j > 0 && keys[order[j - 1]] < key; --j) order[j] = order[j - 1];
        order[j] = moving;
    }
}

void AnalysisEngine::noteCutoff(const TurnDelta& t, Role side, int ply, int depth) {
    // Captures already have their own tier in orderTurns, so only quiet turns feed killers and
    // history.
    if (t.captured != 0) return;
    // A turn already in the first slot is left alone; shifting it would fill both slots with the
    // same turn.
    if (ply < kMaxPly && !(keyOf(t) == killers_[ply][0])) {
        killers_[ply][1] = killers_[ply][0];
        killers_[ply][0] = keyOf(t);
    }
    std::int32_t& h = history_[static_cast<int>(side)][t.from()][t.to];
    // Cutoffs near the root weigh more, as they save larger subtrees: depth 6 adds 36, depth 1
    // adds 1.
    h += depth * depth;
    // Halving the whole table keeps the scores in proportion and leaves a 32-bit counter far from
    // overflow.
    if (h > (1 << 28)) {
        for (auto& bySide : history_)
            for (auto& byFrom : bySide)
                for (std::int32_t& v : byFrom) v /= 2;
    }
}

int AnalysisEngine::quiesce(Role side, int ply, int alpha, int beta, int lookAgain) {
    if (ply >= kMaxPly) return Evaluate(logic_, side);
    countNode();
    TurnList& list = listAt(ply);
    list.clear();
    if (HasCapture(logic_, side)) generator_.generateCaptures(logic_, side, list);
    const Role opponent = Opponent(side);
    int best = -kInfinity;
    if (list.empty()) {
        if (!TurnGenerator::hasAnyTurn(logic_, side)) return -(kWin - ply);
        const int standing = Evaluate(logic_, side);
        // Facing a capture, the position is not quiet: look at every turn once more.
        if (lookAgain <= 0 || !HasCapture(logic_, opponent)) return standing;
        generator_.generate(logic_, side, list);
        if (!logic_.captureMandatory) {
            best = standing;
            if (best >= beta) return best;
            alpha = std::max(alpha, best);
        }
        --lookAgain;
    } else if (!logic_.captureMandatory) {
        // Captures are optional: the side may also make a quiet move, scored as it stands.
        best = Evaluate(logic_, side);
        if (best >= beta) return best;
        alpha = std::max(alpha, best);
    }
    TurnUndo undo;
    for (std::size_t i = 0; i < list.size(); ++i) {
        PlayTurn(logic_, list.delta(i), undo);
        const int v = -quiesce(opponent, ply + 1, -beta, -alpha, lookAgain);
        UndoTurn(logic_, undo);
        if (v > best) {
            best = v;
            if (v > alpha) alpha = v;
            if (alpha >= beta) break;
        }
    }
    return best;
}

int AnalysisEngine::search(Role side, int depth, int ply, int alpha, int beta, std::uint64_t hash,
                           bool pv) {
    if (ply >= kMaxPly - 2) return Evaluate(logic_, side);
    if (repeats(ply, hash)) return 0;
    if (depth <= 0) return quiesce(side, ply, alpha, beta, 1);
    countNode();

    int ttMove = 0;
    if (const AnalysisTable::Entry* entry = table_.find(hash)) {
        ttMove = entry->move;
        const int stored = FromTable(entry->score, ply);
        if (!pv && AnalysisTable::Settles(*entry, depth, stored, alpha, beta)) return stored;
    }

    TurnList& list = listAt(ply);
    generator_.generateUnordered(logic_, side, list);
    if (list.empty()) return -(kWin - ply);
    if (ttMove > static_cast<int>(list.size())) ttMove = 0;
    // A forced turn costs nothing to look past.
    if (list.size() == 1) ++depth;
    std::vector<std::uint16_t>& order = orderAt(ply);
    orderTurns(list, side, ply, ttMove, order);

    const int alphaAtStart = alpha;
    const Role opponent = Opponent(side);
    int best = -kInfinity;
    std::uint16_t bestIndex = order.front();
    TurnUndo undo;
    int searched = 0;
    for (const std::uint16_t i : order) {
        const TurnDelta& t = list.delta(i);
        const std::uint64_t childHash = hashAfter(logic_, hash, t);
        table_.prefetch(childHash);
        const bool reversible = t.captured == 0 && t.moverRole() == KingOf(side);
        const bool quiet = t.captured == 0 && !t.crowned();
        PlayTurn(logic_, t, undo);
        enterLine(ply + 1, childHash, reversible);
        int v;
        if (searched == 0) {
            v = -search(opponent, depth - 1, ply + 1, -beta, -alpha, childHash, pv);
        } else {
            // Late quiet turns first get a shallower look.
            int reduction = 0;
            if (depth >= 3 && searched >= 3 && quiet && !(keyOf(t) == killers_[ply][0]) &&
                !(keyOf(t) == killers_[ply][1])) {
                reduction = 1;
                if (!pv && depth >= 6 && searched >= 8) reduction = 2;
            }
            v = -search(opponent, depth - 1 - reduction, ply + 1, -alpha - 1, -alpha, childHash,
                        false);
            if (v > alpha && reduction > 0)
                v = -search(opponent, depth - 1, ply + 1, -alpha - 1, -alpha, childHash, false);
            if (v > alpha && v < beta && pv)
                v = -search(opponent, depth - 1, ply + 1, -beta, -alpha, childHash, true);
        }
        UndoTurn(logic_, undo);
        ++searched;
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

    const std::uint8_t bound = best <= alphaAtStart ? AnalysisTable::kUpper
                               : best >= beta       ? AnalysisTable::kLower
                                                    : AnalysisTable::kExact;
    table_.store(hash, ToTable(best, ply), depth, bound,
                 bound == AnalysisTable::kUpper ? 0 : bestIndex + 1);
    return best;
}

AnalysisResult AnalysisEngine::analyse(const CheckersLogic& logic, Role side,
                                       const AnalysisLimits& limits) {
    AnalysisResult result;
    logic_ = logic.Clone();
    nodes_ = 0;
    mayStop_ = false;
    timed_ = limits.timeMs > 0;
    nodeLimit_ = limits.maxNodes;
    deadline_ = now_() + std::chrono::milliseconds(limits.timeMs);
    table_.nextAge();
    for (auto& ply : killers_) ply[0] = ply[1] = TurnKey{};
    for (auto& bySide : history_)
        for (auto& byFrom : bySide)
            for (std::int32_t& v : byFrom) v /= 8;

    TurnList root;
    generator_.generate(logic_, side, root);
    if (root.empty()) return result;
    const Role opponent = Opponent(side);
    TurnUndo undo;
    if (root.size() == 1) {
        // Nothing to choose: the turn at once, scored as it leaves the position.
        PlayTurn(logic_, root.delta(0), undo);
        const int score =
            TurnGenerator::hasAnyTurn(logic_, opponent) ? -Evaluate(logic_, opponent) : kWin - 1;
        UndoTurn(logic_, undo);
        result.turns.push_back({root.toTurn(0, logic_.Board), score, true});
        return result;
    }

    loadGameLine(logic, side);
    const std::uint64_t rootHash = hashOf(logic_, side);
    enterLine(0, rootHash, true);
    const std::size_t n = root.size();
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::vector<int> scores(n, 0);
    std::vector<bool> exact(n, true);
    const int deepest = std::clamp(limits.maxDepth, 1, 200);

    for (int depth = 1; depth <= deepest; ++depth) {
        if (depth > 1 && timed_ && now_() >= deadline_) break;
        mayStop_ = depth > 1;
        std::vector<int> now(n, 0);
        std::vector<bool> nowExact(n, true);
        std::size_t best = order.front();
        const int guess = scores[best];
        // Turns of this iteration searched to the end, in order.
        std::size_t finished = 0;
        try {
            int alpha = -kInfinity;
            for (const std::size_t i : order) {
                const TurnDelta& t = root.delta(i);
                const std::uint64_t h = hashAfter(logic_, rootHash, t);
                PlayTurn(logic_, t, undo);
                enterLine(1, h, t.captured == 0 && t.moverRole() == KingOf(side));
                int v;
                if (finished == 0 && !limits.scoreEveryTurn && depth >= 4 &&
                    std::abs(guess) < kWinBound) {
                    // The previous best turn scores near where it did last time: a narrow
                    // window first, the whole one if it falls outside.
                    const int low = guess - kAspiration;
                    const int high = guess + kAspiration;
                    v = -search(opponent, depth - 1, 1, -high, -low, h, true);
                    if (v <= low || v >= high)
                        v = -search(opponent, depth - 1, 1, -kInfinity, kInfinity, h, true);
                } else if (limits.scoreEveryTurn || finished == 0) {
                    v = -search(opponent, depth - 1, 1, -kInfinity, kInfinity, h, true);
                } else {
                    v = -search(opponent, depth - 1, 1, -alpha - 1, -alpha, h, false);
                    if (v > alpha) v = -search(opponent, depth - 1, 1, -kInfinity, -alpha, h, true);
                }
                UndoTurn(logic_, undo);
                now[i] = v;
                nowExact[i] = limits.scoreEveryTurn || finished == 0 || v > alpha;
                if (finished == 0 || v > alpha) {
                    alpha = v;
                    best = i;
                }
                ++finished;
            }
        } catch (const Stop&) {
            UndoTurn(logic_, undo);
            result.stopped = true;
            // The previous best turn searched to the end and another proved better: that
            // one is played, the rest as the previous iteration left them.
            if (!limits.scoreEveryTurn && finished > 1 && best != order.front()) {
                scores[best] = now[best];
                exact[best] = true;
                std::stable_partition(order.begin(), order.end(),
                                      [best](std::size_t i) { return i == best; });
            }
            break;
        }
        scores = now;
        exact = nowExact;
        // Best first, then by score; equal scores keep the previous iteration's order.
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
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
    for (const std::size_t i : order)
        result.turns.push_back({root.toTurn(i, logic.Board), scores[i], exact[i]});
    return result;
}

}  // namespace Assets::Script
