#include "platform/store/PreferenceStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <random>
#include <string_view>
#include <system_error>
#include <thread>

#include "platform/core/Log.h"
#include "platform/objects/World.h"
#include "platform/services/DataFolder.h"
#include "platform/services/SaveProblems.h"
#include "platform/services/Services.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

// How a value's type is written in the file's "kind" column.
enum Kind : int { KindInt = 0, KindFloat = 1, KindString = 2 };

// The files SQLite keeps next to a database; they belong to it and move with it.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

// Errors that mean the file's content is not a database of ours. Anything else (a lock
// held by another process, a full disk, missing permissions) says nothing about the
// content, so the file is left where it is.
bool meansDamaged(int rc) {
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
        case SQLITE_ERROR:  // e.g. a "prefs" table of another shape
        case SQLITE_MISMATCH:
            return true;
        default:
            return false;
    }
}

// Another connection holds the file: waiting and trying again helps.
bool meansBusy(int rc) {
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

// The file or its folder cannot be written (a read-only file, folder or file system, or a
// journal that cannot be made beside the file); reading may still work.
bool meansReadOnly(int rc) {
    switch (rc & 0xff) {
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return true;
        default:
            return false;
    }
}

// The system's error number behind the SQLite code `rc` of the connection `db`, for telling
// the player why a save failed: a full disk, a file or folder that may not be written, or
// what the file system said of a failed read or write; 0 for anything else.
int systemErrorOf(sqlite3* db, int rc) {
    const int reported = db != nullptr ? sqlite3_system_errno(db) : 0;
    switch (rc & 0xff) {
        case SQLITE_FULL:
            return ENOSPC;
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return reported != 0 ? reported : EACCES;
        case SQLITE_IOERR:
            return reported != 0 ? reported : EIO;
        default:
            return 0;
    }
}

// Makes the database file at `path`, empty (which SQLite reads as a new database), for
// this user alone before SQLite makes it readable by all; its journal and write-ahead
// files take their mode from it. An existing file is left as it is.
void createPrivately(const std::string& path) {
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
}

// How long opening waits for another process at most, and how long one save does: the
// save runs on the frame thread, and a failed save keeps its changes for the next one.
constexpr int kOpenPatienceMs = 5000;
constexpr int kLateOpenPatienceMs = 300;
constexpr int kSavePatienceMs = 500;
// What SQLite itself waits for a lock before it gives up on one statement.
constexpr int kBusyTimeoutMs = 250;

// Runs `step` (returning an SQLite code) again while it fails because the file is busy,
// until `patience` milliseconds have passed. Some busy answers come at once, without
// SQLite's own wait (two connections both wanting to write after reading), so the pause
// between tries is short and a little random, so that two processes fall out of step.
template <typename Step>
int retryWhileBusy(int patience, Step step) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(patience);
    thread_local std::minstd_rand random(
        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    for (;;) {
        const int rc = step();
        if (!meansBusy(rc) || std::chrono::steady_clock::now() >= deadline) return rc;
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + random() % 20));
    }
}

// `text` on one line: SQLite writes some messages (an integrity check's findings) over
// several lines, and a report is one line of the log.
std::string oneLine(std::string_view text) {
    std::string out;
    bool pendingBreak = false;
    for (const char c : text) {
        if (c == '\n' || c == '\r') {
            pendingBreak = !out.empty();
            continue;
        }
        if (pendingBreak) out += "; ";
        pendingBreak = false;
        out += c;
    }
    return out;
}

std::string describe(sqlite3* db, int rc) {
    const std::string text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return oneLine(text) + " (code " + std::to_string(rc) + ")";
}

// Runs statements that return no rows we need.
int exec(sqlite3* db, const char* sql, std::string& why) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        why = std::string(sql) + ": " + oneLine(message != nullptr ? message : sqlite3_errstr(rc));
        why += " (code " + std::to_string(rc) + ")";
    }
    sqlite3_free(message);
    return rc;
}

