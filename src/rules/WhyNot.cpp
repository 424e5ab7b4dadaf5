#include "rules/WhyNot.h"

#include <algorithm>
#include <cstdlib>

#include "rules/CheckersMove.h"
#include "rules/RuleSet.h"

namespace Assets::Script {

namespace {

bool onBoard(const CheckersLogic& logic, Position p) {
    return p.x >= 0 && p.y >= 0 && p.x < logic.BoardSize() && p.y < logic.BoardSize();
}

Role pieceAt(const CheckersLogic& logic, Position p) {
    return onBoard(logic, p) ? logic.PieceAt(p.x, p.y) : Role::NONE;
}

bool startsOn(const Turn& t, Position p) {
    return !t.empty() && t.front().from == p;
}

bool isCapture(const Turn& t) {
    return !t.empty() && t.front().IsJump();
}

bool anyStartingOn(const std::vector<Turn>& turns, Position p) {
    return std::any_of(turns.begin(), turns.end(), [&](const Turn& t) { return startsOn(t, p); });
}

bool contains(const std::vector<Turn>& turns, const Turn& turn) {
    return std::find(turns.begin(), turns.end(), turn) != turns.end();
}

// The turns the rules would offer with the three flags that only narrow the choice
// (compulsory capture, king priority, longest capture) set as given; the flags that shape
// the moves themselves stay as the game has them.
std::vector<Turn> turnsUnder(const CheckersLogic& logic, Role side, bool mandatory, bool kingFirst,
                             bool longest, bool backward) {
    RuleSet rules = logic.Rules();
    rules.captureMandatory = mandatory;
    rules.kingCapturePriority = kingFirst;
    rules.captureMandatoryMaxMen = longest;
    rules.captureBackward = backward;
    CheckersLogic copy = logic.Clone();
    copy.ApplyRuleSet(rules);
    return copy.GetLegalMoves(side);
}

// The turns of each narrowing step, from free choice to the game's own rules.
struct Narrowing {
    std::vector<Turn> free;       // any turn the pieces can make
    std::vector<Turn> mandatory;  // after compulsory capture
    std::vector<Turn> kingFirst;  // after king priority
    std::vector<Turn> legal;      // after longest capture: the game's answer

