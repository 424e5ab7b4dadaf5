#include "rules/TurnGenerator.h"

#include "rules/BitCount.h"
#include "rules/TurnFlip.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace Assets::Script {

namespace {

// Calls work(std::integral_constant<int, N>{}) with the side N of `n` boards whose diagonals
// lie a fixed bit distance apart, so the generator's code for that size is picked once per
// call; any other board does nothing.
template <class Work>
void WithBoardSize(int n, Work&& work) {
    switch (n) {
        case 10:
            return work(std::integral_constant<int, 10>{});
        case 8:
            return work(std::integral_constant<int, 8>{});
        case 6:
            return work(std::integral_constant<int, 6>{});
        case 4:
            return work(std::integral_constant<int, 4>{});
        case 2:
            return work(std::integral_constant<int, 2>{});
        default:
            return;
    }
}

// True when bit `t` (any int) is set in `m`; bits outside 0 ... 63 are never set.
inline bool has(std::uint64_t m, int t) {
    // Both tests always made: no branch to mispredict.
    return (static_cast<unsigned>(t) < 64u) & (((m >> (t & 63)) & 1u) != 0);
}

// The bits b for which b + off is set in `m`.
inline std::uint64_t toward(std::uint64_t m, int off) {
    return off > 0 ? m >> off : m << -off;
}

inline std::uint64_t bitAt(int sq) {
    return std::uint64_t{1} << sq;
}

// Directions a man may step in: the Black side toward higher y, the White side lower.
inline bool isForward(Role side, int dir) {
    return side == Role::Black ? dir < 2 : dir >= 2;
}
// The same as a set of direction bits.
inline unsigned forwardDirections(Role side) {
    return side == Role::Black ? 0x3u : 0xCu;
}

// The diagonal steps of a board of side N as bit distances, in the order of the directions.
template <int N>
constexpr int kOff[4] = {(N + 2) / 2, N / 2, -(N / 2), -((N + 2) / 2)};

// toward() with a distance known when compiling.
template <int Off>
inline std::uint64_t towardBy(std::uint64_t m) {
    if constexpr (Off > 0) {
        return m >> Off;
    } else {
        return m << -Off;
    }
}

// The rules the order-free lists look at, as the game has them...
struct RulesOf {
    explicit RulesOf(const CheckersLogic& logic) : logic_(logic) {}
    bool captureBackward() const { return logic_.captureBackward; }
    bool flyingKing() const { return logic_.flyingKing; }
    bool captureMandatory() const { return logic_.captureMandatory; }
    bool longestOnly() const { return logic_.captureMandatoryMaxMen; }

private:
    const CheckersLogic& logic_;
};

// ...or fixed when compiling, for the rule sets counted most.
template <bool Backward, bool Flying, bool Mandatory, bool Longest>
struct FixedRules {
    explicit FixedRules(const CheckersLogic& /*logic*/) {}
    static constexpr bool captureBackward() { return Backward; }
    static constexpr bool flyingKing() { return Flying; }
    static constexpr bool captureMandatory() { return Mandatory; }
    static constexpr bool longestOnly() { return Longest; }
    static bool match(const CheckersLogic& logic) {
        return logic.captureBackward == Backward && logic.flyingKing == Flying &&
               logic.captureMandatory == Mandatory && logic.captureMandatoryMaxMen == Longest;
    }
};
// The international game, and the English one.
using InternationalRules = FixedRules<true, true, true, true>;
using EnglishRules = FixedRules<false, false, true, false>;

// What the last ply of a count does with each position it reaches: nothing but have it
// stand on the board.
struct ReachLeaf {
    void operator()(const CheckersLogic& board) const { PositionReached(board); }
};

inline Step makeStep(int from, int over, int to, int dir) {
    return Step{static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(over),
                static_cast<std::uint8_t>(to), static_cast<std::uint8_t>(dir)};
}

// The first eight bytes of a one-step TurnDelta (its step, length 1, the piece, the end
// square) as one word, the same on any byte order.
struct TurnHead {
    Step step;
    std::uint8_t length;
    std::uint8_t piece;
    std::uint8_t to;
    std::uint8_t spare;
};
static_assert(sizeof(TurnHead) == 8);
static_assert(offsetof(TurnDelta, captured) == 8 && offsetof(TurnDelta, first) == 16 &&
              sizeof(TurnDelta) == 24);

constexpr std::uint64_t packHead(int from, int over, int to, int dir, unsigned piece) {
    return std::bit_cast<std::uint64_t>(
        TurnHead{Step{static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(over),
                      static_cast<std::uint8_t>(to), static_cast<std::uint8_t>(dir)},
                 1, static_cast<std::uint8_t>(piece), static_cast<std::uint8_t>(to), 0});
}

// Writes a one-step turn from its head word and the squares it captures: the record's
// first sixteen bytes in one write (the generator's innermost one). The start of steps is
// left as it was: a one-step turn has none.
inline void writeHeadAndCaptured(TurnDelta* t, std::uint64_t head, std::uint64_t captured) {
    using Words = std::uint64_t __attribute__((vector_size(16)));
    const Words words = {head, captured};
    std::memcpy(static_cast<void*>(t), &words, sizeof words);
}

// The first eight bytes of a turn of `length` steps whose first is `s`, made by `piece`,
// ending on `end`, as one word worked out in registers (a record put together byte by byte
// and read back whole would wait for every byte's write).
inline std::uint64_t headWord(Step s, unsigned length, unsigned piece, unsigned end) {
    if constexpr (std::endian::native == std::endian::little) {
        return std::uint64_t{s.from} | std::uint64_t{s.over} << 8u | std::uint64_t{s.to} << 16u |
               std::uint64_t{s.dir} << 24u | std::uint64_t{length & 0xFFu} << 32u |
               std::uint64_t{piece & 0xFFu} << 40u | std::uint64_t{end & 0xFFu} << 48u;
    } else {
        return std::bit_cast<std::uint64_t>(TurnHead{s, static_cast<std::uint8_t>(length),
                                                     static_cast<std::uint8_t>(piece),
                                                     static_cast<std::uint8_t>(end), 0});
    }
}

// Writes the turn of the one step `s` of `piece` (with TurnDelta::kCrowned when it crowns),
// capturing `captured`.
inline void writeOneStep(TurnDelta* t, Step s, unsigned piece, std::uint64_t captured) {
    writeHeadAndCaptured(t, headWord(s, 1, piece, s.to), captured);
}

// The head word of every one-step turn of a board of side N, by the moving piece (a Role
// value), direction and starting square bit: a quiet step, and a short capture. A man that
// lands on its crowning row is marked crowned. Entries whose step leaves the board hold
// nothing useful and are never kept.
template <int N>
struct HeadTables {
    std::uint64_t quiet[5][4][64];
    std::uint64_t jump[5][4][64];
    // The start and end squares of the quiet step, and of the short capture, by direction
    // and starting square bit: the bits a piece's mask flips when it makes it.
    std::uint64_t quietMoved[4][64];
    std::uint64_t jumpMoved[4][64];
};

template <int N>
constexpr HeadTables<N> makeHeads() {
    HeadTables<N> t{};
    constexpr int off[4] = {(N + 2) / 2, N / 2, -(N / 2), -((N + 2) / 2)};
    // Row of a square bit: bits of row y run from ((n + 1) y) / 2 on.
    auto rowOf = [](int bit) {
        for (int y = N - 1; y >= 0; --y) {
            if (bit >= ((N + 1) * y) / 2) return y;
        }
        return 0;
    };
    for (int role = 1; role <= 4; ++role) {
        for (int d = 0; d < 4; ++d) {
            for (int sq = 0; sq < 64; ++sq) {
                for (int reach = 1; reach <= 2; ++reach) {
                    const int to = sq + reach * off[d];
                    if (to < 0 || to >= 64) continue;
                    const int y = rowOf(to);
                    const bool crowned = (role == static_cast<int>(Role::White) && y == 0) ||
                                         (role == static_cast<int>(Role::Black) && y == N - 1);
                    const unsigned piece =
                        static_cast<unsigned>(role) | (crowned ? TurnDelta::kCrowned : 0u);
                    const std::uint64_t moved = (std::uint64_t{1} << sq) | (std::uint64_t{1} << to);
                    if (reach == 1) {
                        t.quiet[role][d][sq] = packHead(sq, RoleGrid::kNoSquare, to, d, piece);
                        t.quietMoved[d][sq] = moved;
                    } else {
                        t.jump[role][d][sq] = packHead(sq, sq + off[d], to, d, piece);
                        t.jumpMoved[d][sq] = moved;
                    }
                }
            }
        }
    }
    return t;
}

template <int N>
constexpr HeadTables<N> kHeads = makeHeads<N>();

// Directions 0 and 1 climb to higher bits, 2 and 3 fall to lower ones.
inline bool risesIn(int dir) {
    return dir < 2;
}
// The square of `m` (not empty) nearest to the start of a ray in direction `dir`.
inline int nearestOf(std::uint64_t m, int dir) {
    return risesIn(dir) ? std::countr_zero(m) : 63 - std::countl_zero(m);
}
// The squares of `ray` (direction `dir`) in front of its square `stop`.
inline std::uint64_t before(std::uint64_t ray, int stop, int dir) {
    return risesIn(dir) ? ray & (bitAt(stop) - 1) : ray & ~((bitAt(stop) << 1) - 1);
}

// The single short captures from `sq` (a man's, or a king's that does not fly) in the
// directions of `dirs`; returns how many were written to `out`.
inline int shortJumpsFrom(const RoleGrid::Geometry& geo, unsigned dirs, int sq, std::uint64_t empty,
                          std::uint64_t enemy, Step* out) {
    int count = 0;
    for (int d = 0; d < 4; ++d) {
        if ((dirs & (1u << d)) == 0) continue;
        const int off = geo.off[d];
        if (has(enemy, sq + off) && has(empty, sq + 2 * off))
            out[count++] = makeStep(sq, sq + off, sq + 2 * off, d);
    }
    return count;
}

// The single captures of a flying king on `sq`: along each diagonal, past empty squares to
// the first piece; if it is an enemy, every empty square right behind it is a landing
// square, nearest first. `lastDir` is the direction of the capture that brought the king
// there, or -1 (a flying king never turns straight back).
inline int flyingJumpsFrom(const RoleGrid::Geometry& geo, bool stopAfterCapture, int sq,
                           int lastDir, std::uint64_t empty, std::uint64_t enemy, Step* out) {
    int count = 0;
    for (int d = 0; d < 4; ++d) {
        if (lastDir >= 0 && d == 3 - lastDir) continue;
        const std::uint64_t ray = geo.ray[sq][d];
        const std::uint64_t pieces = ray & ~empty;
        if (pieces == 0) continue;
        const int over = nearestOf(pieces, d);
        if (!has(enemy, over)) continue;
        const std::uint64_t behind = geo.ray[over][d];
        const std::uint64_t blockers = behind & ~empty;
        std::uint64_t landings = blockers == 0 ? behind : before(behind, nearestOf(blockers, d), d);
        while (landings != 0) {
            const int to = nearestOf(landings, d);
            out[count++] = makeStep(sq, over, to, d);
            if (stopAfterCapture) break;
            landings &= ~bitAt(to);
        }
    }
    return count;
}

// Counting the set bits of a mask, which the count of a last ply does for nearly every
// position. The portable build for x86-64 may not use the processor's instruction for it, so
// there the count is compiled twice: with the instruction, for the processors that have it
// (chosen when the program runs), and by BitCount::Portable. Other processors' portable
// builds have the instruction, or the best code for it, anyway.
#if defined(__x86_64__) || defined(__i386__)
#define CHECKERS_WITH_BIT_COUNT __attribute__((target("popcnt")))
inline bool HasBitCountInstruction() {
    static const bool has = __builtin_cpu_supports("popcnt") != 0;
    return has;
}
#else
#define CHECKERS_WITH_BIT_COUNT
constexpr bool HasBitCountInstruction() {
    return true;
}
#endif

// The set bits of `a` and `b` together: by the instruction (in code compiled
// CHECKERS_WITH_BIT_COUNT), or portably.
template <bool Instruction>
inline std::uint64_t bitsIn(std::uint64_t a, std::uint64_t b = 0) {
    if constexpr (Instruction) {
        return static_cast<std::uint64_t>(__builtin_popcountll(a)) +
               static_cast<std::uint64_t>(__builtin_popcountll(b));
    } else {
        return BitCount::Portable(a, b);
    }
}

}  // namespace

