#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "rules/CheckersPosition.h"
#include "rules/Role.h"
#include "rules/RoleGrid.h"
#include "rules/TurnList.h"

namespace Assets::Script {

// How TurnGenerator::countTwoPlies counts. By default every listed turn is played and counts.
struct TurnCounting {
    // The second turn is counted from the number of the other side's turns, none of them
    // listed or played where the masks tell their number.
    bool bulk = false;
    // Of the capture turns that start on the same square, take the same pieces and end on
    // the same square (the same captures in another order), only the first listed is kept,
    // played and counted, at both turns.
    bool unique = false;
};

// The move generator: the legal turns of a side, complete capture sequences included, in
// exactly the order the game defines (board scanned row by row from y = 0, x from 0; the
// four directions (+1,+1), (-1,+1), (+1,-1), (-1,-1); capture turns longest first, turns
// of equal length in generation order; quiet moves after the captures). Searches that
// order the turns themselves, and counting, may take the same turns in an order of the
// generator's own (generateUnordered, generateAndPlay, countTwoPlies), listed with
// whole-board shifts: quiet steps per direction, single captures straight from the masks.
// For the rule sets counted most (international on 10 x 10, English on 8 x 8) the counting
// is compiled with those rules fixed.
//
// It keeps its scratch buffers between calls, so one generator per thread (or per search)
// allocates only while the buffers grow. Generation never changes the position.
class TurnGenerator {
public:
    // Longest possible turn: every step captures one of at most 50 pieces.
    static constexpr int kMaxSteps = 50;
    // Most single captures one piece can have: a flying king, 4 directions, 8 landings.
    static constexpr int kMaxPieceJumps = 4 * 9;

    // Fills `out` with the legal turns of `side` (White or Black); empty when the side has
    // no turn or `side` is not a side.
    void generate(const CheckersPosition& logic, Role side, TurnList& out);

    // Fills `out` with the capture turns only, exactly as generate() lists them before the
    // quiet moves; the quiet moves that generate() would add are left out.
    void generateCaptures(const CheckersPosition& logic, Role side, TurnList& out);

    // Fills `out` with exactly the turns generate() lists (the same turns with the same
    // steps, as many times each) in an order of its own: for searches that order the turns
    // themselves, and for counting.
    void generateUnordered(const CheckersPosition& logic, Role side, TurnList& out);

    // The same list, each turn played on `logic` and taken back as soon as it is listed, so
    // that every listed turn's position stands on the board once: the last ply of a perft
    // run. Returns the number of turns; `logic` is back in its position afterwards.
    std::uint64_t generateAndPlay(CheckersPosition& logic, Role side, TurnList& out);

    // The positions two turns deep, counted as generateAndPlay counts one turn deep: each
    // turn of `side` listed into `out` and played, and in each position it reaches, the
    // other side's turns listed by `next` into `nextOut`, each played and taken back; then
    // the turn taken back. Returns the number of positions; `logic` is back in its position.
    std::uint64_t countTwoPlies(CheckersPosition& logic, Role side, TurnList& out,
                                TurnGenerator& next, TurnList& nextOut, TurnCounting counting = {});

    // The same as generateAndPlay, calling `reached` with the board each time a played
    // turn's position stands on it: for checking what the counting plays.
    std::uint64_t generateAndVisit(CheckersPosition& logic, Role side, TurnList& out,
                                   const std::function<void(const CheckersPosition&)>& reached);

    // True when `side` has at least one legal turn.
    static bool hasAnyTurn(const CheckersPosition& logic, Role side);

    // Writes to `out` the single captures of the piece on square bit `sq` of `grid` for
    // `side`, under the rules of `logic`, and returns how many. `lastDir` is the direction
    // of the capture that brought the piece there, or -1 at the start of a turn (flying
    // kings never turn straight back). `out` must have room for kMaxPieceJumps steps.
    static int singleJumps(const CheckersPosition& logic, const RoleGrid& grid, Role side, int sq,
                           int lastDir, Step* out);

