// The save files: a 10 x 10 game snapshot saved (encoded, written to a temporary file,
// flushed to the disk and renamed) and loaded (read, decoded and checked into a game), and
// the 300-stage table of a level loaded, as the stage store does for each level at start.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "persistence/GameProgressUtils.h"
#include "persistence/StageManager.h"
#include "persistence/StageUtils.h"
#include "persistence/nrbf/NrbfSnapshot.h"
#include "persistence/nrbf/NrbfWriter.h"
#include "rules/BoardText.h"

namespace {

// A folder under the system's temporary folder for one benchmark, removed afterwards.
class BenchFolder {
public:
    // On failure path_ stays empty, and ok() reports exactly that, so a benchmark must check ok()
    // before it touches the disk.
    BenchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "checkers-bench-XXXXXX").string();
        // mkdtemp creates the folder and overwrites the six X's in place, so it needs the string's
        // own writable buffer, and pattern holds the real name only after the call.
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    // The destructor deletes the folder, so a copy going out of scope would remove files the other
    // object still uses.
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    ~BenchFolder() {
        // With an error code, remove_all reports a failed removal through ec instead of throwing a
        // filesystem_error out of the destructor.
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    // Only joins the names and creates nothing; with an empty path_ the result would lie in the
    // root folder, "/name".
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    bool ok() const { return !path_.empty(); }

private:
    std::string path_;
};

// A mid-game 10 x 10 position with kings of both sides.
GameProgressUtils::GameSnapshot midgame() {
    const auto rules = Assets::Script::BoardText::ParseRules(
        "captureBackward,flyingKing,kingCapturePriority,captureMandatory");
    auto logic = Assets::Script::BoardText::ParseBoard(
        10,
        "0000000001/0000000030/0000000100/0000000000/0100030000/0000200000/0000000000/"
        "0040002000/0002000000/2000000000",
        *rules);
    return GameProgressUtils::GameSnapshot{GameModeType::EXPERT, 0,  125.25f,
                                           logic->Clone(),       14, 13};
}

// The snapshot is built once, outside the timing. Each iteration then covers the conversion to a
// record, the graph and the bytes, with no file involved.
void BM_SnapshotEncode(benchmark::State& state) {
    const auto snapshot = midgame();
    for (auto _ : state) {
        auto bytes = persistence::nrbf::NrbfWriter::write(
            persistence::nrbf::NrbfSnapshot::toGraph(GameProgressUtils::ToRecord(snapshot)));
        benchmark::DoNotOptimize(bytes->data());
    }
}
BENCHMARK(BM_SnapshotEncode)->Unit(benchmark::kMicrosecond);

void BM_SnapshotSave(benchmark::State& state) {
    BenchFolder folder;
    if (!folder.ok()) return state.SkipWithError("no temporary folder");
    const auto snapshot = midgame();
    // Every iteration saves to this one path, so each save after the first meets the file left by
    // the one before.
    const std::string path = folder.file("datasnapshot3.dat");
    for (auto _ : state) {
        if (!GameProgressUtils::WriteFile(path, snapshot))
            return state.SkipWithError("the save failed");
    }
}
BENCHMARK(BM_SnapshotSave)->Unit(benchmark::kMicrosecond);

void BM_SnapshotLoad(benchmark::State& state) {
    BenchFolder folder;
    const std::string path = folder.file("datasnapshot3.dat");
    // The short circuit keeps WriteFile from running without a folder. This single save is
    // untimed; the loop only reads it back.
    if (!folder.ok() || !GameProgressUtils::WriteFile(path, midgame()))
        return state.SkipWithError("cannot write the snapshot");
    for (auto _ : state) {
        auto loaded = GameProgressUtils::ReadFile(path);
        if (!loaded) return state.SkipWithError("the load failed");
        benchmark::DoNotOptimize(loaded->logic.redCount);
    }
}
BENCHMARK(BM_SnapshotLoad)->Unit(benchmark::kMicrosecond);

void BM_StageTableLoad(benchmark::State& state) {
    BenchFolder folder;
    const std::string path = folder.file(StageManager::FILE_NAME_EASY);
    if (!folder.ok() || !StageUtils::WriteFile(path, StageManager::FirstRunTable()))
        return state.SkipWithError("cannot write the stage table");
    for (auto _ : state) {
        auto loaded = StageUtils::ReadFile(path);
        // The count is checked in every pass, so a table that loads with fewer or more stages ends
        // the run instead of giving a misleading time.
        if (!loaded || loaded->size() != 300) return state.SkipWithError("the load failed");
        benchmark::DoNotOptimize(loaded->size());
    }
}
BENCHMARK(BM_StageTableLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