inline void TurnGenerator::roomForTurns(TurnList& out, std::uint32_t turns) {
    if (out.turnCount_ + turns > out.turnRoom_) [[unlikely]]
        out.grow(turns, 0);
}

std::uint64_t TurnGenerator::shortJumpers(const CheckersLogic& logic, const RoleGrid& g,
                                          Role side) {
    const RoleGrid::Geometry& geo = g.geometry();
    const std::uint64_t men = g.mask(side);
    const std::uint64_t shortKings = logic.flyingKing ? 0 : g.mask(KingOf(side));
    const std::uint64_t enemy = g.sideMask(Opponent(side));
    const std::uint64_t empty = g.empty();
    std::uint64_t jumpers = 0;
    for (int d = 0; d < 4; ++d) {
        const std::uint64_t pieces =
            (logic.captureBackward || isForward(side, d)) ? men | shortKings : shortKings;
        const int off = geo.off[d];
        jumpers |= pieces & toward(enemy, off) & toward(empty, 2 * off);
    }
    return jumpers;
}

int TurnGenerator::singleJumps(const CheckersLogic& logic, const RoleGrid& grid, Role side, int sq,
                               int lastDir, Step* out) {
    const RoleGrid::Geometry& geo = grid.geometry();
    const bool isMan = has(grid.mask(side), sq);
    const bool isKing = has(grid.mask(KingOf(side)), sq);
    const std::uint64_t enemy = grid.sideMask(Opponent(side));
    const std::uint64_t empty = grid.empty();
    if (isKing && logic.flyingKing)
        return flyingJumpsFrom(geo, logic.flyingKingStopAfterCapture, sq, lastDir, empty, enemy,
                               out);
    if (!isMan && !isKing) return 0;
    // Short captures: men always, kings when they do not fly.
    const unsigned dirs = isMan && !logic.captureBackward ? forwardDirections(side) : 0xFu;
    return shortJumpsFrom(geo, dirs, sq, empty, enemy, out);
}

bool TurnGenerator::hasAnyTurn(const CheckersLogic& logic, Role side) {
    if (side != Role::White && side != Role::Black) return false;
    const RoleGrid& g = logic.Board;
    const RoleGrid::Geometry& geo = g.geometry();
    const std::uint64_t empty = g.empty();
    const int f = side == Role::Black ? 0 : 2;

    // A quiet step is the common answer and the cheapest to find.
    if ((g.mask(side) & (toward(empty, geo.off[f]) | toward(empty, geo.off[f + 1]))) != 0)
        return true;
    const std::uint64_t kings = g.mask(KingOf(side));
    if ((kings & (toward(empty, geo.off[0]) | toward(empty, geo.off[1]) |
                  toward(empty, geo.off[2]) | toward(empty, geo.off[3]))) != 0)
        return true;
    // No piece can step, so no king has an empty neighbour: a flying king's capture then
    // needs an enemy right next to it and an empty square behind, exactly a short capture.
    if (shortJumpers(logic, g, side) != 0) return true;
    if (kings == 0 || !logic.flyingKing) return false;
    const std::uint64_t enemy = g.sideMask(Opponent(side));
    return std::ranges::any_of(geo.off, [&](const int off) {
        return (kings & toward(enemy, off) & toward(empty, 2 * off)) != 0;
    });
}

namespace {

// Of the pieces in `jumps` (men and kings that do not fly, by the direction of a short
// capture each can make), those whose capture can go on: in `onward`, by direction. From
// the landing square a capture goes on in direction e when an enemy stands next to it that
// way and the square behind is empty, never straight back over the piece just taken (men
// only in `manDirs`). The masks as they stand answer that exactly: the only squares the
// first capture changes, its start and the piece it takes, lie on the way straight back.
template <int N>
[[gnu::always_inline]] inline void onwardJumpers(const std::uint64_t (&jumps)[4], std::uint64_t men,
                                                 std::uint64_t enemy, std::uint64_t empty,
                                                 unsigned manDirs, std::uint64_t (&onward)[4]) {
    // The squares from which a capture in direction e is open.
    const std::uint64_t open[4] = {towardBy<kOff<N>[0]>(enemy) & towardBy<2 * kOff<N>[0]>(empty),
                                   towardBy<kOff<N>[1]>(enemy) & towardBy<2 * kOff<N>[1]>(empty),
                                   towardBy<kOff<N>[2]>(enemy) & towardBy<2 * kOff<N>[2]>(empty),
                                   towardBy<kOff<N>[3]>(enemy) & towardBy<2 * kOff<N>[3]>(empty)};
    // The same for men: only in their directions (all bits of the mask, or none).
    auto menMay = [manDirs](int e) { return std::uint64_t{0} - ((manDirs >> e) & 1u); };
    const std::uint64_t man[4] = {open[0] & menMay(0), open[1] & menMay(1), open[2] & menMay(2),
                                  open[3] & menMay(3)};
    // A capture in direction d goes on in any direction but 3 - d.
    const std::uint64_t kings = ~men;
    onward[0] = jumps[0] & ((men & towardBy<2 * kOff<N>[0]>(man[0] | man[1] | man[2])) |
                            (kings & towardBy<2 * kOff<N>[0]>(open[0] | open[1] | open[2])));
    onward[1] = jumps[1] & ((men & towardBy<2 * kOff<N>[1]>(man[0] | man[1] | man[3])) |
                            (kings & towardBy<2 * kOff<N>[1]>(open[0] | open[1] | open[3])));
    onward[2] = jumps[2] & ((men & towardBy<2 * kOff<N>[2]>(man[0] | man[2] | man[3])) |
                            (kings & towardBy<2 * kOff<N>[2]>(open[0] | open[2] | open[3])));
    onward[3] = jumps[3] & ((men & towardBy<2 * kOff<N>[3]>(man[1] | man[2] | man[3])) |
                            (kings & towardBy<2 * kOff<N>[3]>(open[1] | open[2] | open[3])));
}

}  // namespace