    Narrowing(const CheckersLogic& logic, Role side)
        : free(turnsUnder(logic, side, false, false, false, logic.captureBackward)),
          mandatory(
              turnsUnder(logic, side, logic.captureMandatory, false, false, logic.captureBackward)),
          kingFirst(turnsUnder(logic, side, logic.captureMandatory, logic.kingCapturePriority,
                               false, logic.captureBackward)),
          legal(logic.GetLegalMoves(side)) {}
};

// The squares the legal captures start on, bottom row first.
std::vector<Position> capturingPieces(const std::vector<Turn>& legal) {
    std::vector<Position> pieces;
    for (const Turn& t : legal) {
        if (!isCapture(t)) continue;
        if (std::find(pieces.begin(), pieces.end(), t.front().from) == pieces.end())
            pieces.push_back(t.front().from);
    }
    std::sort(pieces.begin(), pieces.end(), [](const Position& a, const Position& b) {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
    return pieces;
}

// Which narrowing step took away what `kept(list)` finds in the free turns.
template <typename Kept>
PressVerdict narrowedBy(const Narrowing& n, Kept kept) {
    PressVerdict v;
    if (!kept(n.mandatory)) {
        v.reason = PressReason::CaptureCompulsory;
        v.pieces = capturingPieces(n.legal);
    } else if (!kept(n.kingFirst)) {
        v.reason = PressReason::KingCaptureFirst;
        v.pieces = capturingPieces(n.legal);
    } else {
        v.reason = PressReason::LongestCaptureOnly;
        for (const Turn& t : n.legal) {
            if (isCapture(t)) v.longest = std::max(v.longest, t.size());
        }
    }
    return v;
}

bool isMan(Role piece) {
    return piece == Role::White || piece == Role::Black;
}

// True when `to` lies behind the man on `from`: below it for Black, above it for White.
bool behind(Role man, Position from, Position to) {
    return man == Role::Black ? to.y < from.y : to.y > from.y;
}

// Why the piece on `p` cannot be selected; Legal when it can.
PressVerdict judgePiece(const CheckersLogic& logic, Role side, const Narrowing& n, Position p) {
    PressVerdict v;
    if (anyStartingOn(n.legal, p)) return v;
    const Role piece = pieceAt(logic, p);
    if (piece == Role::NONE) {
        v.reason = PressReason::EmptySquare;
        return v;
    }
    if (SideOf(piece) != side) {
        v.reason = PressReason::OpponentsPiece;
        return v;
    }
    if (anyStartingOn(n.free, p))
        return narrowedBy(n,
                          [&](const std::vector<Turn>& turns) { return anyStartingOn(turns, p); });
    if (isMan(piece)) {
        // Free squares behind it, or a capture backward that the rules do not allow.
        const int back = piece == Role::Black ? -1 : 1;
        for (const int dx : {-1, 1}) {
            const Position to{p.x + dx, p.y + back};
            if (onBoard(logic, to) && pieceAt(logic, to) == Role::NONE) {
                v.reason = PressReason::ManForwardOnly;
                return v;
            }
        }
        if (!logic.captureBackward &&
            anyStartingOn(turnsUnder(logic, side, false, false, false, true), p)) {
            v.reason = PressReason::ManForwardOnly;
            return v;
        }
    }
    v.reason = PressReason::NoMove;
    return v;
}

// Why the selected piece on `from` cannot end its turn on `to`; Legal when it can, or when
// `to` selects another piece.
PressVerdict judgeLanding(const CheckersLogic& logic, Role side, const Narrowing& n, Position from,
                          Position to) {
    PressVerdict v;
    const auto endsOn = [&](const Turn& t) { return startsOn(t, from) && t.back().to == to; };
    if (std::any_of(n.legal.begin(), n.legal.end(), endsOn)) return v;
    if (pieceAt(logic, to) != Role::NONE) return judgePiece(logic, side, n, to);

    const auto freeTurn = std::find_if(n.free.begin(), n.free.end(), endsOn);
    if (freeTurn != n.free.end()) {
        const Turn& wanted = *freeTurn;
        return narrowedBy(n,
                          [&](const std::vector<Turn>& turns) { return contains(turns, wanted); });
    }
    for (const Turn& t : n.legal) {
        if (!startsOn(t, from)) continue;
        for (std::size_t i = 0; i + 1 < t.size(); ++i) {
            if (t[i].to == to) {
                v.reason = PressReason::CaptureGoesOn;
                return v;
            }
        }
    }
    const Role piece = pieceAt(logic, from);
    v.reason = isMan(piece) && behind(piece, from, to) ? PressReason::ManForwardOnly
                                                       : PressReason::NotOnPath;
    return v;
}

std::string square(Position p) {
    return std::to_string(p.x) + "," + std::to_string(p.y);
}

// "the piece on 2,2" or "the pieces on 2,2, 4,2 and 6,2".
std::string naming(const char* one, const char* many, const std::vector<Position>& pieces) {
    std::string text = pieces.size() == 1 ? one : many;
    text += " on ";
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) text += i + 1 == pieces.size() ? " and " : ", ";
        text += square(pieces[i]);
    }
    return text;
}

}  // namespace

PressVerdict WhyNot(const CheckersLogic& logic, Role side, Mover mover,
                    const std::vector<Position>& presses) {
    PressVerdict v;
    if (mover == Mover::Computer) {
        v.reason = PressReason::ComputersTurn;
        return v;
    }
    if (presses.empty()) return v;
    const Narrowing n(logic, side);
    if (presses.size() >= 2) {
        const Position from = presses[presses.size() - 2];
        if (anyStartingOn(n.legal, from)) return judgeLanding(logic, side, n, from, presses.back());
    }
    return judgePiece(logic, side, n, presses.back());
}

std::string DescribeVerdict(const PressVerdict& verdict) {
    switch (verdict.reason) {
        case PressReason::Legal:
            return "legal";
        case PressReason::ComputersTurn:
            return "it is the computer's turn";
        case PressReason::EmptySquare:
            return "that square is empty";
        case PressReason::OpponentsPiece:
            return "that piece belongs to the other side";
        case PressReason::NoMove:
            return "this piece has no move";
        case PressReason::CaptureCompulsory:
            return "a capture is compulsory: " + naming("the piece", "the pieces", verdict.pieces) +
                   " can take";
        case PressReason::LongestCaptureOnly:
            return "only the longest capture may be played: it takes " +
                   std::to_string(verdict.longest) + " pieces";
        case PressReason::KingCaptureFirst:
            return "a king's capture comes first: " +
                   naming("the king", "the kings", verdict.pieces) + " can take";
        case PressReason::ManForwardOnly:
            return "this man moves forward only";
        case PressReason::CaptureGoesOn:
            return "the capture goes on from there: press the square where it ends";
        case PressReason::NotOnPath:
            return "that square is not on the piece's path";
    }
    return "legal";
}

}  // namespace Assets::Script
