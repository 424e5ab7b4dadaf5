#include "rules/TurnGenerator.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "rules/GeneratorParts.h"

// The ordered generator: the turns in the game's order, capture sequences grown square by
// square. The order-free list is in UnorderedTurns.cpp, the counting of a perft run's last
// plies in PerftCounting.cpp, the parts they share in GeneratorParts.h.
namespace Assets::Script {

using namespace GeneratorParts;

namespace {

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

}  // namespace

std::uint64_t TurnGenerator::shortJumpers(const CheckersPosition& logic, const RoleGrid& g,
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

int TurnGenerator::singleJumps(const CheckersPosition& logic, const RoleGrid& grid, Role side,
                               int sq, int lastDir, Step* out) {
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

bool TurnGenerator::hasAnyTurn(const CheckersPosition& logic, Role side) {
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

void TurnGenerator::generate(const CheckersPosition& logic, Role side, TurnList& out) {
    generateAny(logic, side, out, true);
}

void TurnGenerator::generateCaptures(const CheckersPosition& logic, Role side, TurnList& out) {
    generateAny(logic, side, out, false);
}

void TurnGenerator::generateAny(const CheckersPosition& logic, Role side, TurnList& out,
                                bool withQuiet) {
    out.clear();
    if (side != Role::White && side != Role::Black) return;
    // No other board has diagonals of a fixed bit distance: it has no turns.
    WithBoardSize(logic.Board.size(),
                  [&](auto n) { generateSized<decltype(n)::value>(logic, side, out, withQuiet); });
}

template <int N>
void TurnGenerator::generateSized(const CheckersPosition& logic, Role side, TurnList& out,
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
void TurnGenerator::addCaptures(const CheckersPosition& logic, Role side, const Jumpers& jumpers,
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
void TurnGenerator::addQuietMoves(const CheckersPosition& logic, TurnList& out) const {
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

// The sizes the order-free list calls these for (UnorderedTurns.h).
template void TurnGenerator::generateSized<2>(const CheckersPosition&, Role, TurnList&, bool);
template void TurnGenerator::generateSized<4>(const CheckersPosition&, Role, TurnList&, bool);
template void TurnGenerator::generateSized<6>(const CheckersPosition&, Role, TurnList&, bool);
template void TurnGenerator::generateSized<8>(const CheckersPosition&, Role, TurnList&, bool);
template void TurnGenerator::generateSized<10>(const CheckersPosition&, Role, TurnList&, bool);
template void TurnGenerator::extendShort<2>(int, int, std::uint64_t, std::uint64_t, std::uint64_t);
template void TurnGenerator::extendShort<4>(int, int, std::uint64_t, std::uint64_t, std::uint64_t);
template void TurnGenerator::extendShort<6>(int, int, std::uint64_t, std::uint64_t, std::uint64_t);
template void TurnGenerator::extendShort<8>(int, int, std::uint64_t, std::uint64_t, std::uint64_t);
template void TurnGenerator::extendShort<10>(int, int, std::uint64_t, std::uint64_t, std::uint64_t);

}  // namespace Assets::Script