// The first column of the first row of `sql`, as text.
int queryText(sqlite3* db, const char* sql, std::string& out, std::string& why) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            out.assign(text != nullptr ? text : "",
                       static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            out.clear();
            rc = SQLITE_OK;
        }
    }
    if (rc != SQLITE_OK) why = std::string(sql) + ": " + describe(db, rc);
    sqlite3_finalize(stmt);
    return rc;
}

// The full check of the file: every page, every row and every index entry against its
// row. SQLite's quick check leaves the indexes out, and a file whose key index is damaged
// passes it and then fails writes. "ok", or the first findings on one line.
int checkIntegrity(sqlite3* db, std::string& findings, std::string& why) {
    constexpr const char* kCheck = "PRAGMA integrity_check(3)";
    sqlite3_stmt* stmt = nullptr;
    findings.clear();
    int rc = sqlite3_prepare_v2(db, kCheck, -1, &stmt, nullptr);
    while (rc == SQLITE_OK) {
        const int step = sqlite3_step(stmt);
        if (step == SQLITE_DONE) break;
        if (step != SQLITE_ROW) {
            rc = step;
            break;
        }
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        if (!findings.empty()) findings += "; ";
        findings += oneLine(text != nullptr ? text : "");
    }
    if (rc != SQLITE_OK) why = std::string(kCheck) + ": " + describe(db, rc);
    sqlite3_finalize(stmt);
    return rc;
}

// `path` as an SQLite file address, every byte that could be read as part of the address
// itself written as %XX.
std::string uriOf(const std::string& path) {
    static const char* const hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '/' || c == '-' || c == '_' || c == '.' ||
                           c == '~';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 0xf];
        }
    }
    return uri;
}

std::string timeStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%SZ", &utc);
    return text;
}

}  // namespace

PreferenceStore::PreferenceStore() {
    openInMemory();
}

PreferenceStore::PreferenceStore(const std::string& folder, Reporter reporter, Access access)
    : reporter_(std::move(reporter)) {
    const std::string path = (fs::path(folder) / kFileName).string();
    if (access == Access::ReadOnly && !folder.empty()) {
        std::string damage;
        if (const Outcome opened = openReadOnly(path, damage); !opened) {
            report("preferences: cannot read " + path + " (" + opened.error().why +
                   "); preferences are kept for this run only");
            openInMemory();
        } else if (!damage.empty()) {
            report("preferences: " + path + " is damaged (" + damage +
                   "); what it still holds is used, and changes last for this run only");
        }
        return;
    }
    std::string why;
    int error = 0;
    if (folder.empty() || !DataFolder(folder).create(&why, &error)) {
        report("preferences: " + (folder.empty() ? std::string("no folder was given") : why) +
               "; preferences are kept for this run only");
        openInMemory();
        unsavedCause_ = error;
        return;
    }
    Outcome opened = openFile(path, kOpenPatienceMs);
    if (!opened && opened.error().trouble == Trouble::Damaged) {
        const Problem damaged = opened.error();
        std::string aside;
        std::string why;
        if (startOver(path, damaged.readable, aside, why)) {
            report("preferences: " + path + " is damaged (" + damaged.why + "); moved it to " +
                   aside +
                   (damaged.readable ? " and kept the " + std::to_string(damaged.readable->size()) +
                                           " preferences it still held in a fresh one"
                                     : " and started with fresh preferences"));
            return;
        }
        opened = refuse(Trouble::Other, "it is damaged (" + damaged.why + ") and " + why);
    }
    if (!opened &&
        (opened.error().trouble == Trouble::ReadOnly || opened.error().trouble == Trouble::Other)) {
        // A file that cannot be written (a read-only file or folder, a full disk) is read
        // all the same: the player keeps the settings, and changes last for this run.
        const std::string why = opened.error().why;
        std::string damage;
        if (openReadOnly(path, damage)) {
            const bool damageSaid = why.rfind("it is damaged", 0) == 0;
            report("preferences: " + path + " cannot be written (" + why + ")" +
                   (damage.empty() || damageSaid ? std::string()
                                                 : "; it is damaged (" + damage + ")") +
                   "; the stored preferences are used, and changes last for this run only");
            readOnlyReported_ = true;
            unsavedCause_ = opened.error().systemError != 0 ? opened.error().systemError
                            : opened.error().trouble == Trouble::ReadOnly ? EACCES
                                                                          : 0;
            return;
        }
    }
    if (!opened && opened.error().trouble == Trouble::Busy) {
        // Another copy of the store holds the file; it is ours all the same.
        report("preferences: " + path + " is held by another program (" + opened.error().why +
               "); trying again at the next save");
        waitingPath_ = path;
        filePath_ = path;
        return;
    }
    if (!opened) {
        report("preferences: cannot use " + path + " (" + opened.error().why +
               "); preferences are kept for this run only");
        openInMemory();
        unsavedCause_ = opened.error().systemError;
    }
}