void TurnGenerator::generate(const CheckersLogic& logic, Role side, TurnList& out) {
    generateAny(logic, side, out, true);
}

void TurnGenerator::generateCaptures(const CheckersLogic& logic, Role side, TurnList& out) {
    generateAny(logic, side, out, false);
}

void TurnGenerator::generateAny(const CheckersLogic& logic, Role side, TurnList& out,
                                bool withQuiet) {
    out.clear();
    if (side != Role::White && side != Role::Black) return;
    // No other board has diagonals of a fixed bit distance: it has no turns.
    WithBoardSize(logic.Board.size(),
                  [&](auto n) { generateSized<decltype(n)::value>(logic, side, out, withQuiet); });
}

template <int N>
void TurnGenerator::generateSized(const CheckersLogic& logic, Role side, TurnList& out,
                                  bool withQuiet) {
    // The short captures show in the masks: one per direction of the pieces (men, and
    // kings that do not fly) that can jump that way. Flying kings are looked at one by one.
    const RoleGrid& g = logic.Board;
    const std::uint64_t men = g.mask(side);
    const std::uint64_t kings = g.mask(KingOf(side));
    const std::uint64_t enemy = g.sideMask(Opponent(side));
    const std::uint64_t empty = g.empty();
    const bool black = side == Role::Black;
    Jumpers j;
    j.flyers = logic.flyingKing ? kings : 0;
    const std::uint64_t shortKings = kings ^ j.flyers;
    const std::uint64_t up = logic.captureBackward || black ? men | shortKings : shortKings;
    const std::uint64_t down = logic.captureBackward || !black ? men | shortKings : shortKings;
    j.dir[0] = up & towardBy<kOff<N>[0]>(enemy) & towardBy<2 * kOff<N>[0]>(empty);
    j.dir[1] = up & towardBy<kOff<N>[1]>(enemy) & towardBy<2 * kOff<N>[1]>(empty);
    j.dir[2] = down & towardBy<kOff<N>[2]>(enemy) & towardBy<2 * kOff<N>[2]>(empty);
    j.dir[3] = down & towardBy<kOff<N>[3]>(enemy) & towardBy<2 * kOff<N>[3]>(empty);
    if ((j.dir[0] | j.dir[1] | j.dir[2] | j.dir[3] | j.flyers) != 0)
        addCaptures<N>(logic, side, j, out);
    // Quiet moves, when there is no capture or captures are optional.
    if (!withQuiet || (out.turnCount_ != 0 && logic.captureMandatory)) return;
    if (side == Role::Black) {
        addQuietMoves<N, 0>(logic, out);
    } else {
        addQuietMoves<N, 2>(logic, out);
    }
}

template <int N>
void TurnGenerator::addCaptures(const CheckersLogic& logic, Role side, const Jumpers& jumpers,
                                TurnList& out) {
    constexpr int o0 = kOff<N>[0];
    constexpr int o1 = kOff<N>[1];
    constexpr int o2 = kOff<N>[2];
    constexpr int o3 = kOff<N>[3];
    const RoleGrid& g = logic.Board;
    const Role king = KingOf(side);
    const std::uint64_t men = g.mask(side);
    const std::uint64_t kings = g.mask(king);
    const std::uint64_t enemy = g.sideMask(Opponent(side));
    const std::uint64_t empty = g.empty();
    const unsigned manDirs = logic.captureBackward ? 0xFu : forwardDirections(side);

    // Every single capture first, in scan order.
    const std::uint64_t flyers = jumpers.flyers;
    const std::uint64_t j0 = jumpers.dir[0];
    const std::uint64_t j1 = jumpers.dir[1];
    const std::uint64_t j2 = jumpers.dir[2];
    const std::uint64_t j3 = jumpers.dir[3];
    const std::uint64_t candidates = j0 | j1 | j2 | j3 | flyers;

    // The common case first: no flying king and only single captures (see
    // onlySingleCaptures), written straight from the masks in the game's order (by square,
    // then direction): no sequences, nothing to sort.
    std::uint64_t onward[4];
    onwardJumpers<N>(jumpers.dir, men, enemy, empty, manDirs, onward);
    const bool onlySingle = (onward[0] | onward[1] | onward[2] | onward[3]) == 0;
    if (flyers == 0 && (logic.captureMandatory || !logic.kingCapturePriority)) {
        if (onlySingle) {
            // Each direction's capture is written, and kept when its mask holds the piece.
            out.reserveMore(kMaxShortCaptures + 1, 0);
            TurnDelta* turn = out.turns_.data() + out.turnCount_;
            const auto manRole = static_cast<unsigned>(side);
            const auto kingRole = static_cast<unsigned>(king);
            for (std::uint64_t c = candidates; c != 0; c &= c - 1) {
                const int sq = std::countr_zero(c);
                const auto& heads = kHeads<N>.jump[has(men, sq) ? manRole : kingRole];
                writeHeadAndCaptured(turn, heads[0][sq], bitAt((sq + o0) & 63));
                turn += has(j0, sq) ? 1 : 0;
                writeHeadAndCaptured(turn, heads[1][sq], bitAt((sq + o1) & 63));
                turn += has(j1, sq) ? 1 : 0;
                writeHeadAndCaptured(turn, heads[2][sq], bitAt((sq + o2) & 63));
                turn += has(j2, sq) ? 1 : 0;
                writeHeadAndCaptured(turn, heads[3][sq], bitAt((sq + o3) & 63));
                turn += has(j3, sq) ? 1 : 0;
            }
            out.turnCount_ = static_cast<std::uint32_t>(turn - out.turns_.data());
            return;
        }
    }

    Step* jumps = jumps_.data();
    int jumpCount = 0;
    for (std::uint64_t c = candidates; c != 0; c &= c - 1) {
        const int sq = std::countr_zero(c);
        if (has(flyers, sq)) {
            jumpCount += flyingJumpsFrom(g.geometry(), logic.flyingKingStopAfterCapture, sq, -1,
                                         empty, enemy, jumps + jumpCount);
            continue;
        }
        // Each direction's capture is written, and kept when its mask holds the piece.
        jumps[jumpCount] = makeStep(sq, sq + o0, sq + 2 * o0, 0);
        jumpCount += has(j0, sq) ? 1 : 0;
        jumps[jumpCount] = makeStep(sq, sq + o1, sq + 2 * o1, 1);
        jumpCount += has(j1, sq) ? 1 : 0;
        jumps[jumpCount] = makeStep(sq, sq + o2, sq + 2 * o2, 2);
        jumpCount += has(j2, sq) ? 1 : 0;
        jumps[jumpCount] = makeStep(sq, sq + o3, sq + 2 * o3, 3);
        jumpCount += has(j3, sq) ? 1 : 0;
    }
    if (jumpCount == 0) return;

    // King priority (only while captures are optional): the kings' captures, collected
    // from the last to the first, replace the list when there are any.
    if (logic.kingCapturePriority && !logic.captureMandatory) {
        Step* kingList = kingJumps_.data();
        int kingCount = 0;
        for (int i = jumpCount - 1; i >= 0; --i) {
            if (has(kings, jumps[i].from)) kingList[kingCount++] = jumps[i];
        }
        if (kingCount > 0) {
            jumps = kingList;
            jumpCount = kingCount;
        }
    }

    // Each single capture grows into every complete sequence, depth first. The
    // board of a sequence is two masks, empty squares and enemy pieces: the piece leaves
    // its square, and each captured piece is removed as soon as it is jumped.
    geo_ = &g.geometry();
    out_ = &out;
    stopAfterCapture_ = logic.flyingKingStopAfterCapture;
    longest_ = 0;
    skipShorter_ = false;
    const std::uint64_t crownRow = side == Role::Black ? geo_->lastRow : geo_->firstRow;
    for (int i = 0; i < jumpCount; ++i) {
        const Step& j = jumps[i];
        const bool isMan = has(men, j.from);
        mover_ = static_cast<std::uint8_t>(isMan ? side : king);
        crownRow_ = isMan ? crownRow : 0;
        directions_ = isMan ? manDirs : 0xFu;
        path_[0] = j;
        const std::uint64_t nextEmpty = (empty | bitAt(j.from) | bitAt(j.over)) & ~bitAt(j.to);
        const std::uint64_t nextEnemy = enemy & ~bitAt(j.over);
        if (has(flyers, j.from)) {
            extendFlying(1, nextEmpty, nextEnemy, bitAt(j.over));
        } else if (has(onward[j.dir], j.from)) {
            extendShort<N>(1, j.to, nextEmpty, nextEnemy, bitAt(j.over));
        } else {
            // A single capture, the common case: recorded on the spot.
            out.reserveMore(1, 0);
            const unsigned crowned = has(crownRow_, j.to) ? TurnDelta::kCrowned : 0u;
            writeOneStep(out.turns_.data() + out.turnCount_++, j, mover_ | crowned, bitAt(j.over));
            longest_ = std::max(longest_, 1);
        }
    }
    // A position's captures are mostly single ones, already in order.
    if (longest_ <= 1) return;

    // Longest first, equal lengths in generation order.
    sortLongestFirst(out);

    // Only the sequences with the most captures, when the rules ask for it.
    if (logic.captureMandatoryMaxMen) {
        std::uint32_t keep = 1;
        while (keep < out.turnCount_ && out.turns_[keep].length == longest_) ++keep;
        out.turnCount_ = keep;
    }
}

