#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "base/Result.h"
#include "persistence/StageInfo.h"
#include "persistence/nrbf/NrbfStageTable.h"

// Reads and writes one stage table file of the data folder. A table maps stage numbers to
// the stages; the objects are shared with whoever reads the table.
class StageUtils {
public:
    using Table = std::map<std::int32_t, std::shared_ptr<StageInfo>>;

    // The log line of a stage file that exists but cannot be read.
    static constexpr const char* READ_PROBLEM =
        "There seems to be a file that contains friends information but somehow there is a "
        "problem with reading it.";

    // What reading a stage file at a path gave: the table, or why there is none (an Absent
    // error when there is no file).
    using ReadResult = checkers::Result<Table>;

    // Writes `data` to the file `fileName` of the data folder, replacing it whole; false
    // when there is no data folder or the file cannot be written (told to the player
    // through the world's SaveProblems and logged, once for each cause).
    static bool Save(const std::string& fileName, const Table& data);
    // The table of the file `fileName` of the data folder; nothing when there is no such
    // file; an empty table (after one log line) when the file cannot be read.
    static std::optional<Table> LoadData(const std::string& fileName);

    // Where `fileName` lives: the data folder, "//", the name; empty without a data folder.
    static std::string PathOf(const std::string& fileName);

    // Writes `data` to `path` (the same bytes Save writes), or says why it could not.
    static checkers::Result<void> WriteFile(const std::string& path, const Table& data);
    // Reads the stage file at `path`.
    static ReadResult ReadFile(const std::string& path);

    // The file content of `data`, entries in number order; nothing when a stage is missing
    // its object.
    static std::optional<persistence::nrbf::StageTableRecord> ToRecord(const Table& data);
    // The table a file's content holds, or why it is none (a number given twice).
    static ReadResult FromRecord(const persistence::nrbf::StageTableRecord& record);
};
