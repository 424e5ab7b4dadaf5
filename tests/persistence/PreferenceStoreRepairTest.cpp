// The settings database when its file is damaged in ways a quick look does not see, and
// when the disk is full: what the file still holds is kept, and the player's changes reach
// the disk whenever a file can be written at all.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AtomicFileTestSupport.h"
#include "platform/objects/World.h"
#include "platform/services/SaveProblems.h"
#include "platform/services/Services.h"
#include "platform/store/PreferenceStore.h"
#include "support/TempAssets.h"

namespace {

using platform::PreferenceStore;
using save_test::namesIn;
using save_test::textOf;

// The first column of every row of `sql` on `path`, one row a line.
std::string rowsOf(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK) {
        sqlite3_exec(
            db, sql,
            [](void* text, int, char** columns, char**) {
                auto& rows = *static_cast<std::string*>(text);
                rows += (rows.empty() ? "" : "\n") + std::string(columns[0] ? columns[0] : "");
                return 0;
            },
            &out, nullptr);
    }
    sqlite3_close(db);
    return out;
}

// Makes the key index of the store's table point at rows that do not exist, as a torn
// write or a bad sector can leave it: the index takes over the pages of another index,
// built over the same keys for other row numbers. Every page is still in its place and
// every row still reads, so a quick check finds nothing; but a key that is looked up
// through the index (to delete it, say) is not found where it should be. A connection that
// has the file open notices the change at its next statement.
void damageTheKeyIndex(const std::string& path) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    auto run = [db](const std::string& sql) {
        char* message = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
            << sql << ": " << (message != nullptr ? message : "");
        sqlite3_free(message);
    };
    run("CREATE TABLE other (key TEXT NOT NULL PRIMARY KEY);"
        "INSERT INTO other (rowid, key) SELECT rowid + 1000, key FROM prefs;");
    const std::string ours =
        rowsOf(path, "SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_prefs_1'");
    const std::string theirs =
        rowsOf(path, "SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_other_1'");
    const int version = std::stoi(rowsOf(path, "PRAGMA schema_version"));
    run("PRAGMA writable_schema = ON;"
        "UPDATE sqlite_master SET rootpage = " +
        theirs + " WHERE name = 'sqlite_autoindex_prefs_1';" +
        "UPDATE sqlite_master SET rootpage = " + ours +
        " WHERE name = 'sqlite_autoindex_other_1';" + "PRAGMA schema_version = " +
        std::to_string(version + 1) + ";" + "PRAGMA writable_schema = OFF;");
    sqlite3_close(db);
    // What makes the case: the quick check passes, the full one does not.
    ASSERT_EQ(rowsOf(path, "PRAGMA quick_check"), "ok");
    ASSERT_NE(rowsOf(path, "PRAGMA integrity_check"), "ok");
}

class PreferenceStoreRepairTest : public ::testing::Test {
protected:
    std::string dir() const { return folder.root().string(); }
    std::string path() const { return folder.file(PreferenceStore::kFileName); }
    PreferenceStore::Reporter reporter() {
        return [this](const std::string& line) { reports.push_back(line); };
    }
    // The settings of an earlier run: a sound switch, a best time, a name and a key that
    // this run deletes.
    void storeEarlierSettings() const {
        PreferenceStore s(dir());
        s.setInt("Sound", 0);
        s.setFloat("BestTime8", 41.5f);
        s.setString("Name", "kept");
        s.setInt("Hint", 1);
    }
    static void expectEarlierSettings(const PreferenceStore& s) {
        EXPECT_EQ(s.getInt("Sound", -1), 0);
        EXPECT_EQ(s.getFloat("BestTime8"), 41.5f);
        EXPECT_EQ(s.getString("Name"), "kept");
        EXPECT_EQ(s.getInt("Hint"), 1);
    }
    // What this run changes: the sound goes on, the hint key goes.
    static void changeSettings(PreferenceStore& s) {
        s.setInt("Sound", 1);
        s.deleteKey("Hint");
    }
    static void expectChangedSettings(const PreferenceStore& s) {
        EXPECT_EQ(s.getInt("Sound", -1), 1);
        EXPECT_EQ(s.getFloat("BestTime8"), 41.5f);
        EXPECT_EQ(s.getString("Name"), "kept");
        EXPECT_FALSE(s.hasKey("Hint"));
    }
    std::vector<std::string> asideFiles() const {
        return namesIn(dir(), std::string(PreferenceStore::kFileName) + ".damaged-");
    }
    // Every report is one line.
    void expectOneLineReports() const {
        for (const std::string& line : reports)
            EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    }

    TempAssets folder;
    std::vector<std::string> reports;
};

TEST_F(PreferenceStoreRepairTest, ADamagedIndexFoundAtTheStartIsRebuiltWithTheSettingsItHeld) {
    storeEarlierSettings();
    damageTheKeyIndex(path());
    {
        PreferenceStore s(dir(), reporter());
        EXPECT_FALSE(s.readOnly());
        expectEarlierSettings(s);
        changeSettings(s);
        EXPECT_TRUE(s.save());
    }
    const PreferenceStore again(dir(), reporter());
    expectChangedSettings(again);
    EXPECT_EQ(rowsOf(path(), "PRAGMA integrity_check"), "ok");
    // The damaged file is kept aside for whoever wants to look at it, and said so once.
    const auto aside = asideFiles();
    ASSERT_EQ(aside.size(), 1u);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find(aside[0]), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find("kept the 4 preferences"), std::string::npos) << reports[0];
    expectOneLineReports();
}

