/*
 * Keeps typed key-value preferences in a map and mirrors them to an SQLite table. Opening a file
 * checks it and loads its rows into the map; from then on the getters read only the map, while the
 * setters change it and note the key as pending. save() writes the pending keys in one transaction
 * and keeps them pending if that fails. A damaged file is moved aside and replaced by a fresh one,
 * and a file that cannot be used for another reason is left alone while an in-memory database
 * takes its place.
 */
#include "platform/PreferenceStore.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

#include "platform/Log.h"
#include "platform/World.h"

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
    // The low byte is the primary result code. Extended codes carry detail above it, so 267, a
    // variant of SQLITE_CORRUPT (11), is still recognized: 267 & 0xff = 11.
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

std::string describe(sqlite3* db, int rc) {
    // The connection's own message is more specific, but a failed open can leave no connection,
    // and then only the generic text for the code exists.
    std::string text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return text + " (code " + std::to_string(rc) + ")";
}

// Runs statements that return no rows we need.
int exec(sqlite3* db, const char* sql, std::string& why) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        why = std::string(sql) + ": " + (message != nullptr ? message : sqlite3_errstr(rc));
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
            // No row counts as success with empty text. loadRows() relies on this to tell a
            // database without the table from a failed query.
            out.clear();
            rc = SQLITE_OK;
        }
    }
    // The message is read before the statement is finalized, while it still belongs to the failed
    // call.
    if (rc != SQLITE_OK) why = std::string(sql) + ": " + describe(db, rc);
    sqlite3_finalize(stmt);
    return rc;
}

// A refusal of the file: Malformed when its content is not a database of ours (it is put
// aside), Unreadable for anything else (it is left where it is).
tl::unexpected<checkers::Error> refuse(bool damaged, std::string why) {
    return checkers::fail(
        damaged ? checkers::Error::Kind::Malformed : checkers::Error::Kind::Unreadable,
        std::move(why));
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

PreferenceStore::PreferenceStore(const std::string& folder, Reporter reporter)
    : reporter_(std::move(reporter)) {
    std::error_code ec;
    // create_directories() also returns false when the folder already exists, so is_directory()
    // decides whether that false was a failure.
    if (folder.empty() || (!fs::create_directories(folder, ec) && !fs::is_directory(folder))) {
        report("preferences: cannot make the folder \"" + folder + "\"" +
               (ec ? " (" + ec.message() + ")" : std::string()) +
               "; preferences are kept for this run only");
        openInMemory();
        return;
    }
    const std::string path = (fs::path(folder) / kFileName).string();
    checkers::Result<void> opened = openFile(path);
    // Only damage leads to moving the file, and only once: if the fresh file cannot be opened
    // either, the result falls to the check below and the store runs in memory. openFile() has
    // closed its connection by the time it returns an error, so the file is not held open during
    // the move.
    if (!opened && opened.error().kind == checkers::Error::Kind::Malformed) {
        const std::string aside = moveAside(path);
        if (aside.empty()) {
            opened = refuse(false, opened.error().message + "; it could not be moved aside either");
        } else {
            report("preferences: " + path + " is damaged (" + opened.error().message +
                   "); moved it to " + aside + " and started with fresh preferences");
            opened = openFile(path);
        }
    }
    if (!opened) {
        report("preferences: cannot use " + path + " (" + opened.error().message +
               "); preferences are kept for this run only");
        openInMemory();
    }
}

PreferenceStore::~PreferenceStore() {
    // Saving needs the open connection and its prepared statements, so it has to come before
    // close().
    save();
    close();
}

// A key stored with another type yields the default, just like a missing key; nothing is
// converted. After setFloat("x", 2), getInt("x", 7) returns 7 and hasInt("x") is false.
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

// Replaces the old value whatever its type was, so a key has one type at a time. The file is not
// touched until save().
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
    // The key is marked although it is gone from the map: a pending key without a value is how
    // writePending() knows to delete its row. Deleting an unknown key leaves nothing to save.
    if (values_.erase(key) != 0) markDirty(key);
}