namespace {

// The squares from which a short capture in direction D is open on a board of side N: an
// enemy next to them that way and an empty square behind.
template <int N, int D>
inline std::uint64_t shortCapturesOpenToward(std::uint64_t empty, std::uint64_t enemy) {
    return towardBy<kOff<N>[D]>(enemy) & towardBy<2 * kOff<N>[D]>(empty);
}

// The directions (bits 0 ... 3) in which a short capture from `sq` is open: read off the
// whole-board masks, which take shifts by constants only.
template <int N>
inline unsigned shortCapturesOpen(int sq, std::uint64_t empty, std::uint64_t enemy) {
    const auto at = static_cast<unsigned>(sq) & 63u;
    auto opens = [at](std::uint64_t open, unsigned d) {
        return static_cast<unsigned>((open >> at) & 1u) << d;
    };
    return opens(shortCapturesOpenToward<N, 0>(empty, enemy), 0) |
           opens(shortCapturesOpenToward<N, 1>(empty, enemy), 1) |
           opens(shortCapturesOpenToward<N, 2>(empty, enemy), 2) |
           opens(shortCapturesOpenToward<N, 3>(empty, enemy), 3);
}

// One short capture from `sq` in direction `d` on the board of a sequence: the piece goes on
// to its landing square (now `sq`), the captured piece leaves the board at once. Returns the
// step.
template <int N>
inline Step captureOn(int& sq, int d, std::uint64_t& empty, std::uint64_t& enemy,
                      std::uint64_t& captured) {
    const int over = sq + kOff<N>[d];
    const int to = over + kOff<N>[d];
    const Step step = makeStep(sq, over, to, d);
    empty = (empty | bitAt(sq) | bitAt(over)) & ~bitAt(to);
    enemy &= ~bitAt(over);
    captured |= bitAt(over);
    sq = to;
    return step;
}

}  // namespace

template <int N>
void TurnGenerator::extendShort(int length, int sq, std::uint64_t empty, std::uint64_t enemy,
                                std::uint64_t captured) {
    for (;;) {
        unsigned open = shortCapturesOpen<N>(sq, empty, enemy) & directions_;
        if (open == 0) {
            recordSequence(length, sq, captured);
            return;
        }
        if ((open & (open - 1)) == 0) {
            // One way on, the common case: followed here rather than by a call.
            path_[length++] = captureOn<N>(sq, std::countr_zero(open), empty, enemy, captured);
            continue;
        }
        for (; open != 0; open &= open - 1) {
            const int d = std::countr_zero(open);
            const int over = sq + kOff<N>[d];
            const int to = over + kOff<N>[d];
            path_[length] = makeStep(sq, over, to, d);
            extendShort<N>(length + 1, to, (empty | bitAt(sq) | bitAt(over)) & ~bitAt(to),
                           enemy & ~bitAt(over), captured | bitAt(over));
        }
        return;
    }
}

void TurnGenerator::extendFlying(int length, std::uint64_t empty, std::uint64_t enemy,
                                 std::uint64_t captured) {
    const Step& last = path_[length - 1];
    Step next[kMaxPieceJumps];
    const int count =
        flyingJumpsFrom(*geo_, stopAfterCapture_, last.to, last.dir, empty, enemy, next);
    if (count == 0) {
        recordSequence(length, last.to, captured);
        return;
    }
    for (int i = 0; i < count; ++i) {
        const Step& m = next[i];
        path_[length] = m;
        extendFlying(length + 1, (empty | bitAt(m.from) | bitAt(m.over)) & ~bitAt(m.to),
                     enemy & ~bitAt(m.over), captured | bitAt(m.over));
    }
}

void TurnGenerator::recordSequence(int length, int end, std::uint64_t captured) {
    if (skipShorter_ && length < longest_) return;
    TurnList& out = *out_;
    const auto steps = static_cast<std::uint32_t>(length);
    out.reserveMore(1, steps);
    const auto to = static_cast<std::uint8_t>(end);
    const unsigned crowned = has(crownRow_, to) ? TurnDelta::kCrowned : 0u;
    TurnDelta* t = out.turns_.data() + out.turnCount_++;
    if (length == 1) {
        writeOneStep(t, path_[0], mover_ | crowned, captured);
    } else {
        writeHeadAndCaptured(t, headWord(path_[0], steps, mover_ | crowned, to), captured);
        t->first = out.stepCount_;
        Step* at = out.steps_.data() + out.stepCount_;
        for (int i = 0; i < length; ++i) at[i] = path_[i];
        out.stepCount_ += steps;
    }
    longest_ = std::max(longest_, length);
}

void TurnGenerator::sortLongestFirst(TurnList& out) {
    TurnDelta* turns = out.turns_.data();
    const std::uint32_t count = out.turnCount_;
    bool sorted = true;
    for (std::uint32_t i = 1; i < count; ++i) {
        if (turns[i].length > turns[i - 1].length) sorted = false;
    }
    if (sorted) return;
    // A stable bucket pass per length, longest first.
    sorted_.clear();
    for (int len = longest_; len >= 1; --len) {
        for (std::uint32_t i = 0; i < count; ++i) {
            if (turns[i].length == len) sorted_.push_back(turns[i]);
        }
    }
    std::copy(sorted_.begin(), sorted_.end(), turns);
}

template <int N, int F>
void TurnGenerator::addQuietMoves(const CheckersLogic& logic, TurnList& out) const {
    constexpr int offA = kOff<N>[F];
    constexpr int offB = kOff<N>[F + 1];
    constexpr Role side = F == 0 ? Role::Black : Role::White;
    const RoleGrid& g = logic.Board;
    const RoleGrid::Geometry& geo = g.geometry();
    const std::uint64_t empty = g.empty();
    const std::uint64_t men = g.mask(side);
    const std::uint64_t kings = g.mask(KingOf(side));
    // The men that can step in each of their two directions.
    const std::uint64_t stepA = men & towardBy<offA>(empty);
    const std::uint64_t stepB = men & towardBy<offB>(empty);

    // Room for every move (and one more: a move is written before it is known whether it
    // is kept).
    out.reserveMore(kMaxQuietMoves + 1, 0);
    TurnDelta* turn = out.turns_.data() + out.turnCount_;
    constexpr auto manPiece = static_cast<unsigned>(side);
    constexpr auto kingPiece = static_cast<unsigned>(KingOf(side));
    // Writes the move; it stays only when `keep`.
    auto put = [&](int from, int to, int d, unsigned piece, bool keep) {
        writeOneStep(turn, makeStep(from, RoleGrid::kNoSquare, to, d), piece, 0);
        turn += keep ? 1 : 0;
    };
    const std::uint64_t* headA = kHeads<N>.quiet[manPiece][F];
    const std::uint64_t* headB = kHeads<N>.quiet[manPiece][F + 1];
    auto putMan = [&](int sq) {
        writeHeadAndCaptured(turn, headA[sq], 0);
        turn += has(stepA, sq) ? 1 : 0;
        writeHeadAndCaptured(turn, headB[sq], 0);
        turn += has(stepB, sq) ? 1 : 0;
    };

    if (kings == 0) {
        // Men only, the common case: each man's two steps in scan order.
        for (std::uint64_t m = stepA | stepB; m != 0; m &= m - 1) putMan(std::countr_zero(m));
    } else {
        // Men that can step at all, and every king, in scan order.
        for (std::uint64_t m = stepA | stepB | kings; m != 0; m &= m - 1) {
            const int sq = std::countr_zero(m);
            if (!has(kings, sq)) {
                putMan(sq);
            } else if (logic.flyingKing) {
                // By distance first, then direction; a direction closes at its first
                // occupied or off-board square.
                std::uint64_t reach[4];
                for (int d = 0; d < 4; ++d) {
                    const std::uint64_t ray = geo.ray[sq][d];
                    const std::uint64_t blockers = ray & ~empty;
                    reach[d] = blockers == 0 ? ray : before(ray, nearestOf(blockers, d), d);
                }
                while ((reach[0] | reach[1] | reach[2] | reach[3]) != 0) {
                    for (int d = 0; d < 4; ++d) {
                        if (reach[d] == 0) continue;
                        const int to = nearestOf(reach[d], d);
                        put(sq, to, d, kingPiece, true);
                        reach[d] &= ~bitAt(to);
                    }
                }
            } else {
                for (int d = 0; d < 4; ++d) {
                    writeHeadAndCaptured(turn, kHeads<N>.quiet[kingPiece][d][sq], 0);
                    turn += has(empty, sq + kOff<N>[d]) ? 1 : 0;
                }
            }
        }
    }
    out.turnCount_ = static_cast<std::uint32_t>(turn - out.turns_.data());
}

void TurnGenerator::generateUnordered(const CheckersLogic& logic, Role side, TurnList& out) {
    unorderedAny<false>(logic, nullptr, side, out);
}

