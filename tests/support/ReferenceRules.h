#pragma once

// A second, deliberately plain implementation of the game's rules, used by the tests as an
// independent opinion on what the engine must answer.
//
// It is written straight from the rules of the game, step by step and without any cleverness:
// the board is a std::vector of columns of Role, every capture step of a sequence is explored
// on a fresh copy of the whole position, and turns are plain vectors. It shares only the
// plain data types (Role, Position, CheckersMove, Turn, HistoryMove, RuleSet) with the
// engine, so that its answers can be compared with the engine's directly.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "rules/CheckersLogic.h"
#include "rules/CheckersMove.h"
#include "rules/HistoryMove.h"
#include "rules/Position.h"
#include "rules/Role.h"
#include "rules/RuleSet.h"

namespace TestSupport {

class ReferenceRules {
public:
    using Role = Assets::Script::Role;
    using CheckersMove = Assets::Script::CheckersMove;
    using Turn = Assets::Script::Turn;
    using HistoryMove = Assets::Script::HistoryMove;
    using Position = Assets::Script::Position;
    using RuleSet = Assets::Script::RuleSet;
    using Grid = std::vector<std::vector<Role>>;  // grid[x][y]

    // Takes the size, the six flags, the grid and both counts of `logic`; the history starts
    // empty (as a copy of a game does).
    explicit ReferenceRules(const Assets::Script::CheckersLogic& logic)
        : n(logic.BoardSize()),
          captureBackward(logic.captureBackward),
          flyingKing(logic.flyingKing),
          flyingKingStopAfterCapture(logic.flyingKingStopAfterCapture),
          kingCapturePriority(logic.kingCapturePriority),
          captureMandatory(logic.captureMandatory),
          captureMandatoryMaxMen(logic.captureMandatoryMaxMen),
          board(static_cast<std::size_t>(n),
                std::vector<Role>(static_cast<std::size_t>(n), Role::NONE)),
          redCount(logic.RedPieces()),
          blackCount(logic.BlackPieces()) {
        for (int x = 0; x < n; ++x) {
            for (int y = 0; y < n; ++y) at(x, y) = logic.PieceAt(x, y);
        }
    }

    // A copy of the position and rules without history.
    ReferenceRules Clone() const {
        ReferenceRules copy = *this;
        copy.histories.clear();
        return copy;
    }

    // ---- accessors -------------------------------------------------------------------

    int BoardSize() const { return n; }
    Role PieceAt(int x, int y) const {
        return board[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
    }
    int RedPieces() const { return redCount; }
    int BlackPieces() const { return blackCount; }
    const Grid& Board() const { return board; }
    const std::vector<HistoryMove>& Histories() const { return histories; }
    RuleSet Rules() const {
        return RuleSet{captureBackward,     flyingKing,       flyingKingStopAfterCapture,
                       kingCapturePriority, captureMandatory, captureMandatoryMaxMen};
    }

    // True when `logic` holds the same grid and counts as this position.
    bool SamePosition(const Assets::Script::CheckersLogic& logic) const {
        if (logic.BoardSize() != n || logic.RedPieces() != redCount ||
            logic.BlackPieces() != blackCount) {
            return false;
        }
        for (int x = 0; x < n; ++x) {
            for (int y = 0; y < n; ++y) {
                if (logic.PieceAt(x, y) != PieceAt(x, y)) return false;
            }
        }
        return true;
    }

    // ---- move generation ---------------------------------------------------------------

    // Every legal turn of `player`, in the game's order; empty for "no turn at all".
    std::vector<Turn> GetLegalMoves(Role player) const {
        // Only the two sides have turns.
        if (player != Role::White && player != Role::Black) return {};

        // Every single capture, board scanned row by row.
        std::vector<CheckersMove> jumps;
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) GetJumps(player, x, y, jumps, nullptr);
        }

        // King priority, only while captures are optional. The list is walked from
        // its last element to its first, so the kings' captures come out reversed.
        if (kingCapturePriority && !captureMandatory) {
            std::vector<CheckersMove> kingJumps;
            for (int i = static_cast<int>(jumps.size()) - 1; i >= 0; --i) {
                const CheckersMove& j = jumps[static_cast<std::size_t>(i)];
                if (PieceAt(j.from.x, j.from.y) == KingRole(player)) kingJumps.push_back(j);
            }
            if (!kingJumps.empty()) jumps = kingJumps;
        }