void PreferenceStore::deleteAll() {
    values_.clear();
    // The pending keys can be forgotten because cleared_ makes the next save empty the whole table
    // first. Keys set after this call are marked again and written after that deletion, in the
    // same transaction.
    dirty_.clear();
    cleared_ = true;
}

void PreferenceStore::markDirty(const std::string& key) {
    dirty_.insert(key);
}

// With nothing pending this succeeds even without a database. After a failure the pending keys and
// cleared_ stay as they are, so the next call retries the whole set. A run of failures is reported
// once, until a save succeeds again.
bool PreferenceStore::save() {
    if (dirty_.empty() && !cleared_) return true;
    if (db_ == nullptr) return false;
    if (const checkers::Result<void> written = writePending(); !written) {
        if (!saveFailureReported_) {
            report("preferences: saving failed (" + written.error().message +
                   "); trying again at the next save");
            saveFailureReported_ = true;
        }
        return false;
    }
    dirty_.clear();
    cleared_ = false;
    saveFailureReported_ = false;
    return true;
}

checkers::Result<void> PreferenceStore::writePending() {
    std::string why;
    // IMMEDIATE takes the write lock at the start, so a lock held by another process shows up
    // here, before any row has changed. No transaction is open if this fails, so no rollback is
    // needed.
    if (exec(db_, "BEGIN IMMEDIATE", why) != SQLITE_OK) return refuse(false, why);
    bool ok = !cleared_ || exec(db_, "DELETE FROM prefs", why) == SQLITE_OK;
    for (auto key = dirty_.begin(); ok && key != dirty_.end(); ++key) {
        auto it = values_.find(*key);
        // The map's present state decides, not the history of calls: a key set three times is
        // written once, and a key set and then deleted only has its row erased.
        sqlite3_stmt* stmt = it != values_.end() ? upsert_ : erase_;
        sqlite3_bind_text(stmt, 1, key->data(), static_cast<int>(key->size()), SQLITE_TRANSIENT);
        if (it != values_.end()) {
            const Value& value = it->second;
            if (const auto* i = std::get_if<std::int32_t>(&value)) {
                // The kind numbers are stored in the file and loadRows() switches on them, so
                // changing a number would make existing rows read as another type.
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
            ok = false;
        }
        // The same two statements serve every pending key. A statement that has been stepped must
        // be reset before it accepts new bindings.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
    if (ok && exec(db_, "COMMIT", why) == SQLITE_OK) return {};
    std::string ignored;
    // A failed COMMIT can leave the transaction open, and the next BEGIN would then fail, so it is
    // rolled back here too. The rollback's own message goes to a separate string to keep the first
    // error in `why`.
    exec(db_, "ROLLBACK", ignored);
    return refuse(false, why);
}

checkers::Result<void> PreferenceStore::openFile(const std::string& path) {
    close();
    int rc =
        sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        std::string why = describe(db_, rc);
        close();
        return refuse(meansDamaged(rc), std::move(why));
    }
    sqlite3_extended_result_codes(db_, 1);
    // Another copy of the game may hold the file for a moment; the frame thread waits
    // no longer than this.
    sqlite3_busy_timeout(db_, 250);

    // Reading comes first and changes nothing, so that a file found damaged is put aside
    // exactly as it was.
    std::string check;
    std::string why;
    // SQLite opens a file without reading its content, so a file that is no database at all
    // usually passes the open and fails here. A sound database answers with the single row "ok";
    // otherwise the first row describes a problem.
    rc = queryText(db_, "PRAGMA quick_check", check, why);
    if (rc == SQLITE_OK && check != "ok") {
        close();
        return refuse(true, "integrity check: " + check);
    }
    if (rc != SQLITE_OK) {
        close();
        return refuse(meansDamaged(rc), std::move(why));
    }
    if (checkers::Result<void> loaded = loadRows(); !loaded) {
        close();
        return loaded;
    }

    // A committed transaction is in the write-ahead log and synced before the commit
    // returns. Where the file system cannot share memory for the log, the rollback journal
    // needs EXTRA so that the journal's deletion, which is the commit, is synced as well.
    std::string mode;
    rc = queryText(db_, "PRAGMA journal_mode=WAL", mode, why);
    if (rc == SQLITE_OK) {
        rc = exec(db_, mode == "wal" ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=EXTRA", why);
    }
    checkers::Result<void> ready =
        rc == SQLITE_OK ? prepareSchema() : refuse(meansDamaged(rc), why);
    if (!ready) {
        close();
        // loadRows() has already filled the map at this point, and a failed open must not leave
        // those values behind.
        values_.clear();
        return ready;
    }
    filePath_ = path;
    return {};
}

// Starts from an empty map and no file path. If even this database cannot be set up, db_ stays
// null: getters and setters still work on the map, and save() returns false while changes are
// pending.
void PreferenceStore::openInMemory() {
    close();
    values_.clear();
    filePath_.clear();
    if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        close();
        return;
    }
    if (!prepareSchema()) close();
}

checkers::Result<void> PreferenceStore::prepareSchema() {
    std::string why;
    // The value column has no declared type, so SQLite keeps each value in the form it was bound:
    // the string "12" stays text. loadRows() depends on this when it compares the stored type with
    // the kind. The table must exist before the statements below can be prepared.
    int rc = exec(db_,
                  "CREATE TABLE IF NOT EXISTS prefs ("
                  "key TEXT NOT NULL PRIMARY KEY, kind INTEGER NOT NULL, value)",
                  why);
    if (rc == SQLITE_OK) {
        rc = sqlite3_prepare_v2(
            db_, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)", -1,
            &upsert_, nullptr);
    }
    if (rc == SQLITE_OK) {
        rc = sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &erase_, nullptr);
    }
    if (rc != SQLITE_OK) {
        // exec() fills in the reason itself, but a failed prepare does not.
        if (why.empty()) why = describe(db_, rc);
        return refuse(meansDamaged(rc), std::move(why));
    }
    return {};
}

