// Saves killed at random moments through the built programs: a saved-game snapshot and a
// stage table written by checkers-cli, and the preference store saved over and over by
// checkers-prefs-writer. After every kill the file must be its complete old or new
// version, and once the next save has run no temporary file may be left in the folder;
// the preference database must pass SQLite's integrity check.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "HardeningProcess.h"
#include "persistence/AtomicFileTestSupport.h"
#include "support/Patience.h"
#include "support/Subprocess.h"
#include "support/TempAssets.h"

namespace {

using hardening::Started;
using save_test::bytesOf;
using save_test::namesIn;
using Bytes = std::vector<std::uint8_t>;

// The files the save writers leave while they write (see AtomicFile).
int temporaryFilesIn(const std::string& folder) {
    int count = 0;
    for (const std::string& name : namesIn(folder))
        if (name.find(".tmp-") != std::string::npos) ++count;
    return count;
}

// What a trial of one kind of save found.
struct Figures {
    int attempts = 0;
    int kills = 0;
    // Kills after which a temporary file was found (the kill came part way through).
    int leftovers = 0;
    // Files that were neither the old nor the new version, databases that failed.
    int losses = 0;
    // Temporary files still there after the next save.
    int stale = 0;
};

void print(const char* kind, const Figures& f) {
    std::printf(
        "kill trial, %s: %d runs, %d killed, %d of them left a temporary file, %d losses, "
        "%d temporary files after the next save\n",
        kind, f.attempts, f.kills, f.leftovers, f.losses, f.stale);
}

constexpr int kKillsPerKind = 50;
constexpr int kAttemptsPerKind = 10 * kKillsPerKind;

// A save written by checkers-cli: the arguments before and after the output file.
struct CliSave {
    std::vector<std::string> before;
    std::vector<std::string> after;
    std::vector<std::string> argsFor(const std::string& out) const {
        std::vector<std::string> args = before;
        args.push_back(out);
        args.insert(args.end(), after.begin(), after.end());
        return args;
    }
};

// The microseconds a complete run of `save` takes, the middle of a few.
long typicalMicros(const CliSave& save, const std::string& out) {
    std::vector<long> times;
    for (int i = 0; i < 7; ++i) {
        const auto start = std::chrono::steady_clock::now();
        TestSupport::RunProgram(CHECKERS_CLI_PATH, save.argsFor(out));
        times.push_back(static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(
                                              std::chrono::steady_clock::now() - start)
                                              .count()));
    }
    std::sort(times.begin(), times.end());
    return std::max(times[times.size() / 2], 200L);
}

Figures killCliSaves(const CliSave (&versions)[2], std::mt19937& random) {
    Figures f;
    TempAssets reference;
    TempAssets work;
    Bytes bytes[2];
    for (int v = 0; v < 2; ++v) {
        const std::string out = reference.file("v" + std::to_string(v));
        const auto run = TestSupport::RunProgram(CHECKERS_CLI_PATH, versions[v].argsFor(out));
        EXPECT_EQ(run.status, 0) << run.err;
        bytes[v] = bytesOf(out);
    }
    EXPECT_NE(bytes[0], bytes[1]);
    const std::string file = work.file("save.dat");
    const std::string folder = work.root().string();
    const long micros = typicalMicros(versions[1], reference.file("timing"));
    // Kills spread over the whole run, the start of the process and its end included. The
    // spread follows the machine: a run that finished before its kill narrows it, a killed
    // one widens it again, so a load that changes during the trial still kills about half.
    long bound = micros;

    EXPECT_EQ(TestSupport::RunProgram(CHECKERS_CLI_PATH, versions[0].argsFor(file)).status, 0);
    int current = 0;
    while (f.kills < kKillsPerKind && f.attempts < kAttemptsPerKind) {
        ++f.attempts;
        const int next = 1 - current;
        {
            Started save(CHECKERS_CLI_PATH, versions[next].argsFor(file));
            std::uniform_int_distribution<long> when(0, bound);
            std::this_thread::sleep_for(std::chrono::microseconds(when(random)));
            save.killNow();
            if (save.killed()) {
                ++f.kills;
                bound = std::min(bound + bound / 8, 4 * micros);
            } else {
                bound = std::max(bound - bound / 4, 200L);
                if (save.exitStatus() != 0)
                    ADD_FAILURE() << "a save that was not killed failed: status " << save.wait();
            }
        }
        const Bytes now = bytesOf(file);
        if (now == bytes[next]) {
            current = next;
        } else if (now != bytes[current]) {
            ++f.losses;
        }
        if (temporaryFilesIn(folder) > 0) ++f.leftovers;

        // The next save, not killed, clears what the killed one left.
        const int after = 1 - current;
        EXPECT_EQ(TestSupport::RunProgram(CHECKERS_CLI_PATH, versions[after].argsFor(file)).status,
                  0);
        if (bytesOf(file) != bytes[after]) ++f.losses;
        current = after;
        f.stale += temporaryFilesIn(folder);
    }
    return f;
}

