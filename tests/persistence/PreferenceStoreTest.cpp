/*
 * Tests the settings store from outside: typed values in memory, their way into an SQLite file and
 * back, and what the store does when that file is missing, damaged, locked, read-only or opened by
 * two processes at once. The usual path is to write through one store, let it save or go out of
 * scope, then open a second one on the same folder and compare. Report lines are collected along
 * the way, so a test can ask for silence or for exactly one warning. Helper objects set up a lock,
 * a wait counter or write protection and undo it in their destructors, so the order of local
 * declarations matters where they are used.
 */
#include "platform/store/PreferenceStore.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "AtomicFileTestSupport.h"
#include "platform/objects/World.h"
#include "platform/services/SaveProblems.h"
#include "platform/services/Services.h"
#include "support/TempAssets.h"

namespace {

using platform::PreferenceStore;
using save_test::namesIn;
using save_test::textOf;

// Gives each test a folder of its own. Stores made by open() share that folder, so a second one
// sees what the first has written.
class PreferenceStoreTest : public ::testing::Test {
protected:
    // The reporter captures the fixture, so a store must not outlive it; the tests hold theirs in
    // locals or temporaries, which go first.
    std::unique_ptr<PreferenceStore> open() {
        return std::make_unique<PreferenceStore>(
            folder.root().string(), [this](const std::string& line) { reports.push_back(line); });
    }
    std::string dbPath() const { return folder.file(PreferenceStore::kFileName); }

