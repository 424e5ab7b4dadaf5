#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"
#include "persistence/nrbf/NrbfBuilder.h"
#include "persistence/nrbf/NrbfGraph.h"

namespace persistence::nrbf {

// A piece captured during a recorded turn: its square and its role value.
struct KilledPieceRecord {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t role = 0;

    friend bool operator==(const KilledPieceRecord&, const KilledPieceRecord&) = default;
};

// One recorded turn of the rules engine's history.
struct HistoryRecord {
    std::int32_t side = 0;
    std::int32_t fromX = 0;
    std::int32_t fromY = 0;
    std::int32_t toX = 0;
    std::int32_t toY = 0;
    std::vector<KilledPieceRecord> killedPieces;
    bool turnedKingAfterMove = false;

    friend bool operator==(const HistoryRecord&, const HistoryRecord&) = default;
};

// The content of a saved-game snapshot file, as plain values: the game's mode, level and
// clock, the two move counters, and the rules engine's position, flags and history.
struct SnapshotRecord {
    std::int32_t gameMode = 0;
    std::int32_t level = 0;
    float gameTime = 0.0f;
    std::int32_t moveRed = 0;
    std::int32_t moveBlack = 0;

    std::int32_t boardSize = 0;
    bool captureBackward = false;
    bool flyingKing = false;
    bool flyingKingStopAfterCapture = false;
    bool kingCapturePriority = false;
    bool captureMandatory = false;
    bool captureMandatoryMaxMen = false;
    // Role values of Board[x, y] at index x * boardSize + y (the file's element order).
    std::vector<std::int32_t> board;
    std::int32_t redCount = 0;
    std::int32_t blackCount = 0;
    std::vector<HistoryRecord> histories;

    friend bool operator==(const SnapshotRecord&, const SnapshotRecord&) = default;
};

// A snapshot taken from a graph, or why the graph is not one.
using SnapshotReadResult = checkers::Result<SnapshotRecord>;

// Converts between a snapshot and the object graph of its file: the snapshot object, its
// CheckersLogic, the Role[,] grid, the generic history lists and the enum values.
class NrbfSnapshot {
public:
    static constexpr std::string_view kClassName = "GameProgressUtils+GameSnapshot";

    // The graph the game's serializer writes for `snapshot`, its classes in `library`.
    // Lists get the capacity and change counter of lists filled by one Add per item.
    static NrbfGraph toGraph(const SnapshotRecord& snapshot,
                             const std::string& library = std::string(NrbfBuilder::kGameLibrary));
    // The snapshot a graph holds; checks every member the game reads.
    static SnapshotReadResult fromGraph(const NrbfGraph& graph);
    // The text `save show` prints: three lines, then one line per history entry.
    static std::string dump(const SnapshotRecord& snapshot);
};

}  // namespace persistence::nrbf