TEST(KillTrial, SnapshotsAndStageTablesKilledPartWayAreOldOrNewAndLeaveNothing) {
    std::mt19937 random(std::random_device{}());
    const CliSave snapshots[2] = {
        {{"save", "write-snapshot"},
         {"--mode", "1", "--size", "8", "--time", "1", "--red", "1", "--black", "1"}},
        {{"save", "write-snapshot"},
         {"--mode", "3", "--size", "10", "--time", "2.5", "--red", "7", "--black", "6"}},
    };
    // The first-run table of 300 stages, and a short one.
    const CliSave stages[2] = {
        {{"save", "write-stages"}, {}},
        {{"save", "write-stages"}, {"1:3:1:1:50", "2:1:0:1:0"}},
    };
    for (const auto& [kind, versions] :
         {std::pair{"snapshot", &snapshots}, std::pair{"stage table", &stages}}) {
        SCOPED_TRACE(kind);
        const Figures f = killCliSaves(*versions, random);
        print(kind, f);
        EXPECT_GE(f.kills, kKillsPerKind) << "too few runs were still going when killed";
        EXPECT_EQ(f.losses, 0);
        EXPECT_EQ(f.stale, 0);
    }
}

// What the preference database holds: the round of every key "k0" ... and of "note", or
// -1 when they disagree (a save only partly there) or the file fails its check.
struct Rounds {
    bool intact = false;
    int round = 0;
};

Rounds roundsIn(const std::string& path, int keys) {
    Rounds out;
    // Killed before the file was made: nothing was saved.
    if (!std::filesystem::exists(path)) {
        out.intact = true;
        return out;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return out;
    }
    sqlite3_busy_timeout(db, 2000);
    std::string check;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        check = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
    // Killed before the table was made: nothing was saved.
    bool table = false;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE name = 'prefs'", -1, &stmt,
                           nullptr) == SQLITE_OK)
        table = sqlite3_step(stmt) == SQLITE_ROW;
    sqlite3_finalize(stmt);
    stmt = nullptr;
    if (check == "ok" && !table) {
        sqlite3_close(db);
        out.intact = true;
        return out;
    }
    std::vector<int> values;
    std::string note;
    bool rows = check == "ok" && sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &stmt,
                                                    nullptr) == SQLITE_OK;
    while (rows && sqlite3_step(stmt) == SQLITE_ROW) {
        const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        if (key == "note") {
            note = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        } else {
            values.push_back(sqlite3_column_int(stmt, 1));
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    if (!rows) return out;
    if (values.empty() && note.empty()) {
        out.intact = true;  // no round saved yet
        return out;
    }
    const bool same =
        static_cast<int>(values.size()) == keys &&
        std::all_of(values.begin(), values.end(), [&](int v) { return v == values.front(); }) &&
        note == "round " + std::to_string(values.front());
    out.intact = same;
    out.round = same ? values.front() : -1;
    return out;
}

// The last round a writer said it saved (in its output file), 0 when none.
int lastSaidRound(const std::string& outPath) {
    const std::string text = save_test::textOf(outPath);
    int last = 0;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        last = std::atoi(text.substr(start, end - start).c_str());
    return last;
}

TEST(KillTrial, PreferenceSavesKilledPartWayKeepEveryCommittedRound) {
    constexpr int kKeys = 12;
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<long> when(0, 30000);
    TempAssets work;
    TempAssets scratch;
    const std::string folder = work.file("data");
    const std::string db = folder + "/prefs.sqlite";
    const std::string out = scratch.file("rounds.txt");
    Figures f;
    int saved = 0;  // the round the file is known to hold at least
    while (f.kills < kKillsPerKind && f.attempts < kAttemptsPerKind) {
        ++f.attempts;
        {
            Started writer(CHECKERS_PREFS_WRITER_PATH, {folder, std::to_string(kKeys)}, out);
            // On a loaded machine a writer may take longer to start than the random wait:
            // let it save one round first, so every kill lands among saves in progress.
            const auto giveUp =
                std::chrono::steady_clock::now() + TestSupport::patience(std::chrono::seconds(10));
            while (lastSaidRound(out) <= saved && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::this_thread::sleep_for(std::chrono::microseconds(when(random)));
            writer.killNow();
            if (writer.killed()) {
                ++f.kills;
            } else {
                ADD_FAILURE() << "the writer stopped by itself: status " << writer.exitStatus()
                              << " (3: it could not use the file, 4: a save failed)";
            }
        }
        saved = std::max(saved, lastSaidRound(out));
        const Rounds found = roundsIn(db, kKeys);
        // Every round that was said to be saved is there; at most the one after it too.
        if (!found.intact || found.round < saved || found.round > saved + 1) {
            ADD_FAILURE() << "after kill " << f.kills << ": round " << found.round
                          << " found, round " << saved << " was saved";
            ++f.losses;
        }
        saved = std::max(saved, found.round);

        // The next save.
        const auto next = TestSupport::RunProgram(CHECKERS_PREFS_WRITER_PATH,
                                                  {folder, std::to_string(kKeys), "1"});
        EXPECT_EQ(next.status, 0) << next.err;
        const Rounds after = roundsIn(db, kKeys);
        if (!after.intact || after.round != saved + 1) ++f.losses;
        saved = after.round;
        // Nothing set aside as damaged, nothing but the database and its journal files.
        for (const std::string& name : namesIn(folder)) {
            if (name != "prefs.sqlite" && name != "prefs.sqlite-wal" &&
                name != "prefs.sqlite-shm") {
                ADD_FAILURE() << "left in the folder: " << name;
                ++f.stale;
            }
        }
    }
    std::printf(
        "kill trial, preferences: %d runs, %d killed, %d rounds saved in all, %d losses, %d "
        "stray files\n",
        f.attempts, f.kills, saved, f.losses, f.stale);
    EXPECT_GE(f.kills, kKillsPerKind);
    EXPECT_EQ(f.losses, 0);
    EXPECT_EQ(f.stale, 0);
    EXPECT_GT(saved, kKillsPerKind) << "the writers saved too few rounds to prove anything";
}

}  // namespace