TEST_F(PreferenceStoreRepairTest, AnIndexDamagedWhileTheGameRunsIsRebuiltAtTheNextSave) {
    storeEarlierSettings();
    PreferenceStore s(dir(), reporter());
    expectEarlierSettings(s);
    damageTheKeyIndex(path());
    changeSettings(s);
    EXPECT_TRUE(s.save());
    s.setString("Name", "later");
    EXPECT_TRUE(s.save());
    const PreferenceStore again(dir(), reporter());
    EXPECT_EQ(again.getInt("Sound", -1), 1);
    EXPECT_EQ(again.getString("Name"), "later");
    EXPECT_FALSE(again.hasKey("Hint"));
    EXPECT_EQ(asideFiles().size(), 1u);
    EXPECT_EQ(reports.size(), 1u);
    expectOneLineReports();
}

TEST_F(PreferenceStoreRepairTest, ADamagedPageIsReportedInOneLine) {
    {
        PreferenceStore s(dir());
        for (int i = 0; i < 300; ++i) s.setString("key" + std::to_string(i), std::string(40, 'v'));
    }
    // A hundred bytes of a page in the middle of the file wiped out: SQLite lists what it
    // finds there over several lines.
    std::string bytes = textOf(path());
    ASSERT_GT(bytes.size(), 5u * 4096u);
    std::fill_n(bytes.begin() + 4 * 4096 + 100, 100, '\0');
    folder.writeText(PreferenceStore::kFileName, bytes);
    ASSERT_NE(rowsOf(path(), "PRAGMA integrity_check").find('\n'), std::string::npos);
    { PreferenceStore s(dir(), reporter()); }
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("integrity check: *** in database main ***; "), std::string::npos)
        << reports[0];
    expectOneLineReports();
}

TEST_F(PreferenceStoreRepairTest, OnAFullDiskTheStoredSettingsAreReadForTheRun) {
    storeEarlierSettings();
    const std::string bytes = textOf(path());
    {
        // No file of this process may grow: the write-ahead log and its shared index
        // cannot be made, as on a disk without a free block.
        save_test::FileSizeLimit full(1024);
        PreferenceStore s(dir(), reporter());
        expectEarlierSettings(s);
        EXPECT_TRUE(s.readOnly());
        EXPECT_EQ(s.filePath(), path());
        changeSettings(s);
        EXPECT_FALSE(s.save());
        EXPECT_FALSE(s.save());
        expectChangedSettings(s);
    }
    ASSERT_EQ(reports.size(), 1u) << "one warning, not one per save";
    EXPECT_NE(reports[0].find(path()), std::string::npos) << reports[0];
    expectOneLineReports();
    EXPECT_TRUE(textOf(path()) == bytes) << "the file was changed";
    EXPECT_TRUE(asideFiles().empty());
    // With room on the disk again, the next run has the settings and can change them.
    PreferenceStore later(dir(), reporter());
    expectEarlierSettings(later);
    EXPECT_FALSE(later.readOnly());
}

// The player hears of settings that cannot be kept, once for each cause: a store that can
// only read its file (here a full disk at the start) says it at the first save with changes
// and not at every one after.
TEST_F(PreferenceStoreRepairTest, SettingsThatCannotBeKeptAreToldToThePlayerOnce) {
    storeEarlierSettings();
    platform::World world;
    platform::SaveProblems& problems = world.services().saveProblems();
    save_test::FileSizeLimit full(1024);
    PreferenceStore s(dir(), reporter());
    ASSERT_TRUE(s.readOnly());
    EXPECT_FALSE(problems.waiting()) << "nothing to tell before a save";
    changeSettings(s);
    EXPECT_FALSE(s.save());
    EXPECT_EQ(problems.take(),
              std::vector<std::string>{"Could not save the settings: writing the file failed"});
    s.setInt("Sound", 0);
    EXPECT_FALSE(s.save());
    EXPECT_FALSE(problems.waiting());
}

// A store whose writes start failing while the game runs tells it, keeps quiet at the
// saves after, and tells it again after a save that went through.
TEST_F(PreferenceStoreRepairTest, SavesThatStartFailingAreToldAgainAfterOneThatWentThrough) {
    platform::World world;
    platform::SaveProblems& problems = world.services().saveProblems();
    PreferenceStore s(dir(), reporter());
    ASSERT_FALSE(s.readOnly());
    const auto failingSave = [&s](int value) {
        const save_test::FileSizeLimit full(0);
        s.setString("Name", std::string(5000, static_cast<char>('a' + value)));
        return s.save();
    };
    EXPECT_FALSE(failingSave(1));
    const std::vector<std::string> told = problems.take();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].starts_with("Could not save the settings: ")) << told[0];
    EXPECT_FALSE(failingSave(2));
    EXPECT_FALSE(problems.waiting());
    EXPECT_TRUE(s.save()) << "room again: what was kept goes now";
    EXPECT_FALSE(problems.waiting());
    EXPECT_FALSE(failingSave(3));
    EXPECT_EQ(problems.take(), told);
}

}  // namespace