std::uint64_t TurnGenerator::generateAndPlay(CheckersLogic& logic, Role side, TurnList& out) {
    unorderedAny<true>(logic, &logic, side, out);
    return out.size();
}

template <bool Play>
void TurnGenerator::unorderedAny(const CheckersLogic& logic, CheckersLogic* board, Role side,
                                 TurnList& out) {
    out.clear();
    if (side != Role::White && side != Role::Black) return;
    ReachLeaf leaf;
    WithBoardSize(logic.Board.size(), [&](auto n) {
        unorderedSized<decltype(n)::value, Play, RulesOf>(logic, board, side, out, leaf);
    });
}

namespace {

// The masks and piece count that a turn of `side` may change, and their values before it,
// kept so that playing a turn is storing values worked out from them and taking it back is
// storing them again (nothing is kept with Play off).
template <bool Play>
class KeptSide {
protected:
    KeptSide(CheckersLogic* board, Role side) {
        if constexpr (Play) {
            RoleGrid& g = board->Board;
            men_ = &g.mask(side);
            kings_ = &g.mask(KingOf(side));
            enemyMen_ = &g.mask(Opponent(side));
            enemyKings_ = &g.mask(KingOf(Opponent(side)));
            enemyCount_ = side == Role::White ? &board->redCount : &board->blackCount;
            menWas_ = *men_;
            kingsWas_ = *kings_;
            enemyMenWas_ = *enemyMen_;
            enemyKingsWas_ = *enemyKings_;
            enemyCountWas_ = *enemyCount_;
        }
    }
    // Puts back everything a turn may have changed.
    [[gnu::always_inline]] void restore() const {
        *men_ = menWas_;
        *kings_ = kingsWas_;
        *enemyMen_ = enemyMenWas_;
        *enemyKings_ = enemyKingsWas_;
        *enemyCount_ = enemyCountWas_;
    }

    std::uint64_t* men_ = nullptr;
    std::uint64_t* kings_ = nullptr;
    std::uint64_t* enemyMen_ = nullptr;
    std::uint64_t* enemyKings_ = nullptr;
    std::int32_t* enemyCount_ = nullptr;
    std::uint64_t menWas_ = 0;
    std::uint64_t kingsWas_ = 0;
    std::uint64_t enemyMenWas_ = 0;
    std::uint64_t enemyKingsWas_ = 0;
    std::int32_t enemyCountWas_ = 0;
};

// Writes one-step turns of one kind to a list, and with Play also plays each on the board
// and takes it back. Every turn changes the masks at `mover` (and `crownTo`, for a man
// crowned), and a capture the other side's two masks and its piece count; the values
// before the turn are kept here, so playing is storing values worked out from them and
// taking back is storing them again.
template <bool Play, class Visit>
class OneStepWriter : private KeptSide<Play> {
    using Kept = KeptSide<Play>;
    using Kept::enemyCount_, Kept::enemyCountWas_, Kept::enemyKings_, Kept::enemyKingsWas_,
        Kept::enemyMen_, Kept::enemyMenWas_, Kept::kings_, Kept::kingsWas_, Kept::men_,
        Kept::menWas_;

public:
    OneStepWriter(TurnDelta* at, CheckersLogic* board, Role side, Visit& visit)
        : Kept(board, side), at_(at), visit_(visit), board_(board) {}

    // A quiet step of a man that is not crowned: `moved` holds its start and end squares.
    [[gnu::always_inline]] void manStep(std::uint64_t head, std::uint64_t moved) {
        writeHeadAndCaptured(at_++, head, 0);
        if constexpr (Play) {
            *men_ = menWas_ ^ moved;
            visit_(*board_);
            *men_ = menWas_;
        }
    }
    // A quiet step of a man from bit `from` to bit `to`, where it is crowned.
    [[gnu::always_inline]] void manCrowned(std::uint64_t head, std::uint64_t from,
                                           std::uint64_t to) {
        writeHeadAndCaptured(at_++, head, 0);
        if constexpr (Play) {
            *men_ = menWas_ ^ from;
            *kings_ = kingsWas_ ^ to;
            visit_(*board_);
            *kings_ = kingsWas_;
            *men_ = menWas_;
        }
    }
    [[gnu::always_inline]] void kingStep(std::uint64_t head, std::uint64_t moved) {
        writeHeadAndCaptured(at_++, head, 0);
        if constexpr (Play) {
            *kings_ = kingsWas_ ^ moved;
            visit_(*board_);
            *kings_ = kingsWas_;
        }
    }
    // A single capture of `over` by a man or a king (`man`) landing on bit `to`, crowned
    // there when `crowned`; `moved` holds its start and end squares.
    [[gnu::always_inline]] void capture(std::uint64_t head, std::uint64_t moved, std::uint64_t over,
                                        std::uint64_t to, bool man, bool crowned) {
        writeHeadAndCaptured(at_++, head, over);
        if constexpr (Play) {
            const std::uint64_t takenMan = over & enemyMenWas_;
            *enemyMen_ = enemyMenWas_ ^ takenMan;
            *enemyKings_ = enemyKingsWas_ ^ (over ^ takenMan);
            *enemyCount_ = enemyCountWas_ - 1;
            if (!man) {
                *kings_ = kingsWas_ ^ moved;
            } else if (crowned) {
                *men_ = menWas_ ^ moved ^ to;
                *kings_ = kingsWas_ ^ to;
            } else {
                *men_ = menWas_ ^ moved;
            }
            visit_(*board_);
            Kept::restore();
        }
    }
    TurnDelta* end() const { return at_; }

private:
    TurnDelta* at_;
    Visit& visit_;
    CheckersLogic* board_;
};

// The quiet steps of the men `movers` in direction D of a board of side N (by whole-board
// shifts: each mover's step is its bit and that bit moved), those landing on `crownRow`
// crowned.
template <int N, int D, class Writer>
inline void menStepsToward(Writer& w, unsigned manRole, std::uint64_t movers,
                           std::uint64_t crownRow) {
    constexpr int off = kOff<N>[D];
    const std::uint64_t* heads = kHeads<N>.quiet[manRole][D];
    const std::uint64_t* moved = kHeads<N>.quietMoved[D];
    const std::uint64_t crowning = movers & towardBy<off>(crownRow);
    for (std::uint64_t m = movers ^ crowning; m != 0; m &= m - 1) {
        const int sq = std::countr_zero(m);
        w.manStep(heads[sq], moved[sq]);
    }
    for (std::uint64_t m = crowning; m != 0; m &= m - 1) {
        const std::uint64_t b = m & (~m + 1);
        w.manCrowned(heads[std::countr_zero(m)], b, towardBy<-off>(b));
    }
}

template <int N, int D, class Writer>
inline void kingStepsToward(Writer& w, unsigned kingRole, std::uint64_t movers) {
    const std::uint64_t* heads = kHeads<N>.quiet[kingRole][D];
    const std::uint64_t* moved = kHeads<N>.quietMoved[D];
    for (std::uint64_t m = movers; m != 0; m &= m - 1) {
        const int sq = std::countr_zero(m);
        w.kingStep(heads[sq], moved[sq]);
    }
}

// The single captures in direction D of the men and of the kings in `jumpers`.
template <int N, int D, class Writer>
inline void capturesToward(Writer& w, unsigned manRole, unsigned kingRole, std::uint64_t jumpers,
                           std::uint64_t men, std::uint64_t crownRow) {
    constexpr int off = kOff<N>[D];
    const std::uint64_t* manHeads = kHeads<N>.jump[manRole][D];
    const std::uint64_t* kingHeads = kHeads<N>.jump[kingRole][D];
    const std::uint64_t* moved = kHeads<N>.jumpMoved[D];
    for (std::uint64_t m = jumpers & men; m != 0; m &= m - 1) {
        const int sq = std::countr_zero(m);
        const std::uint64_t b = m & (~m + 1);
        const std::uint64_t to = towardBy<-2 * off>(b);
        w.capture(manHeads[sq], moved[sq], towardBy<-off>(b), to, true, (to & crownRow) != 0);
    }
    for (std::uint64_t m = jumpers & ~men; m != 0; m &= m - 1) {
        const int sq = std::countr_zero(m);
        const std::uint64_t b = m & (~m + 1);
        w.capture(kingHeads[sq], moved[sq], towardBy<-off>(b), towardBy<-2 * off>(b), false, false);
    }
}

// True when one of the flying kings `flyers` can capture: along a diagonal, past empty
// squares, an enemy with an empty square right behind it.
inline bool flyingKingCanCapture(const RoleGrid::Geometry& geo, std::uint64_t flyers,
                                 std::uint64_t enemy, std::uint64_t empty) {
    for (std::uint64_t k = flyers; k != 0; k &= k - 1) {
        const int sq = std::countr_zero(k);
        for (int d = 0; d < 4; ++d) {
            const std::uint64_t pieces = geo.ray[sq][d] & ~empty;
            if (pieces == 0) continue;
            const int over = nearestOf(pieces, d);
            if (has(enemy, over) && has(empty, over + geo.off[d])) return true;
        }
    }
    return false;
}

// The directions (bits 0 ... 3) whose masks in `byDirection` are not empty.
inline unsigned directionsOf(const std::uint64_t (&byDirection)[4]) {
    return static_cast<unsigned>(byDirection[0] != 0) |
           static_cast<unsigned>(byDirection[1] != 0) << 1u |
           static_cast<unsigned>(byDirection[2] != 0) << 2u |
           static_cast<unsigned>(byDirection[3] != 0) << 3u;
}

// Plays capture turns of one side, each taken back before the next, by storing values worked
// out from the position's masks and count kept here (nothing with Play off).
template <bool Play>
class CapturePlayer : private KeptSide<Play> {
    using Kept = KeptSide<Play>;
    using Kept::enemyCount_, Kept::enemyCountWas_, Kept::enemyKings_, Kept::enemyKingsWas_,
        Kept::enemyMen_, Kept::enemyMenWas_, Kept::kings_, Kept::kingsWas_, Kept::men_,
        Kept::menWas_;

public:
    CapturePlayer(CheckersLogic* board, Role side) : Kept(board, side) {}