PreferenceStore::~PreferenceStore() {
    save();
    close();
}

std::int32_t PreferenceStore::getInt(const std::string& key, std::int32_t defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const auto* v = std::get_if<std::int32_t>(&it->second);
    return v != nullptr ? *v : defaultValue;
}

bool PreferenceStore::hasInt(const std::string& key) const {
    auto it = values_.find(key);
    return it != values_.end() && std::holds_alternative<std::int32_t>(it->second);
}

void PreferenceStore::setInt(const std::string& key, std::int32_t value) {
    values_[key] = value;
    markDirty(key);
}

float PreferenceStore::getFloat(const std::string& key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const auto* v = std::get_if<float>(&it->second);
    return v != nullptr ? *v : defaultValue;
}

bool PreferenceStore::hasFloat(const std::string& key) const {
    auto it = values_.find(key);
    return it != values_.end() && std::holds_alternative<float>(it->second);
}

void PreferenceStore::setFloat(const std::string& key, float value) {
    values_[key] = value;
    markDirty(key);
}

std::string PreferenceStore::getString(const std::string& key,
                                       const std::string& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const auto* v = std::get_if<std::string>(&it->second);
    return v != nullptr ? *v : defaultValue;
}

bool PreferenceStore::hasString(const std::string& key) const {
    auto it = values_.find(key);
    return it != values_.end() && std::holds_alternative<std::string>(it->second);
}

void PreferenceStore::setString(const std::string& key, const std::string& value) {
    values_[key] = value;
    markDirty(key);
}

bool PreferenceStore::hasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

std::vector<std::string> PreferenceStore::keys() const {
    std::vector<std::string> out;
    out.reserve(values_.size());
    for (const auto& entry : values_) out.push_back(entry.first);
    return out;
}

void PreferenceStore::deleteKey(const std::string& key) {
    // While the file is waited for, its keys are not known yet: the deletion is kept for it.
    if (values_.erase(key) != 0 || !waitingPath_.empty()) markDirty(key);
}

void PreferenceStore::deleteAll() {
    values_.clear();
    dirty_.clear();
    cleared_ = true;
}

void PreferenceStore::markDirty(const std::string& key) {
    dirty_.insert(key);
}