checkers::Result<void> PreferenceStore::loadRows() {
    // Rows are gathered here and moved into values_ only once the whole read has succeeded, so an
    // error halfway leaves the map as it was.
    std::map<std::string, Value> loaded;
    std::string table;
    std::string why;
    int rc = queryText(
        db_, "SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", table, why);
    if (rc == SQLITE_OK && table.empty()) {
        values_.clear();
        return {};  // a new database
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
                // Read as 64 bits so the range can be tested before narrowing: a stored 3000000000
                // is skipped instead of wrapping to a negative number.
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
        return refuse(meansDamaged(rc), std::move(why));
    }
    values_ = std::move(loaded);
    return {};
}

void PreferenceStore::close() {
    // The statements go first because sqlite3_close() refuses to close a connection that still has
    // some. Finalizing null does nothing, and the pointers are reset, so calling this repeatedly
    // is fine.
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
    // If the name is taken, as when two files are moved within the same second, "-2", "-3" and so
    // on are tried, so an earlier copy is not overwritten.
    for (int n = 2; fs::exists(aside, ec); ++n) aside = base + "-" + std::to_string(n);
    fs::rename(path, aside, ec);
    if (ec) return {};
    // A log or journal left by the damaged file must never be applied to the fresh one.
    for (const char* suffix : kCompanionSuffixes) {
        const std::string companion = path + suffix;
        if (!fs::exists(companion, ec)) continue;
        // The companion keeps its suffix after the new name, so it still matches the database it
        // belongs to. If it cannot be renamed, it is deleted.
        fs::rename(companion, aside + suffix, ec);
        if (ec) fs::remove(companion, ec);
    }
    return aside;
}

// Uses the reporter if one was given, then the current world's log, and stderr when there is no
// world, as can happen for a store created before it.
void PreferenceStore::report(const std::string& text) const {
    if (reporter_) {
        reporter_(text);
    } else if (World* world = World::currentOrNull()) {
        world->log().warning(text);
    } else {
        std::fprintf(stderr, "%s%s\n", Log::tagOf(Log::Level::Warning), text.c_str());
    }
}

}  // namespace platform
