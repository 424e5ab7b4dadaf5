#include "rules/TurnGenerator.h"

#include <algorithm>
#include <bit>

namespace Assets::Script {

namespace {

// True when bit `t` (any int) is set in `m`; bits outside 0 ... 63 are never set.
inline bool has(std::uint64_t m, int t) {
    return static_cast<unsigned>(t) < 64u && ((m >> t) & 1u) != 0;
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

inline Step makeStep(int from, int over, int to, int dir) {
    return Step{static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(over),
                static_cast<std::uint8_t>(to), static_cast<std::uint8_t>(dir)};
}

// Plays one capture step on a scratch grid (the captured piece leaves at once), and back.
inline Role takeStep(RoleGrid& g, Role mover, Role enemyMan, const Step& s) {
    g.mask(mover) ^= bitAt(s.from) | bitAt(s.to);
    const std::uint64_t over = bitAt(s.over);
    const Role taken = (g.mask(enemyMan) & over) != 0 ? enemyMan : KingOf(enemyMan);
    g.mask(taken) &= ~over;
    return taken;
}
inline void untakeStep(RoleGrid& g, Role mover, Role taken, const Step& s) {
    g.mask(taken) |= bitAt(s.over);
    g.mask(mover) ^= bitAt(s.from) | bitAt(s.to);
}

}  // namespace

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
    int count = 0;

    if (isKing && logic.flyingKing) {
        // Flying king: along each diagonal, past empty squares to the first piece; if it is
        // an enemy, every empty square right behind it is a landing square.
        for (int d = 0; d < 4; ++d) {
            if (lastDir >= 0 && d == 3 - lastDir) continue;  // never straight back
            const int off = geo.off[d];
            int t = sq + off;
            while (has(empty, t)) t += off;
            if (!has(enemy, t)) continue;
            const int over = t;
            for (t = over + off; has(empty, t); t += off) {
                out[count++] = makeStep(sq, over, t, d);
                if (logic.flyingKingStopAfterCapture) break;
            }
        }
        return count;
    }
    if (!isMan && !isKing) return 0;