bool PreferenceStore::save() {
    if (dirty_.empty() && !cleared_) return true;
    if (readOnly_) {
        if (!readOnlyReported_) {
            report("preferences: " + filePath_ +
                   " cannot be written; changes are kept for this run only");
            readOnlyReported_ = true;
        }
        if (unsavedCause_) tell(false, *unsavedCause_);
        return false;
    }
    if (!waitingPath_.empty() && !reopenWaitingFile()) return false;
    if (db_ == nullptr) {
        tell(false, 0);
        return false;
    }
    if (const Outcome written = writePending(); !written) {
        // A file that turns out damaged while it is written would refuse every later save
        // too: it goes aside, and what the game holds now goes into a fresh one.
        if (written.error().trouble == Trouble::Damaged) {
            const std::string path = filePath_;
            std::string aside;
            std::string why;
            if (startOver(path, values_, aside, why)) {
                report("preferences: " + path + " turned out damaged when saving (" +
                       written.error().why + "); moved it to " + aside +
                       " and saved the preferences in a fresh one");
                tell(dirty_.empty(), lastSaveError_);
                return dirty_.empty();
            }
            report("preferences: " + path + " turned out damaged when saving (" +
                   written.error().why + ") and " + why +
                   "; preferences are kept for this run only");
            saveFailureReported_ = true;
            tell(false, 0);
            return false;
        }
        if (!saveFailureReported_) {
            report("preferences: saving failed (" + written.error().why +
                   "); trying again at the next save");
            saveFailureReported_ = true;
        }
        tell(false, written.error().systemError);
        return false;
    }
    dirty_.clear();
    cleared_ = false;
    saveFailureReported_ = false;
    // A store that could not use its file keeps the changes in memory only.
    tell(!unsavedCause_, unsavedCause_.value_or(0));
    return true;
}

void PreferenceStore::tell(bool saved, int systemError) const {
    // A store without a file of its own (tests, a world without a data folder) has
    // nothing to tell.
    if (filePath_.empty() && !unsavedCause_) return;
    World* world = World::currentOrNull();
    if (world == nullptr) return;
    SaveProblems& problems = world->services().saveProblems();
    if (saved) {
        problems.succeeded(SaveProblems::What::Settings);
    } else {
        problems.failed(SaveProblems::What::Settings, systemError);
    }
}

bool PreferenceStore::reopenWaitingFile() {
    std::map<std::string, Value> mine = values_;
    const Outcome opened = openFile(waitingPath_, kLateOpenPatienceMs);
    if (!opened) {
        values_ = std::move(mine);
        if (!saveFailureReported_) {
            report("preferences: saving failed (" + opened.error().why +
                   "); trying again at the next save");
            saveFailureReported_ = true;
        }
        tell(false, opened.error().systemError);
        return false;
    }
    waitingPath_.clear();
    // What this run set or deleted goes over what the file holds; the rest is the file's.
    if (cleared_) {
        values_ = std::move(mine);
    } else {
        for (const std::string& key : dirty_) {
            auto it = mine.find(key);
            if (it != mine.end()) {
                values_[key] = it->second;
            } else {
                values_.erase(key);
            }
        }
    }
    return true;
}

bool PreferenceStore::startOver(const std::string& path,
                                std::optional<std::map<std::string, Value>> kept,
                                std::string& aside, std::string& why) {
    close();
    aside = moveAside(path);
    if (aside.empty()) {
        why = "it could not be moved aside";
        return false;
    }
    if (const Outcome fresh = openFile(path, kOpenPatienceMs); !fresh) {
        why = "no fresh file could be made in its place (" + fresh.error().why + ")";
        // Another program that made the fresh file meanwhile keeps it.
        if (fresh.error().trouble == Trouble::Busy) return false;
        // Otherwise the damaged file is better than none for the next run, which tries again.
        std::error_code ec;
        for (const char* suffix : kCompanionSuffixes) {
            fs::remove(path + suffix, ec);
            if (fs::exists(aside + suffix, ec)) fs::rename(aside + suffix, path + suffix, ec);
        }
        fs::rename(aside, path, ec);
        return false;
    }
    if (kept) values_ = std::move(*kept);
    dirty_.clear();
    for (const auto& entry : values_) dirty_.insert(entry.first);
    cleared_ = false;
    saveFailureReported_ = false;
    if (dirty_.empty()) return true;
    if (const Outcome written = writePending(); !written) {
        report("preferences: saving failed (" + written.error().why +
               "); trying again at the next save");
        saveFailureReported_ = true;
        lastSaveError_ = written.error().systemError;
        return true;
    }
    dirty_.clear();
    return true;
}

