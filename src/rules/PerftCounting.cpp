#include "rules/TurnGenerator.h"

#include <bit>
#include <cstdint>
#include <functional>

#include "rules/BitCount.h"
#include "rules/GeneratorParts.h"
#include "rules/UnorderedTurns.h"

// The generator's counting of a perft run's last two plies (countTwoPlies): each turn of the
// side to move played as it is listed, and the replies in the position it reaches counted
// there, each played, or with bulk counting only their number, mostly read off the masks; with
// unique counting, capture turns that take the same pieces in another order count once. The
// rule sets counted most are compiled with their rules fixed. generateAndVisit checks what
// the counting plays.
namespace Assets::Script {

using namespace GeneratorParts;

namespace {

// The rules the order-free lists look at fixed when compiling, for the rule sets counted most.
template <bool Backward, bool Flying, bool Mandatory, bool Longest>
struct FixedRules {
    explicit FixedRules(const CheckersPosition& /*logic*/) {}
    static constexpr bool captureBackward() { return Backward; }
    static constexpr bool flyingKing() { return Flying; }
    static constexpr bool captureMandatory() { return Mandatory; }
    static constexpr bool longestOnly() { return Longest; }
    static bool match(const CheckersPosition& logic) {
        return logic.captureBackward == Backward && logic.flyingKing == Flying &&
               logic.captureMandatory == Mandatory && logic.captureMandatoryMaxMen == Longest;
    }
};
// The international game, and the English one.
using InternationalRules = FixedRules<true, true, true, true>;
using EnglishRules = FixedRules<false, false, true, false>;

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

std::uint64_t TurnGenerator::countTwoPlies(CheckersPosition& logic, Role side, TurnList& out,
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
std::uint64_t TurnGenerator::twoPliesSized(CheckersPosition& logic, Role side, TurnList& out,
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
std::uint64_t TurnGenerator::twoPliesWith(CheckersPosition& logic, Role side, TurnList& out,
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
    auto countReplies = [&](CheckersPosition& board) {
        total += counting.bulk ? (next.*countOf)(board, other, nextOut, unique)
                               : next.lastPlySized<N, Rules>(board, other, nextOut, unique);
    };
    unorderedSized<N, true, Rules>(logic, &logic, side, out, countReplies, unique);
    return total;
}

template <int N, class Rules>
[[gnu::noinline]] std::uint64_t TurnGenerator::lastPlySized(CheckersPosition& logic, Role side,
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
[[gnu::always_inline]] inline std::uint64_t countedByMasks(const CheckersPosition& logic,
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
[[gnu::always_inline]] inline std::uint64_t TurnGenerator::replyCount(CheckersPosition& logic,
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
    CheckersPosition& logic, Role side, TurnList& out, bool unique) {
    return replyCount<N, Rules, true>(logic, side, out, unique);
}

template <int N, class Rules>
[[gnu::noinline]] std::uint64_t TurnGenerator::replyCountPortably(CheckersPosition& logic,
                                                                  Role side, TurnList& out,
                                                                  bool unique) {
    return replyCount<N, Rules, false>(logic, side, out, unique);
}

std::uint64_t TurnGenerator::generateAndVisit(
    CheckersPosition& logic, Role side, TurnList& out,
    const std::function<void(const CheckersPosition&)>& reached) {
    out.clear();
    if (side != Role::White && side != Role::Black) return 0;
    auto visit = [&reached](const CheckersPosition& board) { reached(board); };
    WithBoardSize(logic.Board.size(),
                  [&](auto n) { visitSized<decltype(n)::value>(logic, side, out, visit); });
    return out.size();
}

template <int N, class Visit>
void TurnGenerator::visitSized(CheckersPosition& logic, Role side, TurnList& out, Visit& visit) {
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
