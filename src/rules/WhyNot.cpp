#include "rules/WhyNot.h"

#include <algorithm>
#include <cstdlib>

#include "rules/CheckersMove.h"
#include "rules/LandingChoice.h"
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

// The squares the legal captures start on (those taking at least `atLeast` pieces), bottom
// row first.
std::vector<Position> capturingPieces(const std::vector<Turn>& legal, std::size_t atLeast = 1) {
    std::vector<Position> pieces;
    for (const Turn& t : legal) {
        if (!isCapture(t) || t.size() < atLeast) continue;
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
        v.pieces = capturingPieces(n.legal, v.longest);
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
    v.pieces = {p};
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

bool landsOn(const Turn& t, Position to) {
    return std::any_of(t.begin(), t.end(), [&](const CheckersMove& m) { return m.to == to; });
}

// Why no turn of the selected piece on `from` lands on `to` after the landings `passed`
// already pressed; Legal when `to` selects another piece.
PressVerdict judgeLanding(const CheckersLogic& logic, Role side, const Narrowing& n, Position from,
                          const std::vector<Position>& passed, Position to) {
    if (pieceAt(logic, to) != Role::NONE) return judgePiece(logic, side, n, to);
    PressVerdict v;
    v.pieces = {from};
    // Halfway through a capture the piece has a path already: anything off it is off the
    // path, whatever the rules would say of the piece's square.
    if (!passed.empty()) {
        v.reason = PressReason::NotOnPath;
        return v;
    }
    const auto wanted = std::find_if(n.free.begin(), n.free.end(), [&](const Turn& t) {
        return startsOn(t, from) && landsOn(t, to);
    });
    if (wanted != n.free.end()) {
        const Turn& turn = *wanted;
        return narrowedBy(n, [&](const std::vector<Turn>& turns) { return contains(turns, turn); });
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
    // The presses before the last, taken as the board takes them: a selection, then the
    // landings it accepts; a refused landing drops the selection and is judged as a new one.
    Position selected{-1, -1};
    std::vector<Position> passed;
    for (std::size_t i = 0; i + 1 < presses.size(); ++i) {
        const Position p = presses[i];
        if (selected != Position{-1, -1}) {
            std::vector<Position> landings = passed;
            landings.push_back(p);
            const LandingChoice choice = ChooseByLandings(n.legal, selected, landings);
            if (choice.outcome == LandingChoice::Outcome::Chosen) return v;
            if (choice.outcome == LandingChoice::Outcome::Narrowed) {
                passed = std::move(landings);
                continue;
            }
        }
        selected = anyStartingOn(n.legal, p) ? p : Position{-1, -1};
        passed.clear();
    }
    const Position last = presses.back();
    if (selected == Position{-1, -1}) return judgePiece(logic, side, n, last);
    std::vector<Position> landings = passed;
    landings.push_back(last);
    if (ChooseByLandings(n.legal, selected, landings).outcome != LandingChoice::Outcome::NoTurn)
        return v;
    return judgeLanding(logic, side, n, selected, passed, last);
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
        case PressReason::NotOnPath:
            return "that square is not on the piece's path";
    }
    return "legal";
}

std::string DescribeVerdictForBoard(const PressVerdict& verdict) {
    const bool many = verdict.pieces.size() > 1;
    switch (verdict.reason) {
        case PressReason::Legal:
            return "Legal.";
        case PressReason::ComputersTurn:
            return "It is the computer's turn.";
        case PressReason::EmptySquare:
            return "That square is empty.";
        case PressReason::OpponentsPiece:
            return "The marked piece belongs to the other side.";
        case PressReason::NoMove:
            return "The marked piece has no move.";
        case PressReason::CaptureCompulsory:
            return many ? "A capture is compulsory: the marked pieces can take."
                        : "A capture is compulsory: the marked piece can take.";
        case PressReason::LongestCaptureOnly:
            return std::string("Take the most pieces: the marked ") + (many ? "pieces" : "piece") +
                   " can take " + std::to_string(verdict.longest) + ".";
        case PressReason::KingCaptureFirst:
            return many ? "Kings capture first: the marked kings can take."
                        : "Kings capture first: the marked king can take.";
        case PressReason::ManForwardOnly:
            return "The marked man moves forward only.";
        case PressReason::NotOnPath:
            return "That square is not on the marked piece's path.";
    }
    return "Legal.";
}

}  // namespace Assets::Script
