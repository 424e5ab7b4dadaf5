/*
 * Moves a level's stage table between memory and its file in the data folder. Saving turns the
 * table into a flat record, the record into a graph, and the graph into a file; loading runs the
 * same steps backwards. Errors travel as Result values up to Save and LoadData, which reduce them
 * to a bool or an optional and do the logging. No state is kept here; the folder, log and save
 * problems come from the current world.
 */
#include "persistence/StageUtils.h"

#include <iostream>
#include <utility>

#include "base/PrintableText.h"
#include "persistence/SaveFile.h"
#include "platform/core/Log.h"
#include "platform/objects/World.h"
#include "platform/services/Services.h"

using persistence::SaveFile;
using persistence::nrbf::NrbfStageTable;
using persistence::nrbf::StageEntryRecord;
using persistence::nrbf::StageTableRecord;

namespace {

// The current world's log, or standard error when no world runs (the command-line tool).
void logLine(const std::string& line) {
    if (platform::World* world = platform::World::currentOrNull()) {
        world->log().warning(line);
    } else {
        std::cerr << checkers::printable(line) << '\n';
    }
}

}  // namespace

std::string StageUtils::PathOf(const std::string& fileName) {
    platform::World* world = platform::World::currentOrNull();
    if (world == nullptr || !world->services().dataFolder().isSet()) return {};
    // Two separators as the game always had them; the file system reads them as one.
    return world->services().dataFolder().path() + "//" + fileName;
}

std::optional<StageTableRecord> StageUtils::ToRecord(const Table& data) {
    StageTableRecord record;
    record.entries.reserve(data.size());
    // The map iterates by ascending key, which gives the entries their number order. Key and Id
    // are written separately, since nothing here requires them to match.
    for (const auto& [key, stage] : data) {
        if (!stage) return std::nullopt;
        record.entries.push_back(StageEntryRecord{key, stage->Id(), stage->Star(), stage->IsDone(),
                                                  stage->IsUnlock(), stage->TimePlay()});
    }
    return record;
}

StageUtils::ReadResult StageUtils::FromRecord(const StageTableRecord& record) {
    Table table;
    for (const StageEntryRecord& e : record.entries) {
        auto stage = std::make_shared<StageInfo>(e.id, e.star, e.isDone, e.isUnlock, e.timePlay);
        // The dictionary refuses a key it already holds, so such a file never loaded.
        if (!table.emplace(e.key, std::move(stage)).second)
            return checkers::fail("stage number " + std::to_string(e.key) + " appears twice");
    }
    return table;
}

checkers::Result<void> StageUtils::WriteFile(const std::string& path, const Table& data) {
    const auto record = ToRecord(data);
    // Checked before the file is touched, so a table with a null stage leaves the existing file
    // alone.
    if (!record) return checkers::fail("a stage of the table has no stage object");
    return SaveFile::write(path, NrbfStageTable::toGraph(*record));
}

StageUtils::ReadResult StageUtils::ReadFile(const std::string& path) {
    // The first step to fail skips the rest and its error comes out unchanged, so LoadData can
    // still tell an absent file from a damaged one.
    return SaveFile::read(path)
        .and_then([](const std::unique_ptr<persistence::nrbf::NrbfGraph>& graph) {
            return NrbfStageTable::fromGraph(*graph);
        })
        .and_then(&FromRecord);
}

bool StageUtils::Save(const std::string& fileName, const Table& data) {
    const std::string path = PathOf(fileName);
    // A non-empty path also proves that a world is running, which the World::current() call below
    // relies on.
    if (path.empty()) return false;
    const checkers::Result<void> written = WriteFile(path, data);
    // The player hears of a table that could not be written, once for each cause.
    platform::SaveProblems& problems = platform::World::current().services().saveProblems();
    if (written) {
        problems.succeeded(platform::SaveProblems::What::Stages);
        return true;
    }
    if (problems.failed(platform::SaveProblems::What::Stages, written.error().systemError))
        logLine(fileName + " could not be saved: " + written.error().describe());
    return false;
}

std::optional<StageUtils::Table> StageUtils::LoadData(const std::string& fileName) {
    const std::string path = PathOf(fileName);
    if (path.empty()) return std::nullopt;
    ReadResult read = ReadFile(path);
    if (read) return std::move(*read);
    // StageManager::LoadStage answers nullopt by saving a first-run table over this name, so only
    // a missing file or folder may give it; other errors return an empty table.
    if (read.error().absent()) return std::nullopt;
    logLine(READ_PROBLEM);
    return Table{};
}