PreferenceStore::Trouble PreferenceStore::troubleOf(int rc) {
    if (meansBusy(rc)) return Trouble::Busy;
    if (meansDamaged(rc)) return Trouble::Damaged;
    if (meansReadOnly(rc)) return Trouble::ReadOnly;
    return Trouble::Other;
}

tl::unexpected<PreferenceStore::Problem> PreferenceStore::refuse(Trouble trouble, std::string why,
                                                                 int systemError) {
    return tl::unexpected<Problem>(Problem{trouble, std::move(why), std::nullopt, systemError});
}

PreferenceStore::Outcome PreferenceStore::writePending() {
    std::string why;
    const int began =
        retryWhileBusy(kSavePatienceMs, [&] { return exec(db_, "BEGIN IMMEDIATE", why); });
    if (began != SQLITE_OK) return refuse(troubleOf(began), why, systemErrorOf(db_, began));
    why.clear();
    int failed = cleared_ ? exec(db_, "DELETE FROM prefs", why) : SQLITE_OK;
    bool ok = failed == SQLITE_OK;
    int systemError = ok ? 0 : systemErrorOf(db_, failed);
    for (auto key = dirty_.begin(); ok && key != dirty_.end(); ++key) {
        auto it = values_.find(*key);
        sqlite3_stmt* stmt = it != values_.end() ? upsert_ : erase_;
        sqlite3_bind_text(stmt, 1, key->data(), static_cast<int>(key->size()), SQLITE_TRANSIENT);
        if (it != values_.end()) {
            const Value& value = it->second;
            if (const auto* i = std::get_if<std::int32_t>(&value)) {
                sqlite3_bind_int(stmt, 2, KindInt);
                sqlite3_bind_int(stmt, 3, *i);
            } else if (const auto* f = std::get_if<float>(&value)) {
                sqlite3_bind_int(stmt, 2, KindFloat);
                // SQLite keeps no NaN: it becomes NULL, which reads back as NaN.
                if (std::isnan(*f)) {
                    sqlite3_bind_null(stmt, 3);
                } else {
                    sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
                }
            } else {
                const auto& s = std::get<std::string>(value);
                sqlite3_bind_int(stmt, 2, KindString);
                sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            }
        }
        const int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE) {
            why = "writing \"" + *key + "\": " + describe(db_, rc);
            failed = rc;
            systemError = systemErrorOf(db_, rc);
            ok = false;
        }
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
    // The write lock is ours from BEGIN IMMEDIATE on, so the commit waits for readers only.
    int rc = SQLITE_OK;
    if (ok) {
        rc = retryWhileBusy(kSavePatienceMs, [&] { return exec(db_, "COMMIT", why); });
        if (rc == SQLITE_OK) return {};
        systemError = systemErrorOf(db_, rc);
    }
    std::string ignored;
    exec(db_, "ROLLBACK", ignored);
    return refuse(troubleOf(ok ? rc : failed), why, systemError);
}