    TempAssets folder;
    // Lines from the stores made by open(), in order of arrival. A check for size 1 therefore
    // counts across several stores in one test, not for the last one alone.
    std::vector<std::string> reports;
};

enum class Type { Int, Float, String };

// The int and the string share the digit 7, so a store that converted between types would be
// caught: the text "7" read as an int would give 7 instead of the default.
void write(PreferenceStore& s, Type type, const std::string& key) {
    switch (type) {
        case Type::Int:
            s.setInt(key, 7);
            break;
        case Type::Float:
            s.setFloat(key, 7.5f);
            break;
        case Type::String:
            s.setString(key, "7");
            break;
    }
}

// Runs all nine ordered pairs, the same type twice included. For Int then String, the int is gone
// (getInt gives -1 although the text is "7"), the string reads "7", and the key is listed once,
// not once per type.
TEST(PreferenceStoreTypes, AKeyHoldsOneTypeAndReadsAbsentAsTheOthers) {
    PreferenceStore s;
    for (Type first : {Type::Int, Type::Float, Type::String}) {
        for (Type second : {Type::Int, Type::Float, Type::String}) {
            SCOPED_TRACE(testing::Message() << "first " << int(first) << " then " << int(second));
            // One store serves every pair, so what the previous pair left must go first.
            s.deleteAll();
            write(s, first, "k");
            write(s, second, "k");
            EXPECT_EQ(s.hasInt("k"), second == Type::Int);
            EXPECT_EQ(s.hasFloat("k"), second == Type::Float);
            EXPECT_EQ(s.hasString("k"), second == Type::String);
            EXPECT_EQ(s.getInt("k", -1), second == Type::Int ? 7 : -1);
            EXPECT_EQ(s.getFloat("k", -1.0f), second == Type::Float ? 7.5f : -1.0f);
            EXPECT_EQ(s.getString("k", "none"), second == Type::String ? "7" : "none");
            EXPECT_EQ(s.keys(), std::vector<std::string>{"k"});
        }
    }
}

// Covers both the built-in defaults (0 and the empty string) and those passed by the caller. A
// deleted key must behave like one that was never set: the last read gives 5, not the earlier 1.
TEST(PreferenceStoreTypes, AbsentKeysGiveTheDefault) {
    PreferenceStore s;
    EXPECT_EQ(s.getInt("x"), 0);
    EXPECT_EQ(s.getInt("x", 5), 5);
    EXPECT_EQ(s.getFloat("x", 2.5f), 2.5f);
    EXPECT_EQ(s.getString("x"), "");
    EXPECT_EQ(s.getString("x", "d"), "d");
    EXPECT_FALSE(s.hasKey("x"));
    s.setInt("x", 1);
    s.deleteKey("x");
    EXPECT_FALSE(s.hasKey("x"));
    EXPECT_EQ(s.getInt("x", 5), 5);
}

// Uses values that a careless conversion would lose: both ends of the int range, a float with no
// exact decimal form, the smallest denormal, an infinity, NaN, empty text, UTF-8 and an embedded
// NUL.
TEST_F(PreferenceStoreTest, SavedValuesOfEveryKindSurviveReopening) {
    // The length is given because construction from a plain C string would stop at the NUL and
    // leave just "a".
    const std::string withNul("a\0b", 3);
    {
        auto s = open();
        EXPECT_EQ(s->filePath(), dbPath());
        s->setInt("min", std::numeric_limits<std::int32_t>::min());
        s->setInt("max", std::numeric_limits<std::int32_t>::max());
        s->setFloat("tenth", 0.1f);
        s->setFloat("tiny", std::numeric_limits<float>::denorm_min());
        s->setFloat("-inf", -std::numeric_limits<float>::infinity());
        s->setFloat("nan", std::numeric_limits<float>::quiet_NaN());
        s->setString("empty", "");
        s->setString("unicode", "Dame \xE2\x99\x9B");
        s->setString(withNul, withNul);
        s->setString("", "empty key");
        EXPECT_TRUE(s->save());
    }
    auto s = open();
    EXPECT_EQ(s->getInt("min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(s->getInt("max"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(s->getFloat("tenth"), 0.1f);
    EXPECT_EQ(s->getFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(s->getFloat("-inf"), -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(s->hasFloat("nan"));
    // NaN is unequal to itself, so an equality check would fail even on a correct round trip.
    EXPECT_TRUE(std::isnan(s->getFloat("nan")));
    EXPECT_TRUE(s->hasString("empty"));
    EXPECT_EQ(s->getString("unicode"), "Dame \xE2\x99\x9B");
    EXPECT_EQ(s->getString(withNul), withNul);
    // Had the key been cut at its NUL on the way to the file, it would turn up here as "a".
    EXPECT_FALSE(s->hasString("a"));
    EXPECT_EQ(s->getString(""), "empty key");
    // Ten keys were set, the empty one and the one with the NUL among them; a lower count would
    // mean that two had been merged or one dropped.
    EXPECT_EQ(s->keys().size(), 10u);
    EXPECT_TRUE(reports.empty());
}

// Two stores on one file show the line between memory and disk: the second sees what save()
// committed, while the first already reads its own newer values.
TEST_F(PreferenceStoreTest, UnsavedWritesStayInMemoryUntilTheStoreGoes) {
    auto first = open();
    first->setInt("saved", 1);
    ASSERT_TRUE(first->save());
    first->setInt("pending", 2);
    first->setInt("saved", 3);
    EXPECT_EQ(first->getInt("pending"), 2);
    {
        // The first store now holds "saved" as 3 and "pending" as 2, but the file still has
        // "saved" as 1 and no "pending".
        auto other = open();
        EXPECT_FALSE(other->hasKey("pending"));
        EXPECT_EQ(other->getInt("saved"), 1);
    }
    // Destroying the store writes what is pending, with no call to save().
    first.reset();
    auto after = open();
    EXPECT_EQ(after->getInt("pending"), 2);
    EXPECT_EQ(after->getInt("saved"), 3);
}

TEST_F(PreferenceStoreTest, DeletionsReachTheFile) {
    {
        auto s = open();
        s->setInt("a", 1);
        s->setInt("b", 2);
        s->setString("c", "3");
        ASSERT_TRUE(s->save());
        s->deleteKey("a");
        ASSERT_TRUE(s->save());
    }
    {
        auto s = open();
        EXPECT_EQ(s->keys(), (std::vector<std::string>{"b", "c"}));
        // The order of changes within one save matters: b and c go, d is set and deleted before it
        // ever reaches the file, and e is set after the clearing and must survive it.
        s->deleteAll();
        s->setInt("d", 4);
        s->deleteKey("d");
        s->setInt("e", 5);
        ASSERT_TRUE(s->save());
    }
    auto s = open();
    EXPECT_EQ(s->keys(), std::vector<std::string>{"e"});
}

// Keys and values made of SQL fragments must be stored as plain text. Each serves as key and value
// at once, so both places are tried, on writing, deleting and reading back.
TEST_F(PreferenceStoreTest, KeysAndValuesAreNeverReadAsSql) {
    const std::vector<std::string> nasty = {
        "x'); DROP TABLE prefs; --",
        "\"; DELETE FROM prefs; --",
        "' OR '1'='1",
        "?1",
    };
    {
        auto s = open();
        s->setInt("keep", 9);
        for (const auto& text : nasty) s->setString(text, text);
        ASSERT_TRUE(s->save());
        for (const auto& text : nasty) s->deleteKey(text + "'");  // absent keys: nothing to do
        ASSERT_TRUE(s->save());
    }
    auto s = open();
    EXPECT_EQ(s->getInt("keep"), 9);
    for (const auto& text : nasty) EXPECT_EQ(s->getString(text), text) << text;
    // The four fragments plus "keep" make five. A fragment that ran as a statement would show as
    // missing rows or a failed save.
    EXPECT_EQ(s->keys().size(), nasty.size() + 1);
}

// Three levels of folders are missing, and the store must make them all without a report. The
// value is written by the destructor at the end of the block.
TEST_F(PreferenceStoreTest, MakesAMissingFolder) {
    const std::string nested = folder.file("a/b/data");
    {
        PreferenceStore s(nested, [this](const std::string& line) { reports.push_back(line); });
        s.setInt("k", 1);
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(nested + "/" + PreferenceStore::kFileName));
    PreferenceStore s(nested);
    EXPECT_EQ(s.getInt("k"), 1);
    EXPECT_TRUE(reports.empty());
}

// A plain file stands where the folder should be, so no folder can be made. The store then works
// from memory: an empty filePath() marks this state, and save() returns true, unlike a read-only
// store, whose save() fails.
TEST_F(PreferenceStoreTest, AFolderThatCannotBeMadeLeavesAWorkingStoreInMemory) {
    const std::string blocked = folder.file("not-a-folder");
    folder.writeText("not-a-folder", "x");
    PreferenceStore s(blocked, [this](const std::string& line) { reports.push_back(line); });
    EXPECT_EQ(s.filePath(), "");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("not-a-folder"), std::string::npos);
    s.setInt("k", 4);
    EXPECT_TRUE(s.save());
    EXPECT_EQ(s.getInt("k"), 4);
    // The file that was in the way must be left as it was.
    EXPECT_EQ(textOf(blocked), "x");
}

// The database that a store writes with enough keys to span many pages.
std::string realDatabase(TempAssets& folder) {
    {
        // The block ends the store before the bytes are read, so its changes have been written and
        // its connection closed by then.
        PreferenceStore s(folder.root().string());
        // The values alone take 500 * 40 = 20000 bytes, so cutting the file in half takes whole
        // pages away.
        for (int i = 0; i < 500; ++i) s.setString("key" + std::to_string(i), std::string(40, 'v'));
    }
    std::string bytes = textOf(folder.file(PreferenceStore::kFileName));
    // Leaves the name free for the damaged bytes that the caller writes there.
    std::filesystem::remove(folder.file(PreferenceStore::kFileName));
    return bytes;
}

// A valid SQLite database whose "prefs" table is not ours.
std::string foreignDatabase(TempAssets& folder) {
    const std::string path = folder.file("foreign.sqlite");
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // The bytes form a sound database, so only a look at the table's columns can tell that it does
    // not belong to the store.
    EXPECT_EQ(sqlite3_exec(db, "CREATE TABLE prefs (name TEXT); INSERT INTO prefs VALUES ('x');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    std::string bytes = textOf(path);
    std::filesystem::remove(path);
    return bytes;
}

// One way to spoil the file. `bytes` gets the test's scratch folder because some cases first let a
// real store write there and then cut up the result.
struct DamageCase {
    const char* name;
    std::function<std::string(TempAssets&)> bytes;
};

// For every kind of damage the store must start empty under the usual path, keep the old bytes
// under another name, report that name in one line, and then save normally.
TEST_F(PreferenceStoreTest, ADamagedFileIsMovedAsideAndAFreshOneUsed) {
    const std::vector<DamageCase> cases = {
        {"random bytes",
         [](TempAssets&) {
             // The fixed seed gives the same bytes on every run, so a failure can be repeated.
             std::mt19937 random(7);
             std::string bytes(8192, '\0');
             for (char& c : bytes) c = static_cast<char>(random());
             return bytes;
         }},
        {"truncated to half",
         [](TempAssets& f) {
             std::string b = realDatabase(f);
             // The header survives this cut, but the pages that it counts are no longer all there.
             return b.substr(0, b.size() / 2);
         }},
        {"truncated inside the header",
         [](TempAssets& f) { return realDatabase(f).substr(0, 60); }},
        {"a table of another shape", foreignDatabase},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case keeps the file moved aside in one from being counted in the next.
        TempAssets scratch;
        const std::string path = scratch.file(PreferenceStore::kFileName);
        const std::string damaged = c.bytes(scratch);
        scratch.writeText(PreferenceStore::kFileName, damaged);
        std::vector<std::string> lines;
        auto reporter = [&lines](const std::string& line) { lines.push_back(line); };
        {
            PreferenceStore s(scratch.root().string(), reporter);
            EXPECT_EQ(s.filePath(), path);
            EXPECT_TRUE(s.keys().empty());
            ASSERT_EQ(lines.size(), 1u);
            const auto aside = namesIn(scratch.root().string(),
                                       std::string(PreferenceStore::kFileName) + ".damaged-");
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_NE(lines[0].find(aside[0]), std::string::npos) << lines[0];
            // Compared inside EXPECT_TRUE so that a failure does not print kilobytes of binary
            // data.
            EXPECT_TRUE(textOf(scratch.file(aside[0])) == damaged) << "the file was changed";
            s.setInt("after", 1);
            EXPECT_TRUE(s.save());
        }
        PreferenceStore again(scratch.root().string(), reporter);
        EXPECT_EQ(again.getInt("after"), 1);
        // The second store uses the same reporter, so a count still at 1 means that it found
        // nothing wrong with the fresh file.
        EXPECT_EQ(lines.size(), 1u);
    }
}

// SQLite takes a file of zero bytes for a new database, so the store must neither report it nor
// move it aside.
TEST_F(PreferenceStoreTest, AnEmptyFileIsAnEmptyDatabaseNotDamage) {
    folder.writeText(PreferenceStore::kFileName, "");
    auto s = open();
    EXPECT_TRUE(reports.empty());
    s->setInt("k", 1);
    EXPECT_TRUE(s->save());
    EXPECT_TRUE(
        namesIn(folder.root().string(), std::string(PreferenceStore::kFileName) + ".damaged-")
            .empty());
}

TEST_F(PreferenceStoreTest, AFailedSaveKeepsTheChangesForTheNextOne) {
    auto s = open();
    s->setInt("k", 1);
    ASSERT_TRUE(s->save());
    // Another writer holds the database for longer than the store waits.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    s->setInt("k", 2);
    // Two failures in a row must give one report, not two.
    EXPECT_FALSE(s->save());
    EXPECT_FALSE(s->save());
    EXPECT_EQ(reports.size(), 1u);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Nothing is set between the failed saves and this one, so the 2 read back below can only come
    // from the change the store had held on to.
    EXPECT_TRUE(s->save());
    EXPECT_EQ(open()->getInt("k"), 2);
}

// A process that saves and then dies without running any destructor.
void saveThenDie(const std::string& folder, bool byKill) {
    // Runs in a forked child and does not return. Exit status 3 tells the parent that the save
    // itself failed, as opposed to data being lost afterwards.
    PreferenceStore s(folder, [](const std::string&) {});
    s.setInt("score", 42);
    s.setString("name", "saved");
    if (!s.save()) _exit(3);
    // Set after the save and never written: neither way of dying runs the destructor that would
    // have saved it.
    s.setInt("pending", 1);
    // SIGKILL cannot be caught, so with byKill set the _exit(0) below is not reached.
    if (byKill) kill(getpid(), SIGKILL);
    _exit(0);
}

// Opens the folder just as the dead process left it. Saved values must be there, the unsaved one
// must not, and the leftovers must not be reported as damage.
TEST_F(PreferenceStoreTest, NothingSavedIsLostWhenTheProcessDies) {
    for (bool byKill : {false, true}) {
        SCOPED_TRACE(byKill ? "killed" : "_exit");
        TempAssets scratch;
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) saveThenDie(scratch.root().string(), byKill);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (byKill) {
            // Checks that the child died in the intended way; otherwise the reads below would
            // prove nothing about this case.
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        } else {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        PreferenceStore s(scratch.root().string(),
                          [this](const std::string& line) { reports.push_back(line); });
        EXPECT_EQ(s.getInt("score"), 42);
        EXPECT_EQ(s.getString("name"), "saved");
        EXPECT_FALSE(s.hasKey("pending"));
        EXPECT_TRUE(reports.empty());
    }
}

// Setting a null store leaves the world with an empty one, so prefs() can still be called and the
// earlier key is gone.
TEST(PreferenceStoreInWorld, AWorldStartsWithAStoreInMemory) {
    platform::World world;
    EXPECT_EQ(world.prefs().filePath(), "");
    world.prefs().setInt("k", 3);
    EXPECT_EQ(world.prefs().getInt("k"), 3);
    world.setPrefs(nullptr);
    EXPECT_FALSE(world.prefs().hasKey("k"));
}

// The world owns the store it is given, so the end of the world destroys it, and that writes the
// pending value without a call to save().
TEST(PreferenceStoreInWorld, TheWorldSavesItsStoreWhenItGoes) {
    TempAssets folder;
    {
        platform::World world;
        world.setPrefs(std::make_unique<PreferenceStore>(folder.root().string()));
        world.prefs().setInt("k", 5);
    }
    EXPECT_EQ(PreferenceStore(folder.root().string()).getInt("k"), 5);
}

// Another connection that holds the whole database from the moment it is made until it
// lets go: at release(), or on a thread of its own once a condition holds.
class ExclusiveHolder {
public:
    // BEGIN EXCLUSIVE takes the lock at once instead of at the first write. It shuts out readers
    // only under the rollback journal, which is why tests that need a blocked open call
    // toRollbackJournal() first.
    explicit ExclusiveHolder(const std::string& path) {
        EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    // A copy would roll back and close the same connection a second time.
    ExclusiveHolder(const ExclusiveHolder&) = delete;
    ExclusiveHolder& operator=(const ExclusiveHolder&) = delete;
    // The release comes first because the thread may still be using the connection, and because
    // destroying a joinable std::thread ends the program.
    ~ExclusiveHolder() {
        release();
        sqlite3_close(db_);
    }

    // Lets go once `until` holds, or after a time far past any store's patience (a store
    // that never waited then has long given up, and its test failed).
    void releaseWhen(std::function<bool()> until) {
        // The thread uses this object and whatever `until` refers to, so both must live until
        // release() has joined it.
        thread_ = std::thread([this, until = std::move(until)] {
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (!until() && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            rollback();
        });
    }
    // Lets go now, or waits for the thread of releaseWhen to have let go.
    void release() {
        // May block until the condition holds or the 30 seconds are over. A second call finds no
        // thread to join and goes to rollback(), which does nothing once the lock is gone.
        if (thread_.joinable()) {
            thread_.join();
        } else {
            rollback();
        }
    }

private:
    // Runs on the helper thread or on the caller's, but not on both at once, since release() comes
    // here only when there is no thread to join. That is why held_ needs no lock.
    void rollback() {
        if (held_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        held_ = false;
    }

    sqlite3* db_ = nullptr;
    bool held_ = true;
    std::thread thread_;
};

// SQLite waits for a lock held elsewhere (its busy timeout, for each statement) by sleeping
// through the file system layer. While one of these lives, the default layer is one that
// passes everything on to SQLite's own and adds up those sleeps: how long the connections
// opened meanwhile have been kept waiting, whatever the machine's speed.
class CountedWaits {
public:
    // Copies SQLite's default layer whole, so each operation still goes to the original function;
    // only the name, the list link and the sleep are replaced.
    CountedWaits() : base_(sqlite3_vfs_find(nullptr)), counting_(*base_) {
        // The counter is shared by all objects of this class, so it starts again here and only one
        // object may live at a time.
        slept().store(0);
        // Must be set before the layer is registered, because the replacement sleep calls through
        // it.
        baseSleep() = base_->xSleep;
        counting_.zName = "checkers-counted-waits";
        counting_.pNext = nullptr;
        // SQLite wants a plain function pointer, so the lambda cannot capture the object; this is
        // why the counter and the original sleep are static.
        counting_.xSleep = [](sqlite3_vfs* vfs, int micros) {
            // Adds the time asked for, not the time measured, which keeps the total independent of
            // how late the machine wakes up.
            slept().fetch_add(micros);
            return baseSleep()(vfs, micros);
        };
        // The 1 makes this the default layer, used by connections that are opened without naming
        // one. Those already open keep the layer they have.
        EXPECT_EQ(sqlite3_vfs_register(&counting_, 1), SQLITE_OK);
    }
    CountedWaits(const CountedWaits&) = delete;
    CountedWaits& operator=(const CountedWaits&) = delete;
    // Connections opened through this layer must be closed by now, since they point into
    // counting_. Afterwards SQLite's own layer is the default again.
    ~CountedWaits() {
        sqlite3_vfs_unregister(&counting_);
        sqlite3_vfs_register(base_, 1);
    }

    std::chrono::microseconds total() const { return std::chrono::microseconds(slept().load()); }

private:
    // Atomic because a holder's thread reads the total while the test's thread is sleeping inside
    // SQLite.
    static std::atomic<long long>& slept() {
        static std::atomic<long long> micros{0};
        return micros;
    }
    static decltype(sqlite3_vfs::xSleep)& baseSleep() {
        static decltype(sqlite3_vfs::xSleep) sleep = nullptr;
        return sleep;
    }

    // Must stay declared before counting_, which is initialised from it.
    sqlite3_vfs* base_;
    sqlite3_vfs counting_;
};

// A database of ours as a program with the rollback journal leaves it (the first start's
// file before its switch to the write-ahead log): a writer there keeps readers out too.
void toRollbackJournal(const std::string& path) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Leaving the write-ahead log needs the database to itself, so callers let their store go
    // first. The new mode stays with the file after this connection closes.
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

TEST_F(PreferenceStoreTest, AFileHeldForAMomentIsWaitedForNotGivenUp) {
    {
        auto s = open();
        s->setInt("kept", 1);
    }
    toRollbackJournal(dbPath());
    // Held until the store has been kept waiting well past SQLite's own wait for one
    // statement (a quarter of a second), and let go within the store's patience.
    const CountedWaits waits;
    // Declared after the counter and before the store, so the store closes first, then the holder
    // joins its thread, and the counting layer goes last.
    ExclusiveHolder holder(dbPath());
    // With a quarter of a second for each statement, 700 ms takes waits in at least three of them,
    // so a store that gave up after its first busy statement would not get here.
    holder.releaseWhen([&waits] { return waits.total() >= std::chrono::milliseconds(700); });
    auto s = open();
    EXPECT_GE(waits.total(), std::chrono::milliseconds(700)) << "the store did not wait";
    EXPECT_EQ(s->filePath(), dbPath());
    EXPECT_EQ(s->getInt("kept"), 1);
    // The streamed text is evaluated only when the check fails, and then there is a first report
    // to show.
    EXPECT_TRUE(reports.empty()) << reports.front();
    s->setInt("new", 2);
    EXPECT_TRUE(s->save());
    EXPECT_EQ(open()->getInt("new"), 2);
}

TEST_F(PreferenceStoreTest, AFileHeldTooLongAtTheStartIsWrittenAtALaterSave) {
    {
        auto s = open();
        s->setInt("kept", 1);
        s->setInt("replaced", 1);
        s->setInt("deleted", 1);
    }
    toRollbackJournal(dbPath());
    // Held until the store has given up opening it.
    ExclusiveHolder holder(dbPath());
    // Returns only after the store has given up waiting, because nothing releases the lock before
    // that.
    auto s = open();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("held by another program"), std::string::npos) << reports[0];
    // The path is still set, unlike for a store whose folder cannot be made: this one keeps its
    // file in view and can write to it later.
    EXPECT_EQ(s->filePath(), dbPath());
    s->setInt("replaced", 2);
    s->setInt("new", 3);
    s->deleteKey("deleted");
    holder.release();
    EXPECT_TRUE(s->save());
    // What this run changed goes over the file; the rest of the file stays.
    const auto reopened = open();
    // The store that missed the file at the start must have taken in "kept" by now, and the
    // reopened one shows that the file holds the same merged result.
    for (PreferenceStore* store : {s.get(), reopened.get()}) {
        EXPECT_EQ(store->getInt("kept"), 1);
        EXPECT_EQ(store->getInt("replaced"), 2);
        EXPECT_EQ(store->getInt("new"), 3);
        EXPECT_FALSE(store->hasKey("deleted"));
    }
    EXPECT_EQ(reports.size(), 1u);
    // A locked file is not a damaged one, so nothing may have been moved aside.
    EXPECT_TRUE(
        namesIn(folder.root().string(), std::string(PreferenceStore::kFileName) + ".damaged-")
            .empty());
}

// Two processes open the same new folder at the same moment, each sets keys of its own and
// saves. Exit status: 0 all saved to the file, 3 the store ran from memory, 4 a save failed.
int openTogetherAndSave(const std::string& folder, int readFd, int who) {
    char go = 0;
    // Blocks until the parent closes the pipe. End of file returns 0 and counts as the signal to
    // go; only an error gives status 5.
    if (read(readFd, &go, 1) < 0) return 5;
    PreferenceStore s(folder, [](const std::string&) {});
    if (s.filePath().empty()) return 3;
    // The process number is part of the key, as in "p1-7", so the two never write the same key and
    // any missing one is a loss.
    for (int i = 0; i < 20; ++i) s.setInt("p" + std::to_string(who) + "-" + std::to_string(i), i);
    return s.save() ? 0 : 4;
}

// Both processes try to create the same database at once, and how their steps interleave differs
// from run to run, hence the many trials.
TEST(PreferenceStoreTogether, TwoProcessesStartingOnANewFolderLoseNothing) {
    constexpr int kTrials = 60;
    int losses = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        SCOPED_TRACE(testing::Message() << "trial " << trial);
        TempAssets scratch;
        int start[2];
        ASSERT_EQ(pipe(start), 0);
        pid_t children[2];
        for (int who = 0; who < 2; ++who) {
            children[who] = fork();
            ASSERT_NE(children[who], -1);
            if (children[who] == 0) {
                // The child's own copy of the write end would keep the pipe open, and its read
                // would then never see the end of file.
                close(start[1]);
                // Leaves without returning to the test framework and without running destructors
                // for the objects copied by fork.
                _exit(openTogetherAndSave(scratch.root().string(), start[0], who));
            }
        }
        close(start[0]);
        // Both go the moment the pipe closes.
        close(start[1]);
        // Both children must have finished before the file is checked, or a save still under way
        // would count as a loss.
        for (const pid_t child : children) {
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 0) << "3: ran from memory, 4: a save failed";
        }
        PreferenceStore after(scratch.root().string());
        int missing = 0;
        for (int who = 0; who < 2; ++who)
            for (int i = 0; i < 20; ++i)
                missing +=
                    after.hasInt("p" + std::to_string(who) + "-" + std::to_string(i)) ? 0 : 1;
        EXPECT_EQ(missing, 0);
        // Counts trials, not keys: one with three missing keys adds 1.
        losses += missing > 0 ? 1 : 0;
    }
    EXPECT_EQ(losses, 0) << "trials that lost settings, of " << kTrials;
}

// Makes a file or folder impossible to write for this process while it lives: without
// write permission for an ordinary user, and immutable for root, who ignores permission
// bits. `made()` says whether it worked (a file system without the immutable flag, or a
// process not allowed to set it, cannot provoke the case).
class WriteProtection {
public:
    explicit WriteProtection(std::string path) : path_(std::move(path)) {
        if (geteuid() != 0) {
            struct stat info {};
            if (stat(path_.c_str(), &info) != 0) return;
            // Keeps the permission bits without the file type, for the destructor to put back.
            // Clearing 0222 then turns 0644 into 0444, or 0755 for a folder into 0555.
            mode_ = info.st_mode & 07777;
            made_ = chmod(path_.c_str(), mode_ & ~0222) == 0;
            how_ = Way::Mode;
        } else {
            // The flags are reached through a descriptor, and opening for reading works for a
            // folder as well as for a file.
            const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) return;
            int flags = 0;
            // The current flags are read first so that setting the new one leaves the others as
            // they are.
            if (ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
                flags |= FS_IMMUTABLE_FL;
                made_ = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
            }
            ::close(fd);
            how_ = Way::Immutable;
        }
    }
    WriteProtection(const WriteProtection&) = delete;
    WriteProtection& operator=(const WriteProtection&) = delete;
    ~WriteProtection() {
        // Without success nothing was changed, so there is nothing to undo.
        if (!made_) return;
        if (how_ == Way::Mode) {
            chmod(path_.c_str(), mode_);
            return;
        }
        const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        int flags = 0;
        if (fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            // Clears just the one flag that the constructor added.
            flags &= ~FS_IMMUTABLE_FL;
            ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        if (fd >= 0) ::close(fd);
    }
    bool made() const { return made_; }

private:
    enum class Way { Mode, Immutable };
    std::string path_;
    mode_t mode_ = 0;
    Way how_ = Way::Mode;
    bool made_ = false;
};

// A database with settings and a best time in it, closed, with nothing beside it.
void storeSettings(const std::string& folder) {
    PreferenceStore s(folder);
    s.setInt("Sound", 0);
    s.setFloat("BestTime8", 41.5f);
    s.setString("Name", "kept");
}

// The default of -1 tells a stored 0 apart from a key that is absent.
void expectSettings(const PreferenceStore& s) {
    EXPECT_EQ(s.getInt("Sound", -1), 0);
    EXPECT_EQ(s.getFloat("BestTime8"), 41.5f);
    EXPECT_EQ(s.getString("Name"), "kept");
}

TEST_F(PreferenceStoreTest, AReadOnlyFileOrFolderIsReadAndEverySaveFailsWithOneWarning) {
    struct Case {
        const char* name;
        // What cannot be written; none: the store is asked to read only.
        enum { File, Folder, AskedFor } what;
    };
    for (const Case c : {Case{"the file", Case::File}, Case{"the folder", Case::Folder},
                         Case{"asked for", Case::AskedFor}}) {
        SCOPED_TRACE(c.name);
        TempAssets scratch;
        const std::string dir = scratch.root().string();
        const std::string path = scratch.file(PreferenceStore::kFileName);
        storeSettings(dir);
        // Contents and names are recorded before the protection and compared after it, to show
        // that the store left the folder alone.
        const std::string bytes = textOf(path);
        const auto names = namesIn(dir);
        std::unique_ptr<WriteProtection> protection;
        if (c.what != Case::AskedFor) {
            protection = std::make_unique<WriteProtection>(c.what == Case::File ? path : dir);
            if (!protection->made()) {
                GTEST_SKIP() << "cannot make " << c.name
                             << " read-only here (no immutable flag on this file system or "
                                "not allowed to set it); the read-only open is still tested "
                                "through the store's own read-only access";
            }
        }
        std::vector<std::string> lines;
        platform::World world;
        platform::SaveProblems& problems = world.services().saveProblems();
        {
            PreferenceStore s(
                dir, [&lines](const std::string& line) { lines.push_back(line); },
                c.what == Case::AskedFor ? PreferenceStore::Access::ReadOnly
                                         : PreferenceStore::Access::ReadWrite);
            EXPECT_TRUE(s.readOnly());
            EXPECT_EQ(s.filePath(), path);
            expectSettings(s);
            s.setInt("Sound", 1);
            EXPECT_FALSE(s.save());
            // The change still counts for this run although it could not be saved.
            EXPECT_EQ(s.getInt("Sound"), 1);
            // The player hears of it once, unless the store was asked to read only.
            EXPECT_EQ(problems.take(),
                      c.what == Case::AskedFor
                          ? std::vector<std::string>{}
                          : std::vector<std::string>{
                                "Could not save the settings: the folder cannot be written"});
            s.setInt("Other", 2);
            EXPECT_FALSE(s.save());
            EXPECT_FALSE(s.save());
            EXPECT_FALSE(problems.waiting());
        }
        ASSERT_EQ(lines.size(), 1u) << "one warning, not one per save";
        EXPECT_NE(lines[0].find(path), std::string::npos) << lines[0];
        // Lifted before the last checks, so that the folder can be written again when the store at
        // the end opens it.
        protection.reset();
        EXPECT_TRUE(textOf(path) == bytes) << "the file was changed";
        // Nothing renamed or gone (the journal files a reader may leave beside the file
        // aside).
        std::vector<std::string> after;
        for (const std::string& name : namesIn(dir))
            if (!name.ends_with("-wal") && !name.ends_with("-shm")) after.push_back(name);
        EXPECT_EQ(after, names);
        // Finds Sound at 0, not at the 1 set above, so the read-only store did not write its
        // changes when it went either.
        expectSettings(PreferenceStore(dir));
    }
}

TEST_F(PreferenceStoreTest, ADamagedReadOnlyFileIsNeitherMovedNorChanged) {
    // A whole page of one letter has no SQLite header, so this counts as damage.
    const std::string damaged(4096, 'z');
    folder.writeText(PreferenceStore::kFileName, damaged);
    // Protecting the folder rules out a rename, so the file cannot be moved aside. This object
    // goes before the fixture's folder does, so the protection is lifted by then.
    WriteProtection protection(folder.root().string());
    if (!protection.made()) GTEST_SKIP() << "cannot make a folder read-only here";
    {
        auto s = open();
        // With no way to put a fresh file in place, the store runs from memory and says so once.
        EXPECT_EQ(s->filePath(), "");
        s->setInt("k", 1);
        EXPECT_EQ(s->getInt("k"), 1);
    }
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(namesIn(folder.root().string()),
              std::vector<std::string>{PreferenceStore::kFileName});
    EXPECT_TRUE(textOf(dbPath()) == damaged);
}

}  // namespace
