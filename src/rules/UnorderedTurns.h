#pragma once

#include <bit>
#include <cstdint>

#include "rules/GeneratorParts.h"
#include "rules/Role.h"
#include "rules/RoleGrid.h"
#include "rules/TurnGenerator.h"
#include "rules/TurnList.h"

// The generator's order-free list (TurnGenerator::unorderedSized): the same turns as the
// ordered list, written straight from the masks, each played on the board as it is listed
// when asked to. Its entry points are in UnorderedTurns.cpp; the counting of a perft run's
// last plies (PerftCounting.cpp) compiles it too, with rules fixed when compiling and visits
// of its own, so it is whole and inline here.
namespace Assets::Script {

// The order-free list falls back on the ordered one and grows its capture sequences with the
// ordered generator's walk: those are compiled once, in TurnGenerator.cpp, for every board
// size the generator plays.
extern template void TurnGenerator::generateSized<2>(const CheckersPosition&, Role, TurnList&,
                                                     bool);
extern template void TurnGenerator::generateSized<4>(const CheckersPosition&, Role, TurnList&,
                                                     bool);
extern template void TurnGenerator::generateSized<6>(const CheckersPosition&, Role, TurnList&,
                                                     bool);
extern template void TurnGenerator::generateSized<8>(const CheckersPosition&, Role, TurnList&,
                                                     bool);
extern template void TurnGenerator::generateSized<10>(const CheckersPosition&, Role, TurnList&,
                                                      bool);
extern template void TurnGenerator::extendShort<2>(int, int, std::uint64_t, std::uint64_t,
                                                   std::uint64_t);
extern template void TurnGenerator::extendShort<4>(int, int, std::uint64_t, std::uint64_t,
                                                   std::uint64_t);
extern template void TurnGenerator::extendShort<6>(int, int, std::uint64_t, std::uint64_t,
                                                   std::uint64_t);
extern template void TurnGenerator::extendShort<8>(int, int, std::uint64_t, std::uint64_t,
                                                   std::uint64_t);
extern template void TurnGenerator::extendShort<10>(int, int, std::uint64_t, std::uint64_t,
                                                    std::uint64_t);

inline void TurnGenerator::roomForTurns(TurnList& out, std::uint32_t turns) {
    if (out.turnCount_ + turns > out.turnRoom_) [[unlikely]]
        out.grow(turns, 0);
}

template <int N, bool Play, class Rules, class Visit>
[[gnu::always_inline]] inline void TurnGenerator::unorderedSized(const CheckersPosition& logic,
                                                                 CheckersPosition* board, Role side,
                                                                 TurnList& out, Visit& visit,
                                                                 bool unique) {
    using namespace GeneratorParts;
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
bool TurnGenerator::soleSequence(CheckersPosition* board, Role side, TurnList& out, Visit& visit,
                                 int sq, int dir, bool isMan, std::uint64_t empty,
                                 std::uint64_t enemy, unsigned manDirs, std::uint64_t crownRow) {
    using namespace GeneratorParts;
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

}  // namespace Assets::Script
