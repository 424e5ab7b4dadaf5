#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "rules/CheckersPosition.h"
#include "rules/Role.h"
#include "rules/RoleGrid.h"
#include "rules/TurnFlip.h"
#include "rules/TurnList.h"

// The parts of the move generator that its files share: square bits and whole-board shifts,
// the head words of one-step turns, the writers and players of one-step and capture turns.
// The ordered generator (TurnGenerator.cpp), the order-free list (UnorderedTurns.h) and the
// counting of a perft run's last plies (PerftCounting.cpp) are built from them; they are
// inline so that each of those compiles its hot path whole.
namespace Assets::Script::GeneratorParts {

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
inline constexpr int kOff[4] = {(N + 2) / 2, N / 2, -(N / 2), -((N + 2) / 2)};

// toward() with a distance known when compiling.
template <int Off>
inline std::uint64_t towardBy(std::uint64_t m) {
    if constexpr (Off > 0) {
        return m >> Off;
    } else {
        return m << -Off;
    }
}

// The rules the order-free lists look at, as the game has them (the counting also has them
// fixed when compiling, for the rule sets it counts most).
struct RulesOf {
    explicit RulesOf(const CheckersPosition& logic) : logic_(logic) {}
    bool captureBackward() const { return logic_.captureBackward; }
    bool flyingKing() const { return logic_.flyingKing; }
    bool captureMandatory() const { return logic_.captureMandatory; }
    bool longestOnly() const { return logic_.captureMandatoryMaxMen; }

private:
    const CheckersPosition& logic_;
};

// What the last ply of a count does with each position it reaches: nothing but have it
// stand on the board.
struct ReachLeaf {
    void operator()(const CheckersPosition& board) const { PositionReached(board); }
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
inline constexpr HeadTables<N> kHeads = makeHeads<N>();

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

// The masks and piece count that a turn of `side` may change, and their values before it,
// kept so that playing a turn is storing values worked out from them and taking it back is
// storing them again (nothing is kept with Play off).
template <bool Play>
class KeptSide {
protected:
    KeptSide(CheckersPosition* board, Role side) {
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
    OneStepWriter(TurnDelta* at, CheckersPosition* board, Role side, Visit& visit)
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
    CheckersPosition* board_;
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
    CapturePlayer(CheckersPosition* board, Role side) : Kept(board, side) {}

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
inline void playListed(CheckersPosition& board, const TurnList& list, std::size_t first,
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

}  // namespace Assets::Script::GeneratorParts
