#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"
#include "persistence/nrbf/NrbfBuilder.h"
#include "persistence/nrbf/NrbfGraph.h"

namespace persistence::nrbf {

// One entry of a stage table: the dictionary key and the StageInfo it maps to.
struct StageEntryRecord {
    std::int32_t key = 0;
    std::int32_t id = 0;
    std::int32_t star = 0;
    std::int32_t isDone = 0;
    std::int32_t isUnlock = 0;
    std::int32_t timePlay = 2147483647;

    friend bool operator==(const StageEntryRecord&, const StageEntryRecord&) = default;
};

// The content of a stage progress file: the dictionary's entries in enumeration order,
// and its change counter and hash table size (unset: those of a dictionary that got its
// entries by one Add each).
struct StageTableRecord {
    std::vector<StageEntryRecord> entries;
    std::optional<std::int32_t> version;
    std::optional<std::int32_t> hashSize;

    friend bool operator==(const StageTableRecord&, const StageTableRecord&) = default;
};

// A stage table taken from a graph, or why the graph is not one.
using StageTableReadResult = checkers::Result<StageTableRecord>;

// Converts between a stage table and the object graph of its file: the runtime's generic
// dictionary from Int32 to StageInfo with its comparer and key/value pairs.
class NrbfStageTable {
public:
    static constexpr std::string_view kStageClass = "StageInfo";

    static NrbfGraph toGraph(const StageTableRecord& table,
                             const std::string& library = std::string(NrbfBuilder::kGameLibrary));
    // The table a graph holds: the root must be a generic dictionary whose pairs map Int32
    // keys to objects with StageInfo's five Int32 members.
    static StageTableReadResult fromGraph(const NrbfGraph& graph);
    // The text `save show` prints: "count=<entries>", then one line per entry.
    static std::string dump(const StageTableRecord& table);
};

}  // namespace persistence::nrbf