    [[gnu::always_inline]] void play(const TurnDelta& t) const {
        play(bitAt(t.from()), bitAt(t.to), t.crowned(), t.captured, t.length);
    }
    // The capture turn from bit `from` to bit `to` taking the `length` pieces of `captured`,
    // the piece crowned at the end when `crowned`.
    [[gnu::always_inline]] void play(std::uint64_t from, std::uint64_t to, bool crowned,
                                     std::uint64_t captured, int length) const {
        // The piece leaves its square as what it is and lands as a king when it is one or is
        // crowned, else as a man (start and end may be the same square).
        const std::uint64_t manFrom = from & menWas_;
        const std::uint64_t kingFrom = from ^ manFrom;
        const bool endsKing = kingFrom != 0 || crowned;
        const std::uint64_t kingTo = to & (std::uint64_t{0} - static_cast<std::uint64_t>(endsKing));
        *men_ = menWas_ ^ manFrom ^ (to ^ kingTo);
        *kings_ = kingsWas_ ^ kingFrom ^ kingTo;
        const std::uint64_t takenMen = captured & enemyMenWas_;
        *enemyMen_ = enemyMenWas_ ^ takenMen;
        *enemyKings_ = enemyKingsWas_ ^ (captured ^ takenMen);
        *enemyCount_ = enemyCountWas_ - length;
    }
    [[gnu::always_inline]] void takeBack() const { Kept::restore(); }
};

// Plays each turn of `list` from `first` on, and takes it back.
template <class Visit>
inline void playListed(CheckersLogic& board, const TurnList& list, std::size_t first,
                       Visit& visit) {
    LeafPlayer player(board);
    for (std::size_t i = first; i < list.size(); ++i) {
        const TurnDelta t = list.delta(i);
        player.play(board, t);
        visit(board);
        player.takeBack(board, t);
    }
}

// True when one of the `count` capture turns at `kept` starts, captures and ends as `t`
// does: the same captures made in another order. Only sequences can repeat one another.
inline bool repeatsKept(const TurnDelta* kept, std::uint32_t count, const TurnDelta& t) {
    for (std::uint32_t i = 0; i < count; ++i) {
        const TurnDelta& k = kept[i];
        if (k.captured == t.captured && k.step.from == t.step.from && k.to == t.to) return true;
    }
    return false;
}

}  // namespace

template <int N, bool Play, class Rules, class Visit>
[[gnu::always_inline]] inline void TurnGenerator::unorderedSized(const CheckersLogic& logic,
                                                                 CheckersLogic* board, Role side,
                                                                 TurnList& out, Visit& visit,
                                                                 bool unique) {
    const Rules rules(logic);
    const RoleGrid& g = logic.Board;
    const std::uint64_t men = g.mask(side);
    const std::uint64_t kings = g.mask(KingOf(side));
    const std::uint64_t enemy = g.sideMask(Opponent(side));
    const std::uint64_t empty = g.empty();
    const bool black = side == Role::Black;
    const std::uint64_t flyers = rules.flyingKing() ? kings : 0;
    const std::uint64_t shortKings = kings ^ flyers;
    const std::uint64_t up = rules.captureBackward() || black ? men | shortKings : shortKings;
    const std::uint64_t down = rules.captureBackward() || !black ? men | shortKings : shortKings;
    const std::uint64_t jumps[4] = {
        up & towardBy<kOff<N>[0]>(enemy) & towardBy<2 * kOff<N>[0]>(empty),
        up & towardBy<kOff<N>[1]>(enemy) & towardBy<2 * kOff<N>[1]>(empty),
        down & towardBy<kOff<N>[2]>(enemy) & towardBy<2 * kOff<N>[2]>(empty),
        down & towardBy<kOff<N>[3]>(enemy) & towardBy<2 * kOff<N>[3]>(empty)};
    const std::uint64_t anyJump = jumps[0] | jumps[1] | jumps[2] | jumps[3];
    const unsigned manDirs = rules.captureBackward() ? 0xFu : forwardDirections(side);
    const std::uint64_t crownRow = black ? g.geometry().lastRow : g.geometry().firstRow;
    const auto manRole = static_cast<unsigned>(side);
    const auto kingRole = static_cast<unsigned>(KingOf(side));

    // Handled here: boards without flying kings whose turns are all quiet steps, or all
    // captures (captures mandatory). Anything else is the ordered list, played from the
    // list.
    if ((flyers != 0 && flyingKingCanCapture(g.geometry(), flyers, enemy, empty)) ||
        (anyJump != 0 && !rules.captureMandatory())) {
        generateSized<N>(logic, side, out, true);
        if (unique) out.removeDuplicateCaptures();
        if constexpr (Play) playListed(*board, out, 0, visit);
        return;
    }

    if (anyJump != 0) {
        std::uint64_t onward[4];
        onwardJumpers<N>(jumps, men, enemy, empty, manDirs, onward);
        const bool sequences = (onward[0] | onward[1] | onward[2] | onward[3]) != 0;
        // Most often a single capture in all: written and played on its own, without a loop
        // for each direction and kind of piece.
        const unsigned jumpDirs = directionsOf(jumps);
        if (!sequences && (anyJump & (anyJump - 1)) == 0 && (jumpDirs & (jumpDirs - 1)) == 0) {
            const int d = std::countr_zero(jumpDirs);
            const int sq = std::countr_zero(anyJump);
            const bool man = has(men, sq);
            const std::uint64_t over = bitAt(sq + kOff<N>[d]);
            const std::uint64_t to = bitAt(sq + 2 * kOff<N>[d]);
            roomForTurns(out, 1);
            OneStepWriter<Play, Visit> w(out.turns_.data() + out.turnCount_, board, side, visit);
            w.capture(kHeads<N>.jump[man ? manRole : kingRole][d][sq], kHeads<N>.jumpMoved[d][sq],
                      over, to, man, man && (to & crownRow) != 0);
            out.turnCount_ = static_cast<std::uint32_t>(w.end() - out.turns_.data());
            return;
        }
        // Only the longest count, and one capture goes on, in one way only at every landing:
        // its sequence is the position's one turn, walked and played without growing a tree.
        if (sequences && rules.longestOnly()) {
            const std::uint64_t onAll = onward[0] | onward[1] | onward[2] | onward[3];
            const unsigned onDirs = directionsOf(onward);
            const int sq = std::countr_zero(onAll);
            if ((onAll & (onAll - 1)) == 0 && (onDirs & (onDirs - 1)) == 0 &&
                soleSequence<N, Play>(board, side, out, visit, sq, std::countr_zero(onDirs),
                                      has(men, sq), empty, enemy, manDirs, crownRow))
                return;
        }
        // The single captures, unless longer ones exist and only the longest count.
        if (!sequences || !rules.longestOnly()) {
            roomForTurns(out, kMaxShortCaptures);
            OneStepWriter<Play, Visit> w(out.turns_.data() + out.turnCount_, board, side, visit);
            capturesToward<N, 0>(w, manRole, kingRole, jumps[0] & ~onward[0], men, crownRow);
            capturesToward<N, 1>(w, manRole, kingRole, jumps[1] & ~onward[1], men, crownRow);
            capturesToward<N, 2>(w, manRole, kingRole, jumps[2] & ~onward[2], men, crownRow);
            capturesToward<N, 3>(w, manRole, kingRole, jumps[3] & ~onward[3], men, crownRow);
            out.turnCount_ = static_cast<std::uint32_t>(w.end() - out.turns_.data());
        }
        if (!sequences) return;
        // The captures that go on, grown into every complete sequence.
        const std::uint32_t firstSequence = out.turnCount_;
        geo_ = &g.geometry();
        out_ = &out;
        longest_ = 1;
        // Only the longest stay: a sequence shorter than one already found is dropped.
        skipShorter_ = rules.longestOnly();
        for (int d = 0; d < 4; ++d) {
            for (std::uint64_t m = onward[d]; m != 0; m &= m - 1) {
                const int sq = std::countr_zero(m);
                const bool isMan = has(men, sq);
                mover_ = static_cast<std::uint8_t>(isMan ? manRole : kingRole);
                crownRow_ = isMan ? crownRow : 0;
                directions_ = isMan ? manDirs : 0xFu;
                const int over = sq + kOff<N>[d];
                const int to = over + kOff<N>[d];
                path_[0] = makeStep(sq, over, to, d);
                extendShort<N>(1, to, (empty | bitAt(sq) | bitAt(over)) & ~bitAt(to),
                               enemy & ~bitAt(over), bitAt(over));
            }
        }
        // Only the longest, when the rules ask for it: the sequences of the greatest length
        // stay, each played as it is kept. Only sequences can take the same pieces as another
        // turn in another order, so with `unique` only they are compared, with the ones kept.
        CapturePlayer<Play> player(board, side);
        const int longest = longest_;
        std::uint32_t kept = firstSequence;
        for (std::uint32_t i = firstSequence; i < out.turnCount_; ++i) {
            const TurnDelta t = out.turns_[i];
            if (rules.longestOnly() && t.length != longest) continue;
            if (unique && repeatsKept(out.turns_.data() + firstSequence, kept - firstSequence, t))
                continue;
            out.turns_[kept++] = t;
            if constexpr (Play) {
                player.play(t);
                visit(*board);
                player.takeBack();
            }
        }
        out.turnCount_ = kept;
        return;
    }

    roomForTurns(out, kMaxQuietMoves);
    OneStepWriter<Play, Visit> w(out.turns_.data() + out.turnCount_, board, side, visit);
    if (black) {
        menStepsToward<N, 0>(w, manRole, men & towardBy<kOff<N>[0]>(empty), crownRow);
        menStepsToward<N, 1>(w, manRole, men & towardBy<kOff<N>[1]>(empty), crownRow);
    } else {
        menStepsToward<N, 2>(w, manRole, men & towardBy<kOff<N>[2]>(empty), crownRow);
        menStepsToward<N, 3>(w, manRole, men & towardBy<kOff<N>[3]>(empty), crownRow);
    }
    if (flyers != 0) {
        // Flying kings: every empty square of each diagonal up to the first piece.
        const RoleGrid::Geometry& geo = g.geometry();
        for (std::uint64_t k = flyers; k != 0; k &= k - 1) {
            const int sq = std::countr_zero(k);
            const std::uint64_t b = k & (~k + 1);
            for (int d = 0; d < 4; ++d) {
                const std::uint64_t ray = geo.ray[sq][d];
                const std::uint64_t blockers = ray & ~empty;
                for (std::uint64_t reach = blockers == 0 ? ray
                                                         : before(ray, nearestOf(blockers, d), d);
                     reach != 0; reach &= reach - 1) {
                    const int to = std::countr_zero(reach);
                    w.kingStep(packHead(sq, RoleGrid::kNoSquare, to, d, kingRole), b | bitAt(to));
                }
            }
        }
    } else if (kings != 0) {
        kingStepsToward<N, 0>(w, kingRole, kings & towardBy<kOff<N>[0]>(empty));
        kingStepsToward<N, 1>(w, kingRole, kings & towardBy<kOff<N>[1]>(empty));
        kingStepsToward<N, 2>(w, kingRole, kings & towardBy<kOff<N>[2]>(empty));
        kingStepsToward<N, 3>(w, kingRole, kings & towardBy<kOff<N>[3]>(empty));
    }
    out.turnCount_ = static_cast<std::uint32_t>(w.end() - out.turns_.data());
}