    // The pieces of `side` that have a short capture (a man's, or a king's when kings do
    // not fly): a quick filter before looking at single pieces.
    static std::uint64_t shortJumpers(const CheckersPosition& logic, const RoleGrid& grid,
                                      Role side);

private:
    // Either list, by the board's size: captures only unless `withQuiet`.
    void generateAny(const CheckersPosition& logic, Role side, TurnList& out, bool withQuiet);
    // The same for a board of side N, whose diagonal steps are then constants; captures
    // only unless `withQuiet`.
    template <int N>
    void generateSized(const CheckersPosition& logic, Role side, TurnList& out, bool withQuiet);
    // The unordered list for a board of side N; with Play, each turn is also played on
    // `board` (the position of `logic`) and taken back.
    // `visit` is called with `board` each time a played turn's position stands on it.
    // Rules gives the rules it looks at, from the game or fixed when compiling.
    // With `unique`, only the first of the capture turns that repeat one another's start,
    // captured pieces and end is kept.
    template <int N, bool Play, class Rules, class Visit>
    void unorderedSized(const CheckersPosition& logic, CheckersPosition* board, Role side,
                        TurnList& out, Visit& visit, bool unique = false);
    // countTwoPlies for a board of side N, by its rules, and the last ply it counts with: each
    // turn played (lastPlySized), or only the turns' number (replyCount, by the processor's
    // instruction for counting bits or portably; `out` is for the positions whose number the
    // masks do not tell).
    template <int N>
    std::uint64_t twoPliesSized(CheckersPosition& logic, Role side, TurnList& out,
                                TurnGenerator& next, TurnList& nextOut, TurnCounting counting);
    template <int N, class Rules>
    std::uint64_t twoPliesWith(CheckersPosition& logic, Role side, TurnList& out,
                               TurnGenerator& next, TurnList& nextOut, TurnCounting counting);
    template <int N, class Rules>
    std::uint64_t lastPlySized(CheckersPosition& logic, Role side, TurnList& out, bool unique);
    template <int N, class Rules, bool Instruction>
    std::uint64_t replyCount(CheckersPosition& logic, Role side, TurnList& out, bool unique);
    template <int N, class Rules>
    std::uint64_t replyCountWithInstruction(CheckersPosition& logic, Role side, TurnList& out,
                                            bool unique);
    template <int N, class Rules>
    std::uint64_t replyCountPortably(CheckersPosition& logic, Role side, TurnList& out,
                                     bool unique);
    template <int N, class Visit>
    void visitSized(CheckersPosition& logic, Role side, TurnList& out, Visit& visit);
    template <bool Play>
    void unorderedAny(const CheckersPosition& logic, CheckersPosition* board, Role side,
                      TurnList& out);
    // The pieces with a short capture in each direction, and the flying kings.
    struct Jumpers {
        std::uint64_t dir[4];
        std::uint64_t flyers;
    };
    template <int N>
    void addCaptures(const CheckersPosition& logic, Role side, const Jumpers& jumpers,
                     TurnList& out);
    // Grows the sequence path_[0 ... length - 1] into every complete one. `empty` and
    // `enemy` are the board as the sequence left it (each captured piece gone at once, the
    // piece on its latest landing square); `captured` holds the squares taken so far. The
    // first is for men and kings that do not fly (the piece stands on `sq`), the second for
    // flying kings.
    template <int N>
    void extendShort(int length, int sq, std::uint64_t empty, std::uint64_t enemy,
                     std::uint64_t captured);
    void extendFlying(int length, std::uint64_t empty, std::uint64_t enemy, std::uint64_t captured);
    // Under longest-capture rules, with only the short capture of the piece on `sq` in
    // direction `dir` going on: when its sequence goes on in one way only at every landing,
    // writes it to `out` (and with Play plays it on `board`, calls `visit` and takes it back)
    // and returns true; returns false, writing nothing, when the sequences branch.
    template <int N, bool Play, class Visit>
    bool soleSequence(CheckersPosition* board, Role side, TurnList& out, Visit& visit, int sq,
                      int dir, bool isMan, std::uint64_t empty, std::uint64_t enemy,
                      unsigned manDirs, std::uint64_t crownRow);
    // Records the complete sequence path_[0 ... length - 1], ending on `end`, as a turn.
    void recordSequence(int length, int end, std::uint64_t captured);
    // Quiet moves of the side whose men step in directions F and F + 1.
    template <int N, int F>
    void addQuietMoves(const CheckersPosition& logic, TurnList& out) const;
    void sortLongestFirst(TurnList& out);
    // Makes room in `out` for `turns` more one-step turns.
    static void roomForTurns(TurnList& out, std::uint32_t turns);

    // Most single short captures of one position: 50 pieces, one in each direction.
    static constexpr std::uint32_t kMaxShortCaptures = 50 * 4;
    // Most quiet moves of one position: 50 pieces with at most 17 moves each.
    static constexpr std::uint32_t kMaxQuietMoves = 50 * 17;
    // Single captures of the position: at most 36 for each of at most 50 pieces.
    static constexpr int kMaxJumps = 50 * kMaxPieceJumps;
    std::vector<Step> jumps_ = std::vector<Step>(kMaxJumps);
    std::vector<Step> kingJumps_ = std::vector<Step>(kMaxJumps);
    std::vector<TurnDelta> sorted_;
    Step path_[kMaxSteps];
    // The sequence being grown: its board, its piece and how that piece captures.
    const RoleGrid::Geometry* geo_ = nullptr;
    std::uint8_t mover_ = 0;
    // The crowning row of a man's sequence; none for a king's.
    std::uint64_t crownRow_ = 0;
    bool stopAfterCapture_ = false;
    // Directions (bits 0 ... 3) a short capture may take.
    unsigned directions_ = 0xF;
    // The most steps of a turn recorded so far in this position.
    int longest_ = 0;
    // Sequences shorter than longest_ are not recorded (only the longest will stay).
    bool skipShorter_ = false;
    TurnList* out_ = nullptr;
};

}  // namespace Assets::Script
