/*
 * Keeps one game's grid, piece counts and turn history in step while turns are played and taken
 * back, and decides when the game is over. Finding legal turns is left to TurnGenerator; the code
 * here plays what it is given without checking legality. MakeMoveSeq sends each step through
 * MakeMove, crowns at the end and pushes one record, which Undo later reads from the back. A step
 * played through MakeMove alone leaves no record, so Undo cannot take it back.
 */
#include "rules/CheckersLogic.h"

#include "rules/TurnGenerator.h"
#include "rules/TurnList.h"

namespace Assets::Script {

namespace {

// The direction index of a step, from the signs of its displacement.
int directionOf(const CheckersMove& m) {
    const int dx = m.to.x - m.from.x;
    const int dy = m.to.y - m.from.y;
    // Only the signs count, so a long step of a flying king works too. A direction and the one
    // straight back add up to 3: 2,2-4,4 gives 0 and 4,4-2,2 gives 3.
    if (dy > 0) return dx > 0 ? 0 : 1;
    return dx > 0 ? 2 : 3;
}

// The colour in a king's name does not tell its side: a Black man is crowned KING_RED and a White
// man KING_BLACK. redCount follows this test, blackCount the other one.
bool isBlackSide(Role r) {
    return r == Role::Black || r == Role::KING_RED;
}
bool isWhiteSide(Role r) {
    return r == Role::White || r == Role::KING_BLACK;
}

}  // namespace

CheckersLogic::CheckersLogic(int n, const RuleSet& rule) : CheckersPosition(n, rule) {
    PlaceInitialPieces();
}

// Only the base is copied, so histories starts empty and Undo on the copy has nothing to take
// back.
CheckersLogic::CheckersLogic(const CheckersLogic& logic) : CheckersPosition(logic) {}

void CheckersLogic::ApplyRuleSet(const RuleSet& rules) {
    captureBackward = rules.captureBackward;
    flyingKing = rules.flyingKing;
    flyingKingStopAfterCapture = rules.flyingKingStopAfterCapture;
    kingCapturePriority = rules.kingCapturePriority;
    captureMandatory = rules.captureMandatory;
    captureMandatoryMaxMen = rules.captureMandatoryMaxMen;
}

RuleSet CheckersLogic::Rules() const {
    RuleSet r;
    r.captureBackward = captureBackward;
    r.flyingKing = flyingKing;
    r.flyingKingStopAfterCapture = flyingKingStopAfterCapture;
    r.kingCapturePriority = kingCapturePriority;
    r.captureMandatory = captureMandatory;
    r.captureMandatoryMaxMen = captureMandatoryMaxMen;
    return r;
}

// Expects a real piece and an empty square: whatever is not of the Black side counts as White's,
// and a piece already there is not subtracted.
void CheckersLogic::PlacePiece(int x, int y, Role role) {
    Board.set(x, y, role);
    if (isBlackSide(role)) {
        ++redCount;
    } else {
        ++blackCount;
    }
}

void CheckersLogic::PlaceInitialPieces() {
    const int n = boardSize;
    Board = RoleGrid(n);
    for (int y = 0; y < n; ++y) {
        // Starting at y % 2 visits just the squares where x + y is even, the ones pieces stand on.
        for (int x = y % 2; x < n; x += 2) {
            // For n = 8, rows 0 to 2 get Black men, rows 3 and 4 stay empty and rows 5 to 7 get
            // White men: 12 a side.
            if (y < n / 2 - 1) {
                PlacePiece(x, y, Role::Black);
            } else if (y < n - n / 2 + 1) {
                // the two middle rows start empty
            } else {
                PlacePiece(x, y, Role::White);
            }
        }
    }
}

std::vector<Turn> CheckersLogic::GetLegalMoves(Role player) const {
    // One generator per thread keeps its buffers from call to call.
    thread_local TurnGenerator generator;
    thread_local TurnList list;
    generator.generate(*this, player, list);
    // Copied out, because the next call on this thread reuses the list.
    std::vector<Turn> turns;
    turns.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) turns.push_back(list.toTurn(i, Board));
    return turns;
}