template <int N, bool Play, class Visit>
bool TurnGenerator::soleSequence(CheckersLogic* board, Role side, TurnList& out, Visit& visit,
                                 int sq, int dir, bool isMan, std::uint64_t empty,
                                 std::uint64_t enemy, unsigned manDirs, std::uint64_t crownRow) {
    out.reserveMore(1, kMaxSteps);
    // The steps go straight to the list: they are kept only if the walk ends in one turn.
    Step* steps = out.steps_.data() + out.stepCount_;
    const unsigned dirs = isMan ? manDirs : 0xFu;
    const Step first = makeStep(sq, sq + kOff<N>[dir], sq + 2 * kOff<N>[dir], dir);
    std::uint64_t captured = 0;
    int length = 0;
    int at = sq;
    for (;;) {
        steps[length++] = captureOn<N>(at, dir, empty, enemy, captured);
        const unsigned open = shortCapturesOpen<N>(at, empty, enemy) & dirs;
        if (open == 0) break;
        // More than one way on: the sequences branch, and the tree is grown after all.
        if ((open & (open - 1)) != 0) return false;
        dir = std::countr_zero(open);
    }
    if (length < 2) return false;
    const bool crowned = isMan && has(crownRow, at);
    const unsigned piece =
        static_cast<unsigned>(isMan ? side : KingOf(side)) | (crowned ? TurnDelta::kCrowned : 0u);
    TurnDelta* t = out.turns_.data() + out.turnCount_++;
    writeHeadAndCaptured(
        t, headWord(first, static_cast<unsigned>(length), piece, static_cast<unsigned>(at)),
        captured);
    t->first = out.stepCount_;
    out.stepCount_ += static_cast<std::uint32_t>(length);
    if constexpr (Play) {
        CapturePlayer<Play> player(board, side);
        player.play(bitAt(sq), bitAt(at), crowned, captured, length);
        visit(*board);
        player.takeBack();
    }
    return true;
}

std::uint64_t TurnGenerator::countTwoPlies(CheckersLogic& logic, Role side, TurnList& out,
                                           TurnGenerator& next, TurnList& nextOut,
                                           TurnCounting counting) {
    out.clear();
    if (side != Role::White && side != Role::Black) return 0;
    std::uint64_t total = 0;
    WithBoardSize(logic.Board.size(), [&](auto n) {
        total = twoPliesSized<decltype(n)::value>(logic, side, out, next, nextOut, counting);
    });
    return total;
}

template <int N>
std::uint64_t TurnGenerator::twoPliesSized(CheckersLogic& logic, Role side, TurnList& out,
                                           TurnGenerator& next, TurnList& nextOut,
                                           TurnCounting counting) {
    if constexpr (N == 10) {
        if (InternationalRules::match(logic))
            return twoPliesWith<N, InternationalRules>(logic, side, out, next, nextOut, counting);
    } else if constexpr (N == 8) {
        if (EnglishRules::match(logic))
            return twoPliesWith<N, EnglishRules>(logic, side, out, next, nextOut, counting);
    }
    return twoPliesWith<N, RulesOf>(logic, side, out, next, nextOut, counting);
}

template <int N, class Rules>
std::uint64_t TurnGenerator::twoPliesWith(CheckersLogic& logic, Role side, TurnList& out,
                                          TurnGenerator& next, TurnList& nextOut,
                                          TurnCounting counting) {
    // Each turn is played as it is listed, and the position it reaches counted there and
    // then: the turn's kind is known at that point, so playing it needs no tests.
    const Role other = Opponent(side);
    const bool unique = counting.unique;
    // With bulk, the replies counted mostly off the masks, by the code that counts bits with
    // the processor's instruction when it has one.
    const auto countOf = HasBitCountInstruction()
                             ? &TurnGenerator::replyCountWithInstruction<N, Rules>
                             : &TurnGenerator::replyCountPortably<N, Rules>;
    std::uint64_t total = 0;
    auto countReplies = [&](CheckersLogic& board) {
        total += counting.bulk ? (next.*countOf)(board, other, nextOut, unique)
                               : next.lastPlySized<N, Rules>(board, other, nextOut, unique);
    };
    unorderedSized<N, true, Rules>(logic, &logic, side, out, countReplies, unique);
    return total;
}

template <int N, class Rules>
[[gnu::noinline]] std::uint64_t TurnGenerator::lastPlySized(CheckersLogic& logic, Role side,
                                                            TurnList& out, bool unique) {
    out.clear();
    ReachLeaf leaf;
    unorderedSized<N, true, Rules>(logic, &logic, side, out, leaf, unique);
    return out.size();
}

namespace {

// Every square bit of a board of side N (bit ((N + 1) y + x) / 2 of each square with x + y
// even), known when compiling so that the empty squares take no look at the board's
// geometry.
template <int N>
constexpr std::uint64_t kSquares = [] {
    std::uint64_t m = 0;
    for (int y = 0; y < N; ++y) {
        for (int x = y & 1; x < N; x += 2) m |= std::uint64_t{1} << (((N + 1) * y + x) / 2);
    }
    return m;
}();

// A count that the masks do not tell: the turns must be listed to be counted.
constexpr std::uint64_t kListed = ~std::uint64_t{0};

// The complete capture sequences of a count, grown without being written down: how many,
// how many of the greatest length, and how many of three captures or more (only those can
// take the same pieces as another in another order and end on the same square).
struct SequenceTally {
    int longest = 0;
    std::uint64_t all = 0;
    std::uint64_t ofLongest = 0;
    std::uint64_t threeOrMore = 0;

