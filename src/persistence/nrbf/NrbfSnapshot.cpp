/*
 * Turns a flat snapshot record into the object graph of a save, turns such a graph back into a
 * record, and prints a record as text. Writing builds the innermost objects first, since an
 * enclosing object takes its members' values when it is made, and ends by setting the root.
 * Reading starts from that root and fetches members by name, with the first mismatch thrown as an
 * exception that is turned into a failed result. The two directions share the class name
 * constants, and the member names must agree between the declared classes and the reading code.
 */
#include "persistence/nrbf/NrbfSnapshot.h"

#include <charconv>

#include "persistence/nrbf/NrbfFields.h"

namespace persistence::nrbf {

namespace {

// These names are stored in the file, so they follow the .NET runtime's spelling: "+" joins a
// nested type to the type that encloses it, and an array type of two dimensions appends "[,]" to
// its element type. They are built during static initialization, so code run by another file's
// static initializers can't count on them.
const std::string kLogic = "Assets.Script.CheckersLogic";
const std::string kRole = "Assets.Script.CheckersLogic+Role";
const std::string kGameMode = "GameModeType";
const std::string kHistoryMove = "Assets.Script.HistoryMove";
const std::string kKilledPiece = "Assets.Script.HistoryMove+KilledPiece";
const std::string kPosition = "Assets.Script.Position";

using Members = std::vector<std::pair<std::string, MemberType>>;

// The classes of a snapshot file, their members in declaration order.
struct SnapshotClasses {
    // Order matters: toGraph passes its values by position, so a member added or moved here needs
    // the same change in the matching value list there.
    Members position, killedPiece, history, logic, snapshot;