void CheckersLogic::GetJumps(Role player, int x, int y, std::vector<CheckersMove>& moves,
                             const CheckersMove* lastMove) const {
    if (player != Role::White && player != Role::Black) return;
    if (((x + y) & 1) != 0) return;  // never a piece there
    Step buf[TurnGenerator::kMaxPieceJumps];
    // Directions run from 0 to 3, so -1 can stand for no earlier capture.
    const int lastDir = lastMove != nullptr ? directionOf(*lastMove) : -1;
    const int count =
        TurnGenerator::singleJumps(*this, Board, player, Board.bitOf(x, y), lastDir, buf);
    for (int i = 0; i < count; ++i) moves.push_back(buf[i].toMove(Board));
}

void CheckersLogic::MakeMove(const CheckersMove& move) {
    Board.set(move.to.x, move.to.y, Board(move.from.x, move.from.y));
    Board.set(move.from.x, move.from.y, Role::NONE);
    if (move.IsJump()) {
        // Read before the square is emptied below, since the role decides which side's count
        // drops.
        const Role r = Board(move.killedPieces.x, move.killedPieces.y);
        if (isBlackSide(r)) {
            --redCount;
        } else if (isWhiteSide(r)) {
            --blackCount;
        }
        Board.set(move.killedPieces.x, move.killedPieces.y, Role::NONE);
    }
}

void CheckersLogic::MakeMoveSeq(const Turn& moves) {
    if (moves.empty()) return;
    HistoryMove h;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const CheckersMove& s = moves[i];
        if (i == 0) {
            // Read before MakeMove empties the square. Side holds the man's role even when a king
            // moves, which is what Undo writes back after a crowning.
            h.Side = isBlackSide(Board(s.from.x, s.from.y)) ? Role::Black : Role::White;
            h.from = s.from;
        }
        if (s.IsJump()) {
            // Recorded before the step removes it, so a captured king comes back as a king.
            h.killedPieces.emplace_back(s.killedPieces, Board(s.killedPieces.x, s.killedPieces.y));
        }
        MakeMove(s);
        // Crowning waits for the last step, so a man that only passes through its crowning row
        // during a capture sequence stays a man. Testing for the man's role keeps the flag off for
        // a king that lands there; otherwise Undo would turn that king into a man.
        if (i + 1 == moves.size()) {
            h.to = s.to;
            const int tx = s.to.x;
            const int ty = s.to.y;
            if (ty == 0 && Board(tx, 0) == Role::White) {
                Board.set(tx, 0, Role::KING_BLACK);
                h.turnedKingAfterMove = true;
            } else if (ty == boardSize - 1 && Board(tx, ty) == Role::Black) {
                Board.set(tx, ty, Role::KING_RED);
                h.turnedKingAfterMove = true;
            }
        }
    }
    histories.push_back(std::move(h));
}

void CheckersLogic::Undo(int numTurns) {
    for (int undone = 0; undone < numTurns && !histories.empty(); ++undone) {
        const HistoryMove& h = histories.back();
        const Role piece = Board(h.to.x, h.to.y);
        // Cleared before the piece is put back: a capture sequence may end on its starting square,
        // and clearing it afterwards would wipe the piece.
        Board.set(h.to.x, h.to.y, Role::NONE);
        Board.set(h.from.x, h.from.y, piece);
        for (const HistoryMove::KilledPiece& k : h.killedPieces) {
            Board.set(k.position.x, k.position.y, k.role);
            if (isWhiteSide(k.role)) {
                ++blackCount;
            } else if (isBlackSide(k.role)) {
                ++redCount;
            }
        }
        if (h.turnedKingAfterMove) Board.set(h.from.x, h.from.y, h.Side);
        // Comes last because h refers to the record removed here.
        histories.pop_back();
    }
}

bool CheckersLogic::HasLegalMove(Role player) const {
    return TurnGenerator::hasAnyTurn(*this, player);
}

Role CheckersLogic::CheckEndGameGetWinner(Role currentTurn) const {
    // A side without pieces has lost whoever is to move, so the counts settle it before any search
    // for turns.
    if (redCount <= 0) return Role::White;
    if (blackCount <= 0) return Role::Black;
    if (HasLegalMove(currentTurn)) return Role::NONE;
    // A side that has pieces but no legal turn loses when it is to move.
    if (currentTurn == Role::White) return Role::Black;
    if (currentTurn == Role::Black) return Role::White;
    return Role::NONE;
}

}  // namespace Assets::Script