        // Grow every single capture into its complete capture turns.
        std::vector<Turn> turns = getAllJumpSequences(jumps);

        // Longest first; turns of equal length keep their order.
        std::stable_sort(turns.begin(), turns.end(),
                         [](const Turn& a, const Turn& b) { return a.size() > b.size(); });

        // Only the longest capture turns when the most captures are required.
        if (captureMandatoryMaxMen && turns.size() >= 2) {
            const std::size_t longest = turns.front().size();
            std::vector<Turn> kept;
            for (const Turn& t : turns) {
                if (t.size() >= longest) kept.push_back(t);
            }
            turns = kept;
        }

        // Quiet moves after the captures, when there is no capture or capturing is
        // optional.
        if (turns.empty() || !captureMandatory) {
            for (int y = 0; y < n; ++y) {
                for (int x = 0; x < n; ++x) AddQuietMoves(player, x, y, turns);
            }
        }

        return turns;
    }

    // Appends every single capture the piece on (x, y) can make for `player`.
    void GetJumps(Role player, int x, int y, std::vector<CheckersMove>& moves,
                  const CheckersMove* lastMove) const {
        if (player != Role::White && player != Role::Black) return;
        const Role p = PieceAt(x, y);
        // Flying kings scan whole diagonals.
        if (p == KingRole(player) && flyingKing) {
            GetFlyingKingJumps(player, x, y, moves, lastMove);
            return;
        }
        // Only the player's own pieces capture.
        if (p != player && p != KingRole(player)) return;
        // Short captures in the direction order.
        for (int d = 0; d < 4; ++d) {
            const int dx = kDx[d];
            const int dy = kDy[d];
            if (CanJump(player, x, y, x + dx, y + dy, x + 2 * dx, y + 2 * dy)) {
                moves.emplace_back(x, y, x + dx, y + dy, x + 2 * dx, y + 2 * dy);
            }
        }
    }

    // Every complete capture turn that begins with one of `possibleJumps`, grouped by first
    // step in the order of `possibleJumps`.
    std::vector<Turn> getAllJumpSequences(const std::vector<CheckersMove>& possibleJumps) const {
        std::vector<Turn> result;
        for (const CheckersMove& j : possibleJumps) {
            Turn path{j};
            ReferenceRules c = Clone();
            c.MakeMove(j);
            getMoveSequenceRecuresively(c, result, path, j);
        }
        return result;
    }

    // Depth-first extension of `path`, whose last step `lastJump` is already played on `logic`.
    static void getMoveSequenceRecuresively(const ReferenceRules& logic, std::vector<Turn>& result,
                                            Turn& path, const CheckersMove& lastJump) {
        // The side of the capturing piece.
        const Role r = logic.PieceAt(lastJump.to.x, lastJump.to.y);
        Role side = r;
        if (r == Role::KING_RED) side = Role::Black;
        if (r == Role::KING_BLACK) side = Role::White;

        // Its next single captures (a flying king never turns straight back).
        std::vector<CheckersMove> next;
        logic.GetJumps(side, lastJump.to.x, lastJump.to.y, next, &lastJump);

        // No further capture: the path is a complete turn.
        if (next.empty()) {
            result.push_back(path);
            return;
        }

        // One branch per further capture, each on its own copy.
        for (const CheckersMove& m : next) {
            ReferenceRules c = logic.Clone();
            path.push_back(m);
            c.MakeMove(m);
            getMoveSequenceRecuresively(c, result, path, m);
            path.pop_back();
        }
    }

    // ---- playing and taking back ------------------------------------------------------

    // Plays one step: no history, no crowning.
    void MakeMove(const CheckersMove& move) {
        at(move.to.x, move.to.y) = PieceAt(move.from.x, move.from.y);
        at(move.from.x, move.from.y) = Role::NONE;
        if (move.IsJump()) {
            const Role r = PieceAt(move.killedPieces.x, move.killedPieces.y);
            if (r == Role::Black || r == Role::KING_RED) --redCount;
            if (r == Role::White || r == Role::KING_BLACK) --blackCount;
            at(move.killedPieces.x, move.killedPieces.y) = Role::NONE;
        }
    }