    void add(int length) {
        ++all;
        threeOrMore += length >= 3 ? 1 : 0;
        if (length > longest) {
            longest = length;
            ofLongest = 0;
        }
        ofLongest += length == longest ? 1 : 0;
    }
};

// Grows the sequence of a man or a king that does not fly, `length` captures long and now on
// `sq`, into every complete one, as extendShort does, and adds each to `tally`. `empty` and
// `enemy` are the board as the sequence left it; `dirs` the directions it may capture in.
template <int N>
void tallySequences(int length, int sq, std::uint64_t empty, std::uint64_t enemy, unsigned dirs,
                    SequenceTally& tally) {
    std::uint64_t captured = 0;
    for (;;) {
        unsigned open = shortCapturesOpen<N>(sq, empty, enemy) & dirs;
        if (open == 0) {
            tally.add(length);
            return;
        }
        if ((open & (open - 1)) == 0) {
            // One way on, the common case: followed here rather than by a call.
            captureOn<N>(sq, std::countr_zero(open), empty, enemy, captured);
            ++length;
            continue;
        }
        for (; open != 0; open &= open - 1) {
            const int d = std::countr_zero(open);
            const int over = sq + kOff<N>[d];
            const int to = over + kOff<N>[d];
            tallySequences<N>(length + 1, to, (empty | bitAt(sq) | bitAt(over)) & ~bitAt(to),
                              enemy & ~bitAt(over), dirs, tally);
        }
        return;
    }
}

// The number of turns of a position whose captures are all short and mandatory and some go
// on (in `onward`, by direction; `jumps` all of them): each capture that goes on is grown to
// the end of every sequence and counted there, under longest-capture rules only the longest.
// kListed when two sequences might take the same pieces and `unique` counts them once.
template <int N>
[[gnu::noinline]] std::uint64_t countedSequences(const std::uint64_t (&jumps)[4],
                                                 const std::uint64_t (&onward)[4],
                                                 std::uint64_t men, std::uint64_t empty,
                                                 std::uint64_t enemy, unsigned manDirs,
                                                 bool longestOnly, bool unique) {
    SequenceTally tally;
    for (int d = 0; d < 4; ++d) {
        for (std::uint64_t m = onward[d]; m != 0; m &= m - 1) {
            const int sq = std::countr_zero(m);
            const int over = sq + kOff<N>[d];
            const int to = over + kOff<N>[d];
            tallySequences<N>(1, to, (empty | bitAt(sq) | bitAt(over)) & ~bitAt(to),
                              enemy & ~bitAt(over), has(men, sq) ? manDirs : 0xFu, tally);
        }
    }
    if (unique && tally.threeOrMore >= 2) return kListed;
    if (longestOnly) return tally.ofLongest;
    return tally.all + bitsIn<false>(jumps[0] & ~onward[0], jumps[1] & ~onward[1]) +
           bitsIn<false>(jumps[2] & ~onward[2], jumps[3] & ~onward[3]);
}

// The number of turns of `Side` when the masks tell it: no capture at all (quiet steps, each
// one turn), or short captures only, all of them mandatory; else kListed. Instruction as for
// bitsIn.
template <int N, class Rules, Role Side, bool Instruction>
[[gnu::always_inline]] inline std::uint64_t countedByMasks(const CheckersLogic& logic,
                                                           bool unique) {
    constexpr Role kKing = KingOf(Side);
    constexpr bool kBlack = Side == Role::Black;
    constexpr int kForward = kBlack ? 0 : 2;
    const Rules rules(logic);
    const RoleGrid& g = logic.Board;
    const std::uint64_t men = g.mask(Side);
    const std::uint64_t kings = g.mask(kKing);
    const std::uint64_t enemy = g.mask(Opponent(Side)) | g.mask(KingOf(Opponent(Side)));
    const std::uint64_t empty = kSquares<N> & ~(men | kings | enemy);
    const std::uint64_t flyers = rules.flyingKing() ? kings : 0;
    const std::uint64_t shortKings = kings ^ flyers;
    // The pieces with a short capture each way (men backward only where the rules let them).
    const std::uint64_t up = rules.captureBackward() || kBlack ? men | shortKings : shortKings;
    const std::uint64_t down = rules.captureBackward() || !kBlack ? men | shortKings : shortKings;
    const std::uint64_t jumps[4] = {
        up & towardBy<kOff<N>[0]>(enemy) & towardBy<2 * kOff<N>[0]>(empty),
        up & towardBy<kOff<N>[1]>(enemy) & towardBy<2 * kOff<N>[1]>(empty),
        down & towardBy<kOff<N>[2]>(enemy) & towardBy<2 * kOff<N>[2]>(empty),
        down & towardBy<kOff<N>[3]>(enemy) & towardBy<2 * kOff<N>[3]>(empty)};
    const std::uint64_t anyJump = jumps[0] | jumps[1] | jumps[2] | jumps[3];
    if (anyJump == 0) [[likely]] {
        // Quiet steps, unless a flying king can capture: one turn for each piece and free
        // square it can reach.
        const RoleGrid::Geometry* geo = nullptr;
        if (flyers != 0) {
            geo = &g.geometry();
            if (flyingKingCanCapture(*geo, flyers, enemy, empty)) return kListed;
        }
        std::uint64_t total = bitsIn<Instruction>(men & towardBy<kOff<N>[kForward]>(empty),
                                                  men & towardBy<kOff<N>[kForward + 1]>(empty));
        if (shortKings != 0) {
            total += bitsIn<Instruction>(shortKings & towardBy<kOff<N>[0]>(empty),
                                         shortKings & towardBy<kOff<N>[1]>(empty)) +
                     bitsIn<Instruction>(shortKings & towardBy<kOff<N>[2]>(empty),
                                         shortKings & towardBy<kOff<N>[3]>(empty));
        }
        // A flying king reaches every empty square of each diagonal up to the first piece.
        for (std::uint64_t k = flyers; k != 0; k &= k - 1) {
            const int sq = std::countr_zero(k);
            for (int d = 0; d < 4; ++d) {
                const std::uint64_t ray = geo->ray[sq][d];
                const std::uint64_t blockers = ray & ~empty;
                total += bitsIn<Instruction>(
                    blockers == 0 ? ray : before(ray, nearestOf(blockers, d), d));
            }
        }
        return total;
    }
    // Short captures only, all of them mandatory: a capture that cannot go on is one turn.
    if (flyers != 0 || !rules.captureMandatory()) return kListed;
    const unsigned manDirs = rules.captureBackward() ? 0xFu : forwardDirections(Side);
    std::uint64_t onward[4];
    onwardJumpers<N>(jumps, men, enemy, empty, manDirs, onward);
    if ((onward[0] | onward[1] | onward[2] | onward[3]) == 0)
        return bitsIn<Instruction>(jumps[0], jumps[1]) + bitsIn<Instruction>(jumps[2], jumps[3]);
    return countedSequences<N>(jumps, onward, men, empty, enemy, manDirs, rules.longestOnly(),
                               unique);
}

}  // namespace

template <int N, class Rules, bool Instruction>
[[gnu::always_inline]] inline std::uint64_t TurnGenerator::replyCount(CheckersLogic& logic,
                                                                      Role side, TurnList& out,
                                                                      bool unique) {
    const std::uint64_t counted =
        side == Role::Black ? countedByMasks<N, Rules, Role::Black, Instruction>(logic, unique)
                            : countedByMasks<N, Rules, Role::White, Instruction>(logic, unique);
    if (counted != kListed) [[likely]]
        return counted;
    // Sequences, flying kings' captures or captures beside quiet moves: listed (and played).
    return lastPlySized<N, Rules>(logic, side, out, unique);
}

template <int N, class Rules>
[[gnu::noinline]] CHECKERS_WITH_BIT_COUNT std::uint64_t TurnGenerator::replyCountWithInstruction(
    CheckersLogic& logic, Role side, TurnList& out, bool unique) {
    return replyCount<N, Rules, true>(logic, side, out, unique);
}

template <int N, class Rules>
[[gnu::noinline]] std::uint64_t TurnGenerator::replyCountPortably(CheckersLogic& logic, Role side,
                                                                  TurnList& out, bool unique) {
    return replyCount<N, Rules, false>(logic, side, out, unique);
}

std::uint64_t TurnGenerator::generateAndVisit(
    CheckersLogic& logic, Role side, TurnList& out,
    const std::function<void(const CheckersLogic&)>& reached) {
    out.clear();
    if (side != Role::White && side != Role::Black) return 0;
    auto visit = [&reached](const CheckersLogic& board) { reached(board); };
    WithBoardSize(logic.Board.size(),
                  [&](auto n) { visitSized<decltype(n)::value>(logic, side, out, visit); });
    return out.size();
}

template <int N, class Visit>
void TurnGenerator::visitSized(CheckersLogic& logic, Role side, TurnList& out, Visit& visit) {
    // The same choice of rules as countTwoPlies makes.
    if constexpr (N == 10) {
        if (InternationalRules::match(logic)) {
            unorderedSized<N, true, InternationalRules>(logic, &logic, side, out, visit);
            return;
        }
    } else if constexpr (N == 8) {
        if (EnglishRules::match(logic)) {
            unorderedSized<N, true, EnglishRules>(logic, &logic, side, out, visit);
            return;
        }
    }
    unorderedSized<N, true, RulesOf>(logic, &logic, side, out, visit);
}

}  // namespace Assets::Script