PreferenceStore::Outcome PreferenceStore::openFile(const std::string& path, int patience) {
    close();
    readOnly_ = false;
    createPrivately(path);
    int rc =
        sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        std::string why = describe(db_, rc);
        const int systemError = systemErrorOf(db_, rc);
        close();
        return refuse(troubleOf(rc), std::move(why), systemError);
    }
    // Before any statement: another process (a second copy of the store starting at the
    // same moment) may hold the file for a moment.
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    sqlite3_extended_result_codes(db_, 1);
    // A file we may not write is opened for reading by SQLite without a word.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        close();
        return refuse(Trouble::ReadOnly, "the file is read-only", EACCES);
    }

    // Reading comes first and changes nothing, so that a file found damaged is put aside
    // exactly as it was.
    if (Outcome checked = checkFile(patience); !checked) {
        close();
        return checked;
    }
    std::string why;
    if (Outcome loaded = loadRows(patience); !loaded) {
        close();
        return loaded;
    }

    // A committed transaction is in the write-ahead log and synced before the commit
    // returns. Where the file system cannot share memory for the log, the rollback journal
    // needs EXTRA so that the journal's deletion, which is the commit, is synced as well.
    // Switching the journal needs the file to itself: two stores starting together may
    // both be told "busy" at once, so the switch is tried again.
    std::string mode;
    rc = retryWhileBusy(patience,
                        [&] { return queryText(db_, "PRAGMA journal_mode=WAL", mode, why); });
    if (rc == SQLITE_OK) {
        rc = exec(db_, mode == "wal" ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=EXTRA", why);
    }
    Outcome ready = rc == SQLITE_OK ? prepareSchema(patience)
                                    : refuse(troubleOf(rc), why, systemErrorOf(db_, rc));
    if (!ready) {
        close();
        values_.clear();
        return ready;
    }
    filePath_ = path;
    return {};
}

PreferenceStore::Outcome PreferenceStore::openReadOnly(const std::string& path,
                                                       std::string& damage) {
    // A database in write-ahead mode is read through a shared-memory file beside it; in a
    // folder that cannot be written that file cannot be made, and the file is then read
    // as one that nothing changes while we read it.
    Outcome result;
    for (const char* query : {"?mode=ro", "?mode=ro&immutable=1"}) {
        close();
        const std::string uri = uriOf(path) + query;
        int rc =
            sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        std::string why;
        if (rc == SQLITE_OK) {
            sqlite3_busy_timeout(db_, kBusyTimeoutMs);
            sqlite3_extended_result_codes(db_, 1);
            result = checkFile(kOpenPatienceMs);
            if (result) result = loadRows(kOpenPatienceMs);
        } else {
            result = refuse(troubleOf(rc), describe(db_, rc));
        }
        if (result) break;
        // Nothing is put aside in a place we may not write; what could be read of a
        // damaged file is used as it is, for this run.
        if (result.error().trouble == Trouble::Damaged && result.error().readable) {
            values_ = std::move(*result.error().readable);
            damage = result.error().why;
            result = {};
            break;
        }
        // Whatever else kept the file from being read with its write-ahead log (no room
        // or no permission for the log's shared index, say), the file alone may still be.
        if (result.error().trouble == Trouble::Damaged || result.error().trouble == Trouble::Busy)
            break;
    }
    if (!result) {
        close();
        return result;
    }
    filePath_ = path;
    readOnly_ = true;
    return {};
}

PreferenceStore::Outcome PreferenceStore::checkFile(int patience) {
    std::string findings;
    std::string why;
    const int rc = retryWhileBusy(patience, [&] { return checkIntegrity(db_, findings, why); });
    if (rc == SQLITE_OK && findings == "ok") return {};
    auto problem = rc == SQLITE_OK ? refuse(Trouble::Damaged, "integrity check: " + findings)
                                   : refuse(troubleOf(rc), std::move(why));
    // The rows of a damaged file are read one by one without any index; when that works,
    // the settings they hold are not lost with the file.
    if (problem.value().trouble == Trouble::Damaged) {
        std::map<std::string, Value> before = std::move(values_);
        values_.clear();
        std::string ignored;
        if (loadRowsOnce(ignored) == SQLITE_OK) problem.value().readable = std::move(values_);
        values_ = std::move(before);
    }
    return problem;
}

void PreferenceStore::openInMemory() {
    close();
    values_.clear();
    filePath_.clear();
    if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        close();
        return;
    }
    if (!prepareSchema(0)) close();
}

