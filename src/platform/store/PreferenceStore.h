#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "base/Result.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// The player's preferences: integers, floats and strings by key, surviving restarts. A key
// holds one value of one type; writing it as another type replaces it, and reading it as a
// type it does not hold finds nothing. The values live in memory and in the SQLite file
// "prefs.sqlite" of the data folder; writes reach the file at the next save(), or when the
// store is destroyed. Frame thread only.
class PreferenceStore {
public:
    // Where the store reports trouble (a damaged file put aside, a failed save).
    using Reporter = std::function<void(const std::string&)>;

    // The name of the database file inside the data folder.
    static constexpr const char* kFileName = "prefs.sqlite";

    // A store that keeps nothing after it goes (tests, the headless backend).
    PreferenceStore();
    // How the file of a folder is opened.
    enum class Access {
        // Read and written; read only when the file or the folder cannot be written.
        ReadWrite,
        // Read only, whether or not it could be written.
        ReadOnly,
    };

    // The store of the data folder `folder`, which is created when missing. A file that
    // is not our database, or fails the full integrity check (a damaged index too), is
    // renamed aside (the name gets a time stamp) and a fresh one is started, holding what
    // the old one's rows still held; so is a file that turns out damaged when a save
    // writes it. Another process holding the file is waited for; when it holds it too
    // long, the file is tried again at each save, and what this run set meanwhile goes
    // into it then. A file that cannot be written (a read-only file or folder, a full
    // disk) is read all the same, and every save fails (reported once). Only when no file
    // can be used at all (no permission to read, nothing readable left) does the store
    // keep its values in memory for this run. Either way the game starts. Each report is
    // one line. Without a reporter, reports go to the current world's log (standard error
    // when there is none); how each save with changes went goes to the current world's
    // SaveProblems, for the player to hear of. A file the store makes is readable by its
    // owner only, and so are its journal and write-ahead files.
    explicit PreferenceStore(const std::string& folder, Reporter reporter = {},
                             Access access = Access::ReadWrite);
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;
    // Saves what was not saved yet.
    ~PreferenceStore();

    // The integer under `key`, or `defaultValue` when the key holds no integer.
    std::int32_t getInt(const std::string& key, std::int32_t defaultValue = 0) const;
    bool hasInt(const std::string& key) const;
    void setInt(const std::string& key, std::int32_t value);

    // The float under `key`, or `defaultValue` when the key holds no float.
    float getFloat(const std::string& key, float defaultValue = 0.0f) const;
    bool hasFloat(const std::string& key) const;
    void setFloat(const std::string& key, float value);

    // The string under `key`, or `defaultValue` when the key holds no string.
    std::string getString(const std::string& key, const std::string& defaultValue = {}) const;
    bool hasString(const std::string& key) const;
    void setString(const std::string& key, const std::string& value);

    // Whether `key` holds a value of any type.
    bool hasKey(const std::string& key) const;
    // Every key that holds a value, in ascending order.
    std::vector<std::string> keys() const;
    void deleteKey(const std::string& key);
    void deleteAll();

    // Writes every change since the last save to the file in one transaction that is on
    // the disk when this returns. False when it could not (the changes stay pending and go
    // with the next save; with a read-only file they last for this run only).
    bool save();

    // The database file in use (or waited for, while another process holds it); empty when
    // the store lives in memory only.
    const std::string& filePath() const { return filePath_; }
    // Whether the file is only read: saves fail and changes last for this run only.
    bool readOnly() const { return readOnly_; }

private:
    using Value = std::variant<std::int32_t, float, std::string>;

    // What kept a file from being used.
    enum class Trouble {
        // The content is not a database of ours: it is put aside.
        Damaged,
        // Another process holds the file for longer than we wait.
        Busy,
        // The file or its folder cannot be written (it may still be read).
        ReadOnly,
        // Anything else: a full disk, an I/O error, no permission to read.
        Other,
    };
    struct Problem {
        Trouble trouble = Trouble::Other;
        std::string why;
        // What a damaged file still gave when its rows were read one by one.
        std::optional<std::map<std::string, Value>> readable;
        // The system's error number behind it, when the file system refused (0: none).
        int systemError = 0;
    };
    using Outcome = tl::expected<void, Problem>;
    static Trouble troubleOf(int rc);
    static tl::unexpected<Problem> refuse(Trouble trouble, std::string why, int systemError = 0);

    // Opens `path` for reading and writing, retrying a busy file until `patience` (in
    // milliseconds) has passed; on success the file's values replace those in memory.
    Outcome openFile(const std::string& path, int patience);
    // Opens `path` for reading only and loads its values. A damaged file whose rows can
    // still be read is used all the same, with what is wrong with it in `damage`.
    Outcome openReadOnly(const std::string& path, std::string& damage);
    // The full integrity check of the open file; a damaged file's readable rows go with the
    // problem.
    Outcome checkFile(int patience);
    // Sets the damaged file at `path` aside and starts a fresh one there holding `kept` (what
    // could still be read of the old one, if anything), writing it at once. False, with the
    // damaged file back in its place, when no fresh file can be made.
    bool startOver(const std::string& path, std::optional<std::map<std::string, Value>> kept,
                   std::string& aside, std::string& why);
    // A reopening of the file that was busy when the store began, keeping what was set
    // meanwhile over what the file holds.
    bool reopenWaitingFile();
    void openInMemory();
    Outcome prepareSchema(int patience);
    // The rows of the file into memory, retrying a busy file until `patience` has passed.
    Outcome loadRows(int patience);
    // One try of that: an SQLite code, with the reason in `why` when it is not SQLITE_OK.
    int loadRowsOnce(std::string& why);
    Outcome writePending();
    void close();
    std::string moveAside(const std::string& path);
    void report(const std::string& text) const;
    // Tells the current world's SaveProblems how a save with changes in it went.
    void tell(bool saved, int systemError) const;
    void markDirty(const std::string& key);

    std::string filePath_;
    // The file that was held by another process when the store began; tried at each save.
    std::string waitingPath_;
    bool readOnly_ = false;
    // A save of the read-only file was refused and said so; later ones stay quiet.
    bool readOnlyReported_ = false;
    Reporter reporter_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    std::map<std::string, Value> values_;
    // Keys changed since the last save; a key no longer in values_ was deleted.
    std::set<std::string> dirty_;
    // Everything was deleted since the last save.
    bool cleared_ = false;
    // The last save failed and said so; the next failures stay quiet until one succeeds.
    bool saveFailureReported_ = false;
    // Why the store's file cannot take this run's changes (a read-only or full folder, no
    // file at all), as the system's error number: every save with changes fails for it.
    // Nothing for a store asked to read only, or one that never had a file.
    std::optional<int> unsavedCause_;
    // The system's error number of a fresh file's first failed write.
    int lastSaveError_ = 0;
};

}  // namespace platform