    // Plays a whole turn, crowns at its end and records it.
    void MakeMoveSeq(const Turn& moves) {
        HistoryMove h;
        for (std::size_t i = 0; i < moves.size(); ++i) {
            const CheckersMove& s = moves[i];
            if (i == 0) {
                const Role mover = PieceAt(s.from.x, s.from.y);
                h.Side =
                    (mover == Role::Black || mover == Role::KING_RED) ? Role::Black : Role::White;
                h.from = s.from;
            }
            if (s.IsJump()) {
                h.killedPieces.emplace_back(s.killedPieces,
                                            PieceAt(s.killedPieces.x, s.killedPieces.y));
            }
            MakeMove(s);
            if (i + 1 == moves.size()) {
                h.to = s.to;
                const int tx = s.to.x;
                const int ty = s.to.y;
                if (ty == 0 && PieceAt(tx, 0) == Role::White) {
                    at(tx, 0) = Role::KING_BLACK;
                    h.turnedKingAfterMove = true;
                }
                if (ty == n - 1 && PieceAt(tx, ty) == Role::Black) {
                    at(tx, ty) = Role::KING_RED;
                    h.turnedKingAfterMove = true;
                }
                histories.push_back(h);
            }
        }
    }

    // Takes back up to numTurns recorded turns, newest first.
    void Undo(int numTurns) {
        int removed = 0;
        while (removed < numTurns && !histories.empty()) {
            const HistoryMove h = histories.back();
            const Role piece = PieceAt(h.to.x, h.to.y);
            at(h.to.x, h.to.y) = Role::NONE;
            at(h.from.x, h.from.y) = piece;
            for (const HistoryMove::KilledPiece& k : h.killedPieces) {
                at(k.position.x, k.position.y) = k.role;
                if (k.role == Role::White || k.role == Role::KING_BLACK) ++blackCount;
                if (k.role == Role::Black || k.role == Role::KING_RED) ++redCount;
            }
            if (h.turnedKingAfterMove) at(h.from.x, h.from.y) = h.Side;
            histories.pop_back();
            ++removed;
        }
    }

    // The winner, or NONE while the game goes on.
    Role CheckEndGameGetWinner(Role currentTurn) const {
        if (redCount <= 0) return Role::White;
        if (blackCount <= 0) return Role::Black;
        if (!GetLegalMoves(currentTurn).empty()) return Role::NONE;
        if (currentTurn == Role::White) return Role::Black;
        if (currentTurn == Role::Black) return Role::White;
        return Role::NONE;
    }

private:
    // The direction order (+1,+1), (-1,+1), (+1,-1), (-1,-1).
    static constexpr int kDx[4] = {+1, -1, +1, -1};
    static constexpr int kDy[4] = {+1, +1, -1, -1};

    static Role KingRole(Role side) {
        if (side == Role::White) return Role::KING_BLACK;
        if (side == Role::Black) return Role::KING_RED;
        return Role::NONE;
    }