    explicit SnapshotClasses(const NrbfBuilder& b) {
        const MemberType int32 = MemberType::ofPrimitive(PrimitiveType::Int32);
        const MemberType boolean = MemberType::ofPrimitive(PrimitiveType::Boolean);
        position = {{"x", int32}, {"y", int32}};
        killedPiece = {{"position", b.gameClass(kPosition)}, {"role", b.gameClass(kRole)}};
        // The two list members are typed as system classes because the generic list belongs to the
        // runtime, although its items are classes of the game.
        history = {{"Side", b.gameClass(kRole)},
                   {"from", b.gameClass(kPosition)},
                   {"to", b.gameClass(kPosition)},
                   {"killedPieces", MemberType::ofSystemClass(b.listClassName(kKilledPiece))},
                   {"turnedKingAfterMove", boolean}};
        logic = {{"boardSize", int32},
                 {"captureBackward", boolean},
                 {"flyingKing", boolean},
                 {"flyingKingStopAfterCapture", boolean},
                 {"kingCapturePriority", boolean},
                 {"captureMandatory", boolean},
                 {"captureMandatoryMaxMen", boolean},
                 {"Board", b.gameClass(kRole + "[,]")},
                 {"redCount", int32},
                 {"blackCount", int32},
                 {"histories", MemberType::ofSystemClass(b.listClassName(kHistoryMove))}};
        snapshot = {{"gameMode", b.gameClass(kGameMode)},
                    {"level", int32},
                    {"gameTime", MemberType::ofPrimitive(PrimitiveType::Single)},
                    {"logic", b.gameClass(kLogic)},
                    {"moveRed", int32},
                    {"moveBlack", int32}};
    }
};

NrbfValue int32Value(std::int32_t v) {
    return NrbfValue::of(NrbfPrimitive::int32(v));
}
NrbfValue boolValue(bool v) {
    return NrbfValue::of(NrbfPrimitive::boolean(v));
}

// Called once for each square written, so a move's from and to are separate objects even when
// their coordinates are equal.
NrbfObject* position(NrbfBuilder& b, const SnapshotClasses& c, std::int32_t x, std::int32_t y) {
    return b.gameClassObject(kPosition, c.position, {int32Value(x), int32Value(y)});
}

// Accepts 0 to 4 and hands the value back, so a read can be wrapped in place; 5 or -1 throws with
// `what` at the start of the message. Only the reading side calls it: toGraph passes role values
// on as the record has them.
std::int32_t role(std::int32_t value, const std::string& what) {
    if (value < 0 || value > 4) {
        NrbfFields::fail(what + " holds " + std::to_string(value) + ", which is not a role");
    }
    return value;
}

void positionOf(const NrbfObject& owner, std::string_view member, std::int32_t& x,
                std::int32_t& y) {
    const NrbfObject& p = NrbfFields::classObject(owner, member);
    x = NrbfFields::int32(p, "x");
    y = NrbfFields::int32(p, "y");
}

// `index` is the turn's place in the list, counted from 0, and serves only to name the turn in
// error messages.
HistoryRecord historyOf(const NrbfObject& move, std::size_t index) {
    HistoryRecord h;
    h.side =
        role(NrbfFields::enumValue(move, "Side"), "history " + std::to_string(index) + " Side");
    positionOf(move, "from", h.fromX, h.fromY);
    positionOf(move, "to", h.toX, h.toY);
    // A null list reads as no captures, the same as an empty one, so the record can't tell the two
    // apart.
    const NrbfObject* killed = NrbfFields::objectOrNull(move, "killedPieces");
    if (killed) {
        const std::string what = "killedPieces of history " + std::to_string(index);
        // Items are dereferenced without a test, so this relies on listItems giving no null
        // pointers.
        for (const NrbfObject* piece : NrbfFields::listItems(*killed, what)) {
            KilledPieceRecord k;
            positionOf(*piece, "position", k.x, k.y);
            k.role = role(NrbfFields::enumValue(*piece, "role"), "a killed piece's role");
            h.killedPieces.push_back(k);
        }
    }
    h.turnedKingAfterMove = NrbfFields::boolean(move, "turnedKingAfterMove");
    return h;
}

}  // namespace

NrbfGraph NrbfSnapshot::toGraph(const SnapshotRecord& s, const std::string& library) {
    NrbfGraph graph;
    NrbfBuilder b(graph, library);
    const SnapshotClasses c(b);

    // The grid, Board[x, y] with y fastest, each cell an enum value.
    const std::int32_t n = s.boardSize > 0 ? s.boardSize : 0;
    // A boardSize below 0 gives a 0 x 0 grid, while the logic object still stores the number
    // unchanged. With -1, fromGraph would then refuse the graph, as a length of 0 differs from -1.
    NrbfObject* board = graph.addArray(
        ArrayShape{BinaryArrayType::Rectangular, {n, n}, {0, 0}, b.gameClass(kRole)});
    // The loop follows the array's size and not the record's: with boardSize 8 and 60 stored
    // cells, slots 60 to 63 become 0, and cells beyond the grid are dropped.
    for (std::size_t i = 0; i < board->values.size(); ++i) {
        const std::int32_t cell = i < s.board.size() ? s.board[i] : 0;
        board->values[i] = NrbfValue::of(b.enumValue(kRole, cell));
    }

    // The history, each turn with its own list of captured pieces.
    std::vector<NrbfObject*> moves;
    for (const HistoryRecord& h : s.histories) {
        std::vector<NrbfObject*> pieces;
        for (const KilledPieceRecord& k : h.killedPieces) {
            pieces.push_back(b.gameClassObject(kKilledPiece, c.killedPiece,
                                               {NrbfValue::of(position(b, c, k.x, k.y)),
                                                NrbfValue::of(b.enumValue(kRole, k.role))}));
        }
        // The values stand in the order of the `history` members: side, from, to, captured pieces,
        // king flag.
        moves.push_back(b.gameClassObject(kHistoryMove, c.history,
                                          {NrbfValue::of(b.enumValue(kRole, h.side)),
                                           NrbfValue::of(position(b, c, h.fromX, h.fromY)),
                                           NrbfValue::of(position(b, c, h.toX, h.toY)),
                                           NrbfValue::of(b.listAfterAdds(kKilledPiece, pieces)),
                                           boolValue(h.turnedKingAfterMove)}));
    }

    // The rules engine and the snapshot around it.
    NrbfObject* logic = b.gameClassObject(
        kLogic, c.logic,
        {int32Value(s.boardSize), boolValue(s.captureBackward), boolValue(s.flyingKing),
         boolValue(s.flyingKingStopAfterCapture), boolValue(s.kingCapturePriority),
         boolValue(s.captureMandatory), boolValue(s.captureMandatoryMaxMen), NrbfValue::of(board),
         int32Value(s.redCount), int32Value(s.blackCount),
         NrbfValue::of(b.listAfterAdds(kHistoryMove, moves))});
    NrbfObject* root =
        b.gameClassObject(std::string(kClassName), c.snapshot,
                          {NrbfValue::of(b.enumValue(kGameMode, s.gameMode)), int32Value(s.level),
                           NrbfValue::of(NrbfPrimitive::float32(s.gameTime)), NrbfValue::of(logic),
                           int32Value(s.moveRed), int32Value(s.moveBlack)});
    graph.setRoot(root);
    return graph;
}

// Only Mismatch becomes a failed result; other exceptions, such as running out of memory, pass
// through to the caller. A record filled in part is discarded on failure.
SnapshotReadResult NrbfSnapshot::fromGraph(const NrbfGraph& graph) {
    try {
        const NrbfObject* root = graph.root();
        // The null test must come first and isClass before className, as each test guards the
        // next.
        if (!root || !root->isClass() || root->className() != kClassName) {
            NrbfFields::fail("the root object is not a " + std::string(kClassName));
        }
        SnapshotRecord s;
        s.gameMode = NrbfFields::enumValue(*root, "gameMode");
        s.level = NrbfFields::int32(*root, "level");
        s.gameTime = NrbfFields::single(*root, "gameTime");
        s.moveRed = NrbfFields::int32(*root, "moveRed");
        s.moveBlack = NrbfFields::int32(*root, "moveBlack");

        const NrbfObject& logic = NrbfFields::classObject(*root, "logic");
        s.boardSize = NrbfFields::int32(logic, "boardSize");
        s.captureBackward = NrbfFields::boolean(logic, "captureBackward");
        s.flyingKing = NrbfFields::boolean(logic, "flyingKing");
        s.flyingKingStopAfterCapture = NrbfFields::boolean(logic, "flyingKingStopAfterCapture");
        s.kingCapturePriority = NrbfFields::boolean(logic, "kingCapturePriority");
        s.captureMandatory = NrbfFields::boolean(logic, "captureMandatory");
        s.captureMandatoryMaxMen = NrbfFields::boolean(logic, "captureMandatoryMaxMen");
        s.redCount = NrbfFields::int32(logic, "redCount");
        s.blackCount = NrbfFields::int32(logic, "blackCount");

        // The grid must be n x n with lower bounds 0 for the board size n.
        const NrbfObject& board = NrbfFields::array(logic, "Board");
        const std::int32_t n = s.boardSize;
        // The rank is tested first because the later tests index two lengths and two lower bounds,
        // which an array of another rank need not have.
        if (board.shape.rank() != 2 || board.shape.lengths[0] != n || board.shape.lengths[1] != n ||
            board.shape.lowerBounds[0] != 0 || board.shape.lowerBounds[1] != 0) {
            NrbfFields::fail("the Board array is not " + std::to_string(n) + " x " +
                             std::to_string(n) + " from index 0 for boardSize " +
                             std::to_string(n));
        }
        s.board.reserve(board.values.size());
        for (std::size_t i = 0; i < board.values.size(); ++i) {
            // Undoes the x * n + y order to name the cell: with n = 8, element 17 is "Board[2,
            // 1]". Dividing by n is fine for a board size of 0, since a 0 x 0 grid has no elements
            // and the body never runs.
            const std::string what = "Board[" + std::to_string(i / static_cast<std::size_t>(n)) +
                                     ", " + std::to_string(i % static_cast<std::size_t>(n)) + "]";
            s.board.push_back(role(NrbfFields::enumValueOf(board.values[i], what), what));
        }

        // As with captured pieces, a null list leaves the history empty.
        const NrbfObject* histories = NrbfFields::objectOrNull(logic, "histories");
        if (histories) {
            const auto moves = NrbfFields::listItems(*histories, "histories");
            for (std::size_t i = 0; i < moves.size(); ++i)
                s.histories.push_back(historyOf(*moves[i], i));
        }
        return s;
    } catch (const NrbfFields::Mismatch& mismatch) {
        return checkers::fail(mismatch.message);
    }
}

std::string NrbfSnapshot::dump(const SnapshotRecord& s) {
    char timeText[64];
    // to_chars writes the shortest text that reads back as the same float, whatever the locale, so
    // 12.5 prints as "12.5". It adds no terminating zero, hence the string built from the start
    // and `end`.
    auto* end = std::to_chars(timeText, timeText + sizeof timeText, s.gameTime).ptr;
    const auto flag = [](bool b) { return b ? '1' : '0'; };

    std::string out =
        "gameMode=" + std::to_string(s.gameMode) + " level=" + std::to_string(s.level) +
        " gameTime=" + std::string(timeText, end) + " moveRed=" + std::to_string(s.moveRed) +
        " moveBlack=" + std::to_string(s.moveBlack) + "\n";
    out += "boardSize=" + std::to_string(s.boardSize) + " flags=";
    // The braces append a list of characters, one digit per flag in this order: with
    // captureBackward, flyingKing and captureMandatory set, the text is "110010".
    out +=
        {flag(s.captureBackward),     flag(s.flyingKing),       flag(s.flyingKingStopAfterCapture),
         flag(s.kingCapturePriority), flag(s.captureMandatory), flag(s.captureMandatoryMaxMen)};
    out += " redCount=" + std::to_string(s.redCount) +
           " blackCount=" + std::to_string(s.blackCount) +
           " histories=" + std::to_string(s.histories.size()) + "\n";

    // Rows from the far row y = n - 1 down to y = 0, each from x = 0 rightwards.
    out += "board=";
    const std::int32_t n = s.boardSize > 0 ? s.boardSize : 0;
    // y has to be signed, because the loop ends when it drops below 0. For n = 2 and cells 1, 2,
    // 3, 4 the output is "24/13".
    for (std::int32_t y = n - 1; y >= 0; --y) {
        for (std::int32_t x = 0; x < n; ++x) {
            // Both factors are widened before multiplying, so a large board size can't overflow 32
            // bits.
            const std::size_t i = static_cast<std::size_t>(x) * static_cast<std::size_t>(n) +
                                  static_cast<std::size_t>(y);
            // A cell the record lacks prints as "?", where toGraph would write 0. Cells have no
            // separator, so columns line up only while values have one digit, as the roles
            // accepted by fromGraph do.
            out += i < s.board.size() ? std::to_string(s.board[i]) : "?";
        }
        if (y > 0) out += '/';
    }
    out += '\n';

    for (const HistoryRecord& h : s.histories) {
        out += "history side=" + std::to_string(h.side) + " from=" + std::to_string(h.fromX) + "," +
               std::to_string(h.fromY) + " to=" + std::to_string(h.toX) + "," +
               std::to_string(h.toY) + " king=" + (h.turnedKingAfterMove ? "1" : "0") + " killed=";
        // Each captured piece ends with its own semicolon, as in "3,4:1;" for role 1 at x 3, y 4;
        // a turn without captures ends in "killed=".
        for (const KilledPieceRecord& k : h.killedPieces) {
            out += std::to_string(k.x) + "," + std::to_string(k.y) + ":" + std::to_string(k.role) +
                   ";";
        }
        out += '\n';
    }
    return out;
}

}  // namespace persistence::nrbf
