// The save files: a 10 x 10 game snapshot saved (encoded, written to a temporary file,
// flushed to the disk and renamed) and loaded (read, decoded and checked into a game), and
// the 300-stage table of a level loaded, as the stage store does for each level at start.
// The game file: 16 MB of played games read a game at a time and every turn replayed (what
// `checkers-cli pdn check` does), and one game appended to a file just short of the size at
// which the game begins a new one (the most a game's end ever pays for its record).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "persistence/GameProgressUtils.h"
#include "persistence/PdnFile.h"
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

// Games of English checkers as the game records them, each side picking its turns by a
// fixed sequence of its own, until the text is `bytes` long at most.
std::string playedGames(std::size_t bytes) {
    using namespace Assets::Script;
    RuleSet rules{};
    rules.captureBackward = false;
    rules.flyingKing = false;
    rules.kingCapturePriority = false;
    rules.captureMandatoryMaxMen = false;
    const persistence::PdnFile::Players players{"Checkers", "2024.05.01", "Player",
                                                "Computer (Easy)"};
    std::string text;
    for (unsigned seed = 1;; ++seed) {
        CheckersLogic game(8, rules);
        Role side = Role::Black;
        Role winner = Role::NONE;
        unsigned pick = seed * 2654435761u;
        for (int turn = 0; turn < 150; ++turn) {
            const auto legal = game.GetLegalMoves(side);
            if (legal.empty()) {
                winner = Opponent(side);
                break;
            }
            pick = pick * 1103515245u + 12345u;
            game.MakeMoveSeq(legal[(pick >> 16) % legal.size()]);
            side = Opponent(side);
        }
        auto record = persistence::PdnFile::FromPlayed(game, winner, players);
        if (!record) continue;
        const std::string one = persistence::PdnFile::Write(*record);
        if (text.size() + one.size() > bytes) return text;
        text += one;
    }
}

void BM_GameFileCheck(benchmark::State& state) {
    BenchFolder folder;
    const std::string path = folder.file("games.pdn");
    const std::string text = playedGames(std::size_t{16} << 20);
    if (!folder.ok() || !(std::ofstream(path, std::ios::binary) << text))
        return state.SkipWithError("cannot write the game file");
    std::size_t games = 0;
    for (auto _ : state) {
        auto reader = persistence::PdnReader::Open(path);
        if (!reader) return state.SkipWithError(reader.error().message.c_str());
        while (true) {
            auto game = reader->Next();
            if (!game) return state.SkipWithError(game.error().message.c_str());
            if (!*game) break;
            if (!persistence::PdnFile::Play(**game))
                return state.SkipWithError("a turn did not replay");
        }
        games = reader->gamesRead();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["games"] = static_cast<double>(games);
    state.counters["megabytes"] = static_cast<double>(text.size()) / (1 << 20);
}
BENCHMARK(BM_GameFileCheck)->Unit(benchmark::kMillisecond);

void BM_GameFileAppendToAFullFile(benchmark::State& state) {
    BenchFolder folder;
    const std::string path = folder.file("games.pdn");
    const std::string text = playedGames(persistence::PdnFile::kFileSizeToMoveOn - 4096);
    auto games = persistence::PdnFile::Read(text.substr(0, text.find("\n\n[") + 2));
    if (!folder.ok() || !games || games->empty())
        return state.SkipWithError("cannot make the games");
    const persistence::PdnGame& game = games->front();
    for (auto _ : state) {
        state.PauseTiming();
        if (!(std::ofstream(path, std::ios::binary | std::ios::trunc) << text))
            return state.SkipWithError("cannot write the game file");
        state.ResumeTiming();
        auto appended = persistence::PdnFile::Append(path, game);
        if (!appended || !appended->empty()) return state.SkipWithError("the append failed");
    }
    state.counters["megabytes"] = static_cast<double>(text.size()) / (1 << 20);
}
BENCHMARK(BM_GameFileAppendToAFullFile)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
