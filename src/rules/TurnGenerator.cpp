#include "rules/TurnGenerator.h"

#include <algorithm>

namespace Assets::Script {

namespace {

constexpr std::uint8_t kEmpty = 0;

// Side of a cell value: 1 White, 2 Black, 0 empty or off-board.
constexpr std::uint8_t kSideOfCell[16] = {0, 1, 2, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

inline bool isEnemy(std::uint8_t cell, std::uint8_t enemy) { return kSideOfCell[cell] == enemy; }

// Directions a man may step in: the Black side toward higher y, the White side lower.
inline bool isForward(std::uint8_t side, int dir) {
    return side == static_cast<std::uint8_t>(Role::Black) ? dir < 2 : dir >= 2;
}

}  // namespace

int TurnGenerator::singleJumps(const CheckersLogic& logic, const RoleGrid& grid, Role side,
                               int sq, int lastDir, Step* out) {
    const auto man = static_cast<std::uint8_t>(side);
    const auto king = static_cast<std::uint8_t>(KingOf(side));
    const auto enemy = static_cast<std::uint8_t>(Opponent(side));
    const std::uint8_t piece = grid.cell(sq);
    int count = 0;

    if (piece == king && logic.flyingKing) {
        // Flying king: along each diagonal, past empty squares to the first piece; if it is
        // an enemy, every empty square right behind it is a landing square.
        for (int d = 0; d < 4; ++d) {
            if (lastDir >= 0 && d == 3 - lastDir) continue;  // never straight back
            const int off = kDir[d];
            int t = sq + off;
            while (grid.cell(t) == kEmpty) t += off;
            if (!isEnemy(grid.cell(t), enemy)) continue;
            const int over = t;
            for (t = over + off; grid.cell(t) == kEmpty; t += off) {
                out[count++] = Step{static_cast<std::uint8_t>(sq), static_cast<std::uint8_t>(over),
                                    static_cast<std::uint8_t>(t), static_cast<std::uint8_t>(d)};
                if (logic.flyingKingStopAfterCapture) break;
            }
        }
        return count;
    }
    if (piece != man && piece != king) return 0;

    // Short captures: men always, kings when they do not fly.
    const bool menOnlyForward = !logic.captureBackward && piece == man;
    for (int d = 0; d < 4; ++d) {
        if (menOnlyForward && !isForward(man, d)) continue;
        const int over = sq + kDir[d];
        if (!isEnemy(grid.cell(over), enemy)) continue;
        const int to = over + kDir[d];
        if (grid.cell(to) != kEmpty) continue;
        out[count++] = Step{static_cast<std::uint8_t>(sq), static_cast<std::uint8_t>(over),
                            static_cast<std::uint8_t>(to), static_cast<std::uint8_t>(d)};
    }
    return count;
}

bool TurnGenerator::hasAnyTurn(const CheckersLogic& logic, Role side) {
    if (side != Role::White && side != Role::Black) return false;
    const RoleGrid& g = logic.Board;
    const int n = logic.boardSize;
    const auto man = static_cast<std::uint8_t>(side);
    const auto king = static_cast<std::uint8_t>(KingOf(side));

    // A quiet step is the common answer and the cheapest to find.
    for (int y = 0; y < n; ++y) {
        for (int x = y & 1; x < n; x += 2) {
            const int sq = RoleGrid::index(x, y);
            const std::uint8_t c = g.cell(sq);
            if (c == man) {
                const int d0 = side == Role::Black ? 0 : 2;
                if (g.cell(sq + kDir[d0]) == kEmpty || g.cell(sq + kDir[d0 + 1]) == kEmpty)
                    return true;
            } else if (c == king) {
                for (int off : kDir) {
                    if (g.cell(sq + off) == kEmpty) return true;
                }
            }
        }
    }
    Step buf[4 * 9];
    for (int y = 0; y < n; ++y) {
        for (int x = y & 1; x < n; x += 2) {
            const int sq = RoleGrid::index(x, y);
            const std::uint8_t c = g.cell(sq);
            if ((c == man || c == king) && singleJumps(logic, g, side, sq, -1, buf) > 0)
                return true;
        }
    }
    return false;
}

void TurnGenerator::generate(const CheckersLogic& logic, Role side, TurnList& out) {
    out.clear();
    if (side != Role::White && side != Role::Black) return;
    const RoleGrid& g = logic.Board;
    const int n = logic.boardSize;
    const auto man = static_cast<std::uint8_t>(side);
    const auto king = static_cast<std::uint8_t>(KingOf(side));

    // Step 1: every single capture, in scan order.
    jumps_.clear();
    Step buf[4 * 9];
    for (int y = 0; y < n; ++y) {
        for (int x = y & 1; x < n; x += 2) {
            const int sq = RoleGrid::index(x, y);
            const std::uint8_t c = g.cell(sq);
            if (c != man && c != king) continue;
            const int k = singleJumps(logic, g, side, sq, -1, buf);
            jumps_.insert(jumps_.end(), buf, buf + k);
        }
    }

    if (!jumps_.empty()) {
        // Step 2: king priority (only while captures are optional): the kings' captures,
        // collected from the last to the first, replace the list when there are any.
        if (logic.kingCapturePriority && !logic.captureMandatory) {
            kingJumps_.clear();
            for (auto it = jumps_.rbegin(); it != jumps_.rend(); ++it) {
                if (g.cell(it->from) == king) kingJumps_.push_back(*it);
            }
            if (!kingJumps_.empty()) jumps_.swap(kingJumps_);
        }

        // Step 3: grow each single capture into every complete sequence, depth first,
        // on a scratch grid where each captured piece is removed as soon as it is jumped.
        work_ = g;
        logic_ = &logic;
        out_ = &out;
        for (const Step& j : jumps_) {
            const std::uint8_t mover = work_.cell(j.from);
            const std::uint8_t taken = work_.cell(j.over);
            work_.setCell(j.from, kEmpty);
            work_.setCell(j.to, mover);
            work_.setCell(j.over, kEmpty);
            path_[0] = j;
            extendSequence(1);
            work_.setCell(j.over, taken);
            work_.setCell(j.to, kEmpty);
            work_.setCell(j.from, mover);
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

    // Step 6: quiet moves, when there is no capture or captures are optional.
    if (out.turns_.empty() || !logic.captureMandatory) addQuietMoves(logic, side, out);
}

void TurnGenerator::extendSequence(int length) {
    const Step& last = path_[length - 1];
    const std::uint8_t piece = work_.cell(last.to);
    const Role side = SideOf(static_cast<Role>(piece));

    Step next[4 * 9];
    const int count = singleJumps(*logic_, work_, side, last.to, last.dir, next);
    if (count == 0) {
        // The path is complete: record it as one turn.
        TurnList& out = *out_;
        out.turns_.push_back(TurnList::Entry{static_cast<std::uint32_t>(out.steps_.size()),
                                             static_cast<std::uint32_t>(length)});
        out.steps_.insert(out.steps_.end(), path_, path_ + length);
        return;
    }
    for (int i = 0; i < count; ++i) {
        const Step m = next[i];
        const std::uint8_t taken = work_.cell(m.over);
        work_.setCell(m.from, kEmpty);
        work_.setCell(m.to, piece);
        work_.setCell(m.over, kEmpty);
        path_[length] = m;
        extendSequence(length + 1);
        work_.setCell(m.over, taken);
        work_.setCell(m.to, kEmpty);
        work_.setCell(m.from, piece);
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
    const int n = logic.boardSize;
    const auto man = static_cast<std::uint8_t>(side);
    const auto king = static_cast<std::uint8_t>(KingOf(side));
    auto emit = [&out](int from, int to, int d) {
        out.turns_.push_back(TurnList::Entry{static_cast<std::uint32_t>(out.steps_.size()), 1});
        out.steps_.push_back(Step{static_cast<std::uint8_t>(from), 0, static_cast<std::uint8_t>(to),
                                  static_cast<std::uint8_t>(d)});
    };

    for (int y = 0; y < n; ++y) {
        for (int x = y & 1; x < n; x += 2) {
            const int sq = RoleGrid::index(x, y);
            const std::uint8_t c = g.cell(sq);
            if (c == king && logic.flyingKing) {
                // By distance first, then direction; a direction closes at its first
                // occupied or off-board square.
                unsigned open = 0xF;
                for (int k = 1; k < n && open != 0; ++k) {
                    for (int d = 0; d < 4; ++d) {
                        if ((open & (1u << d)) == 0) continue;
                        const int t = sq + k * kDir[d];
                        if (g.cell(t) == kEmpty) {
                            emit(sq, t, d);
                        } else {
                            open &= ~(1u << d);
                        }
                    }
                }
            } else if (c == man || c == king) {
                for (int d = 0; d < 4; ++d) {
                    if (c == man && !isForward(man, d)) continue;
                    const int t = sq + kDir[d];
                    if (g.cell(t) == kEmpty) emit(sq, t, d);
                }
            }
        }
    }
}

}  // namespace Assets::Script