    Role& at(int x, int y) {
        return board[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
    }
    bool OnBoard(int x, int y) const { return x >= 0 && x < n && y >= 0 && y < n; }

    // May the piece on the from square move to the to square without capturing?
    bool CanStep(Role player, int fromX, int fromY, int toX, int toY) const {
        if (!OnBoard(toX, toY)) return false;
        if (PieceAt(toX, toY) != Role::NONE) return false;
        const Role p = PieceAt(fromX, fromY);
        if (player == Role::Black) return p != Role::Black || toY >= fromY;
        if (player == Role::White) return p != Role::White || toY <= fromY;
        return false;
    }

    // May the piece on the from square capture the piece on the over square, landing on to?
    bool CanJump(Role player, int fromX, int fromY, int overX, int overY, int toX, int toY) const {
        if (!OnBoard(toX, toY)) return false;
        if (PieceAt(toX, toY) != Role::NONE) return false;
        const Role over = PieceAt(overX, overY);
        if (player == Role::Black) {
            if (!captureBackward && toY < fromY && PieceAt(fromX, fromY) == Role::Black)
                return false;
            return over == Role::White || over == Role::KING_BLACK;
        }
        if (player == Role::White) {
            if (!captureBackward && toY > fromY && PieceAt(fromX, fromY) == Role::White)
                return false;
            return over == Role::Black || over == Role::KING_RED;
        }
        return false;
    }

    bool IsOccupiedSquare(int x, int y) const {
        return OnBoard(x, y) && PieceAt(x, y) != Role::NONE;
    }

    // A flying king scans every direction but the one straight back along its last capture.
    void GetFlyingKingJumps(Role player, int x, int y, std::vector<CheckersMove>& moves,
                            const CheckersMove* lastMove) const {
        for (int d = 0; d < 4; ++d) {
            if (lastMove != nullptr) {
                const int sx = Sign(lastMove->to.x - lastMove->from.x);
                const int sy = Sign(lastMove->to.y - lastMove->from.y);
                if (kDx[d] == -sx && kDy[d] == -sy) continue;
            }
            GetFlyingJumpsInDirection(player, x, y, kDx[d], kDy[d], moves);
        }
    }

    // The captures of a flying king along one diagonal.
    void GetFlyingJumpsInDirection(Role player, int x, int y, int dx, int dy,
                                   std::vector<CheckersMove>& moves) const {
        for (int i = 1; i < n; ++i) {
            const int ex = x + i * dx;
            const int ey = y + i * dy;
            if (!OnBoard(ex, ey)) return;             // left the board: nothing to capture
            if (!IsOccupiedSquare(ex, ey)) continue;  // pass over empty squares
            const Role e = PieceAt(ex, ey);
            if (e == player || e == KingRole(player)) return;  // own piece blocks
            // An enemy piece: every free landing square behind it, up to the first that fails.
            for (int j = i + 1;; ++j) {
                const int lx = x + j * dx;
                const int ly = y + j * dy;
                if (!CanJump(player, x, y, ex, ey, lx, ly)) return;
                moves.emplace_back(x, y, ex, ey, lx, ly);
                if (flyingKingStopAfterCapture) return;
            }
        }
    }

    // The quiet moves of the piece on (x, y), appended as one-step turns.
    void AddQuietMoves(Role player, int x, int y, std::vector<Turn>& turns) const {
        const Role p = PieceAt(x, y);
        if (p != player && p != KingRole(player)) return;
        if (p == KingRole(player) && flyingKing) {
            // By distance, then direction; a direction closes at its first failing square.
            bool open[4] = {true, true, true, true};
            for (int k = 1; k <= n - 1; ++k) {
                for (int d = 0; d < 4; ++d) {
                    if (!open[d]) continue;
                    const int tx = x + k * kDx[d];
                    const int ty = y + k * kDy[d];
                    if (CanStep(player, x, y, tx, ty)) {
                        turns.push_back(Turn{CheckersMove(x, y, tx, ty)});
                    } else {
                        open[d] = false;
                    }
                }
            }
            return;
        }
        for (int d = 0; d < 4; ++d) {
            if (CanStep(player, x, y, x + kDx[d], y + kDy[d])) {
                turns.push_back(Turn{CheckersMove(x, y, x + kDx[d], y + kDy[d])});
            }
        }
    }

    static int Sign(int v) { return (v > 0) - (v < 0); }

    int n;
    bool captureBackward;
    bool flyingKing;
    bool flyingKingStopAfterCapture;
    bool kingCapturePriority;
    bool captureMandatory;
    bool captureMandatoryMaxMen;
    Grid board;
    int redCount;
    int blackCount;
    std::vector<HistoryMove> histories;
};

// Counts the positions `depth` turns deep with `side` to move, by playing and taking back
// every legal turn; a side without a turn contributes 0, depth 0 counts 1.
inline std::uint64_t ReferencePerft(ReferenceRules& rules, Assets::Script::Role side, int depth) {
    if (depth == 0) return 1;
    const Assets::Script::Role other = side == Assets::Script::Role::White
                                           ? Assets::Script::Role::Black
                                           : Assets::Script::Role::White;
    std::uint64_t count = 0;
    for (const Assets::Script::Turn& t : rules.GetLegalMoves(side)) {
        rules.MakeMoveSeq(t);
        count += ReferencePerft(rules, other, depth - 1);
        rules.Undo(1);
    }
    return count;
}

}  // namespace TestSupport