PreferenceStore::Outcome PreferenceStore::prepareSchema(int patience) {
    std::string why;
    int rc = retryWhileBusy(patience, [&] {
        return exec(db_,
                    "CREATE TABLE IF NOT EXISTS prefs ("
                    "key TEXT NOT NULL PRIMARY KEY, kind INTEGER NOT NULL, value)",
                    why);
    });
    if (rc == SQLITE_OK) {
        rc = sqlite3_prepare_v2(
            db_, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)", -1,
            &upsert_, nullptr);
    }
    if (rc == SQLITE_OK) {
        rc = sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &erase_, nullptr);
    }
    if (rc != SQLITE_OK) {
        if (why.empty()) why = describe(db_, rc);
        return refuse(troubleOf(rc), std::move(why), systemErrorOf(db_, rc));
    }
    return {};
}

PreferenceStore::Outcome PreferenceStore::loadRows(int patience) {
    // Reading all rows is one statement: a busy answer part way leaves nothing half read.
    std::string why;
    const int rc = retryWhileBusy(patience, [&] { return loadRowsOnce(why); });
    if (rc != SQLITE_OK) return refuse(troubleOf(rc), std::move(why));
    return {};
}

int PreferenceStore::loadRowsOnce(std::string& why) {
    std::map<std::string, Value> loaded;
    std::string table;
    why.clear();
    int rc = queryText(
        db_, "SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", table, why);
    if (rc == SQLITE_OK && table.empty()) {
        values_.clear();
        return SQLITE_OK;  // a new database
    }
    sqlite3_stmt* stmt = nullptr;
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &stmt, nullptr);
    while (rc == SQLITE_OK) {
        const int step = sqlite3_step(stmt);
        if (step == SQLITE_DONE) break;
        if (step != SQLITE_ROW) {
            rc = step;
            break;
        }
        if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT) continue;
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                        static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
        const int type = sqlite3_column_type(stmt, 2);
        // Rows that no version of this store writes are skipped, not guessed at.
        switch (sqlite3_column_int(stmt, 1)) {
            case KindInt: {
                const sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
                if (type == SQLITE_INTEGER && v >= std::numeric_limits<std::int32_t>::min() &&
                    v <= std::numeric_limits<std::int32_t>::max()) {
                    loaded[key] = static_cast<std::int32_t>(v);
                }
                break;
            }
            case KindFloat:
                if (type == SQLITE_FLOAT || type == SQLITE_INTEGER) {
                    loaded[key] = static_cast<float>(sqlite3_column_double(stmt, 2));
                } else if (type == SQLITE_NULL) {
                    loaded[key] = std::numeric_limits<float>::quiet_NaN();
                }
                break;
            case KindString:
                if (type == SQLITE_TEXT) {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
                    loaded[key] =
                        std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 2)));
                }
                break;
            default:
                break;
        }
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_OK) {
        if (why.empty()) why = "reading: " + describe(db_, rc);
        return rc;
    }
    values_ = std::move(loaded);
    return SQLITE_OK;
}

void PreferenceStore::close() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(erase_);
    upsert_ = nullptr;
    erase_ = nullptr;
    if (db_ != nullptr) sqlite3_close(db_);
    db_ = nullptr;
}

std::string PreferenceStore::moveAside(const std::string& path) {
    const std::string base = path + ".damaged-" + timeStamp();
    std::string aside = base;
    std::error_code ec;
    for (int n = 2; fs::exists(aside, ec); ++n) aside = base + "-" + std::to_string(n);
    fs::rename(path, aside, ec);
    if (ec) return {};
    // A log or journal left by the damaged file must never be applied to the fresh one.
    for (const char* suffix : kCompanionSuffixes) {
        const std::string companion = path + suffix;
        if (!fs::exists(companion, ec)) continue;
        fs::rename(companion, aside + suffix, ec);
        if (ec) fs::remove(companion, ec);
    }
    return aside;
}

void PreferenceStore::report(const std::string& text) const {
    if (reporter_) {
        reporter_(text);
    } else if (World* world = World::currentOrNull()) {
        world->log().warning(text);
    } else {
        Log::toStandardError(Log::Level::Warning, text);
    }
}

}  // namespace platform