    // Short captures: men always, kings when they do not fly.
    const bool onlyForward = isMan && !logic.captureBackward;
    for (int d = 0; d < 4; ++d) {
        if (onlyForward && !isForward(side, d)) continue;
        const int off = geo.off[d];
        if (has(enemy, sq + off) && has(empty, sq + 2 * off))
            out[count++] = makeStep(sq, sq + off, sq + 2 * off, d);
    }
    return count;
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

void TurnGenerator::generate(const CheckersLogic& logic, Role side, TurnList& out) {
    out.clear();
    if (side != Role::White && side != Role::Black) return;
    addCaptures(logic, side, out);
    // Quiet moves, when there is no capture or captures are optional.
    if (out.turns_.empty() || !logic.captureMandatory) addQuietMoves(logic, side, out);
}

void TurnGenerator::generateCaptures(const CheckersLogic& logic, Role side, TurnList& out) {
    out.clear();
    if (side != Role::White && side != Role::Black) return;
    addCaptures(logic, side, out);
}

void TurnGenerator::addCaptures(const CheckersLogic& logic, Role side, TurnList& out) {
    const RoleGrid& g = logic.Board;
    const Role king = KingOf(side);

    // Step 1: every single capture, in scan order. Only pieces that pass the quick
    // filter (and flying kings, whose reach the filter does not see) are looked at.
    std::uint64_t candidates = shortJumpers(logic, g, side);
    if (logic.flyingKing) candidates |= g.mask(king);
    if (candidates == 0) return;
    Step* jumps = jumps_.data();
    int jumpCount = 0;
    for (std::uint64_t c = candidates; c != 0; c &= c - 1) {
        jumpCount += singleJumps(logic, g, side, std::countr_zero(c), -1, jumps + jumpCount);
    }
    if (jumpCount == 0) return;

    // Step 2: king priority (only while captures are optional): the kings' captures,
    // collected from the last to the first, replace the list when there are any.
    if (logic.kingCapturePriority && !logic.captureMandatory) {
        Step* kings = kingJumps_.data();
        int kingCount = 0;
        const std::uint64_t kingSquares = g.mask(king);
        for (int i = jumpCount - 1; i >= 0; --i) {
            if (has(kingSquares, jumps[i].from)) kings[kingCount++] = jumps[i];
        }
        if (kingCount > 0) {
            jumps = kings;
            jumpCount = kingCount;
        }
    }

    // Step 3: grow each single capture into every complete sequence, depth first, on a
    // scratch grid where each captured piece is removed as soon as it is jumped.
    work_ = g;
    logic_ = &logic;
    out_ = &out;
    const Role enemyMan = Opponent(side);
    for (int i = 0; i < jumpCount; ++i) {
        const Step& j = jumps[i];
        const Role mover = has(g.mask(side), j.from) ? side : king;
        const Role taken = takeStep(work_, mover, enemyMan, j);
        path_[0] = j;
        extendSequence(1);
        untakeStep(work_, mover, taken, j);
    }

    // Step 4: longest first, equal lengths in generation order.
    sortLongestFirst(out);

    // Step 5: only the sequences with the most captures, when the rules ask for it.
    if (logic.captureMandatoryMaxMen && out.turns_.size() >= 2) {
        const std::uint32_t longest = out.turns_.front().length;
        auto firstShort =
            std::find_if(out.turns_.begin(), out.turns_.end(),
                         [longest](const TurnList::Entry& e) { return e.length < longest; });
        out.turns_.erase(firstShort, out.turns_.end());
    }
}

void TurnGenerator::extendSequence(int length) {
    const Step& last = path_[length - 1];
    const Role piece = work_.piece(last.to);
    const Role side = SideOf(piece);

    Step next[kMaxPieceJumps];
    const int count = singleJumps(*logic_, work_, side, last.to, last.dir, next);
    if (count == 0) {
        // The path is complete: record it as one turn.
        TurnList& out = *out_;
        out.turns_.push_back(TurnList::Entry{static_cast<std::uint32_t>(out.steps_.size()),
                                             static_cast<std::uint32_t>(length)});
        out.steps_.insert(out.steps_.end(), path_, path_ + length);
        return;
    }
    const Role enemyMan = Opponent(side);
    for (int i = 0; i < count; ++i) {
        const Step& m = next[i];
        const Role taken = takeStep(work_, piece, enemyMan, m);
        path_[length] = m;
        extendSequence(length + 1);
        untakeStep(work_, piece, taken, m);
    }
}

void TurnGenerator::sortLongestFirst(TurnList& out) {
    auto& turns = out.turns_;
    std::uint32_t longest = 0;
    bool sorted = true;
    for (std::size_t i = 0; i < turns.size(); ++i) {
        longest = std::max(longest, turns[i].length);
        if (i > 0 && turns[i].length > turns[i - 1].length) sorted = false;
    }
    if (sorted) return;
    // A stable bucket pass per length, longest first.
    sorted_.clear();
    for (std::uint32_t len = longest; len >= 1; --len) {
        for (const TurnList::Entry& e : turns) {
            if (e.length == len) sorted_.push_back(e);
        }
    }
    turns.swap(sorted_);
}

void TurnGenerator::addQuietMoves(const CheckersLogic& logic, Role side, TurnList& out) const {
    const RoleGrid& g = logic.Board;
    const RoleGrid::Geometry& geo = g.geometry();
    const std::uint64_t empty = g.empty();
    const std::uint64_t men = g.mask(side);
    const std::uint64_t kings = g.mask(KingOf(side));
    const int f = side == Role::Black ? 0 : 2;
    auto emit = [&out](int from, int to, int d) {
        out.turns_.push_back(TurnList::Entry{static_cast<std::uint32_t>(out.steps_.size()), 1});
        out.steps_.push_back(makeStep(from, RoleGrid::kNoSquare, to, d));
    };

    // Men that can step at all, and every king, in scan order.
    const std::uint64_t movers =
        (men & (toward(empty, geo.off[f]) | toward(empty, geo.off[f + 1]))) | kings;
    for (std::uint64_t m = movers; m != 0; m &= m - 1) {
        const int sq = std::countr_zero(m);
        if (has(men, sq)) {
            if (has(empty, sq + geo.off[f])) emit(sq, sq + geo.off[f], f);
            if (has(empty, sq + geo.off[f + 1])) emit(sq, sq + geo.off[f + 1], f + 1);
        } else if (logic.flyingKing) {
            // By distance first, then direction; a direction closes at its first occupied
            // or off-board square.
            int at[4] = {sq, sq, sq, sq};
            unsigned open = 0xF;
            while (open != 0) {
                for (int d = 0; d < 4; ++d) {
                    if ((open & (1u << d)) == 0) continue;
                    at[d] += geo.off[d];
                    if (has(empty, at[d])) {
                        emit(sq, at[d], d);
                    } else {
                        open &= ~(1u << d);
                    }
                }
            }
        } else {
            for (int d = 0; d < 4; ++d) {
                if (has(empty, sq + geo.off[d])) emit(sq, sq + geo.off[d], d);
            }
        }
    }
}

}  // namespace Assets::Script
