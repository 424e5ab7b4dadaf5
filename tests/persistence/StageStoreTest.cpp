/*
 * Exercises the store that keeps a player's stage progress, one table and one file for each of
 * four levels, against real files in a scratch folder. Asking for the store instance loads the
 * level files or creates them when none exist, results then change a table and rewrite its file,
 * and resetting the instance stands in for restarting the game. Because the instance, the data
 * folder and the log are shared by the code under test, the fixture sets them up before a test
 * first asks for the store. Files a test plants must likewise be written before that first call.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "AtomicFileTestSupport.h"
#include "NrbfTestSupport.h"
#include "persistence/AtomicFile.h"
#include "persistence/StageManager.h"
#include "persistence/StageUtils.h"
#include "persistence/nrbf/NrbfReader.h"
#include "persistence/nrbf/NrbfWriter.h"
#include "platform/core/Log.h"
#include "platform/objects/World.h"
#include "platform/services/SaveProblems.h"
#include "platform/services/Services.h"
#include "support/TempAssets.h"

namespace {

using persistence::nrbf::NrbfReader;
using persistence::nrbf::NrbfStageTable;
using persistence::nrbf::NrbfWriter;
using save_test::bytesOf;
using save_test::textOf;

const char* const kFiles[] = {StageManager::FILE_NAME_EASY, StageManager::FILE_NAME_MEDIUM,
                              StageManager::FILE_NAME_HARD, StageManager::FILE_NAME_EXPERT};

// The numbers of a list of stages.
std::vector<int> idsOf(const std::vector<std::shared_ptr<StageInfo>>& stages) {
    std::vector<int> ids;
    for (const auto& s : stages) ids.push_back(s->Id());
    return ids;
}

// Counts up from the first number: range(12, 12) gives 12 to 23, and a count of zero gives an
// empty list.
std::vector<int> range(int first, int count) {
    std::vector<int> ids;
    for (int i = 0; i < count; ++i) ids.push_back(first + i);
    return ids;
}

// A table as plain values, to compare tables that do not share their objects.
std::map<int, StageInfo> valuesOf(const StageUtils::Table& table) {
    // Copies every stage, so later changes made through the table's shared pointers leave the
    // result alone. Each pointer is dereferenced, so a table with a null entry must not be passed.
    std::map<int, StageInfo> values;
    for (const auto& [key, stage] : table) values.emplace(key, *stage);
    return values;
}

// A world whose data folder is a scratch folder, its log kept; each test starts with no
// stage store, as a fresh run of the game does.
class StageStoreTest : public ::testing::Test {
protected:
    // The folder has to be set before the first call to Instance(), which reads and creates files
    // there. The reset discards a store that an earlier test may have left.
    StageStoreTest() {
        world.services().setDataFolder(platform::DataFolder(folder.root().string()));
        world.log().keepLines(true);
        StageManager::ResetInstance();
    }
    // The body runs before the members are destroyed, so the store goes while the world and the
    // folder still exist.
    ~StageStoreTest() override { StageManager::ResetInstance(); }

    std::string fileOf(const char* name) const { return folder.file(name); }
    // What the next run of the game sees.
    StageManager& newRun() {
        // References to the earlier store must not be used after this, so tests copy the values
        // they want to compare first.
        StageManager::ResetInstance();
        return StageManager::Instance();
    }

    // Members are destroyed in reverse order, so the folder outlives the world that points at it.
    TempAssets folder;
    platform::World world;
};

TEST_F(StageStoreTest, AFreshInstallationCreatesTheFourFirstRunTables) {
    StageManager& store = StageManager::Instance();
    // One expected text serves all four files, since the levels start out identical.
    const std::string firstRun = textOf(nrbf_test::fixturePath("stages-first-run.txt"));
    for (const char* name : kFiles) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(std::filesystem::is_regular_file(fileOf(name)));
        const auto graph = NrbfReader::read(bytesOf(fileOf(name)));
        ASSERT_TRUE(graph.has_value()) << graph.error().message;
        EXPECT_EQ(NrbfStageTable::dump(NrbfStageTable::fromGraph(**graph).value()), firstRun);
    }
    const StageUtils::Table& easy = store.StageEasy();
    ASSERT_EQ(easy.size(), 300u);
    for (const auto& [key, stage] : easy) {
        EXPECT_EQ(stage->Id(), key);
        EXPECT_EQ(stage->IsUnlock(), key == 0 ? 1 : 0);
        EXPECT_EQ(stage->Star(), 0);
        EXPECT_EQ(stage->IsDone(), 0);
        EXPECT_EQ(stage->TimePlay(), 2147483647);
    }
    // Compared by value, because the tables need not share their stage objects.
    for (const StageUtils::Table* table :
         {&store.MStageMedium(), &store.MStageHard(), &store.MStageExpert()})
        EXPECT_EQ(valuesOf(*table), valuesOf(easy));
    // Missing files are the normal first run and log nothing, unlike unreadable ones.
    EXPECT_TRUE(world.log().lines().empty());
    // The same instance every time.
    EXPECT_EQ(&StageManager::Instance(), &store);
}

TEST_F(StageStoreTest, PagesHoldTwelveStagesInNumberOrder) {
    StageManager& store = StageManager::Instance();
    struct Case {
        GameModeType mode;
        int page;
        std::vector<int> ids;
    };
    // Page p covers the numbers 12p to 12p + 11, so 300 stages fill pages 0 to 24 and the last
    // begins at 24 x 12 = 288. Page 2147483647 would overflow an int when multiplied by 12, and
    // must still give an empty list.
    const Case cases[] = {
        {GameModeType::EASY, 0, range(0, 12)},
        {GameModeType::EASY, 1, range(12, 12)},
        {GameModeType::EXPERT, 24, range(288, 12)},
        {GameModeType::EASY, 25, {}},
        {GameModeType::EASY, -1, {}},
        {GameModeType::EASY, 2147483647, {}},
        {GameModeType::TWOPLAYER, 0, {}},
        {static_cast<GameModeType>(-1), 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "mode " << static_cast<int>(c.mode) << " page " << c.page);
        EXPECT_EQ(idsOf(store.getListWithPage(c.mode, c.page)), c.ids);
    }
    // The stage objects are the table's own.
    EXPECT_EQ(store.getListWithPage(GameModeType::EASY, 0)[3], store.StageEasy().at(3));

    // A table with gaps gives the stages that exist.
    StageUtils::Table gaps;
    // Pages go by stage number, not by position in the table: 30 falls on page 2, which covers 24
    // to 35, although it is only the sixth entry.
    for (int id : {0, 1, 5, 11, 12, 30})
        gaps.emplace(id, std::make_shared<StageInfo>(id, 0, 0, 0, StageInfo::NO_TIME));
    store.MStageHard(gaps);
    EXPECT_EQ(idsOf(store.getListWithPage(GameModeType::HARD, 0)), (std::vector<int>{0, 1, 5, 11}));
    EXPECT_EQ(idsOf(store.getListWithPage(GameModeType::HARD, 1)), (std::vector<int>{12}));
    EXPECT_EQ(idsOf(store.getListWithPage(GameModeType::HARD, 2)), (std::vector<int>{30}));
}

TEST_F(StageStoreTest, NextStageIsTheOneNumberedAfter) {
    StageManager& store = StageManager::Instance();
    EXPECT_EQ(store.getNextStageInfo(GameModeType::EXPERT, 299), nullptr);
    EXPECT_EQ(store.getNextStageInfo(GameModeType::EXPERT, 5), store.MStageExpert().at(6));
    EXPECT_EQ(store.getNextStageInfo(GameModeType::EXPERT, -1), store.MStageExpert().at(0));
    // Adding one to the largest int would overflow, so this checks that the call gives null as it
    // does past stage 299.
    EXPECT_EQ(store.getNextStageInfo(GameModeType::EXPERT, 2147483647), nullptr);
    EXPECT_EQ(store.getNextStageInfo(GameModeType::TWOPLAYER, 0), nullptr);
}

TEST_F(StageStoreTest, AResultReplacesTheStageUnlocksTheNextAndSavesOnlyItsLevel) {
    StageManager& store = StageManager::Instance();
    std::map<std::string, std::vector<std::uint8_t>> before;
    // Read after the store exists, because creating it is what writes the four files.
    for (const char* name : kFiles) before[name] = bytesOf(fileOf(name));

    auto result = std::make_shared<StageInfo>(0, 3, 1, 1, 61000);
    store.UpdateStageResult(GameModeType::MEDIUM, 0, result);
    // Pointers are compared here: the table holds the very object that was passed in, not a copy.
    EXPECT_EQ(store.MStageMedium().at(0), result);
    EXPECT_EQ(store.MStageMedium().at(1)->IsUnlock(), 1);
    EXPECT_EQ(store.MStageMedium().at(2)->IsUnlock(), 0);
    for (const char* name : kFiles) {
        SCOPED_TRACE(name);
        // Both sides are booleans: the bytes must differ for the medium file and be the same for
        // the other three. The name is made a std::string so that text is compared rather than
        // addresses.
        EXPECT_EQ(bytesOf(fileOf(name)) != before[name],
                  std::string(name) == StageManager::FILE_NAME_MEDIUM);
    }

    const std::map<int, StageInfo> medium = valuesOf(store.MStageMedium());
    const std::map<int, StageInfo> easy = valuesOf(store.StageEasy());
    StageManager& next = newRun();
    EXPECT_EQ(valuesOf(next.MStageMedium()), medium);
    EXPECT_EQ(next.MStageMedium().at(0)->TimePlay(), 61000);
    EXPECT_EQ(valuesOf(next.StageEasy()), easy);
    EXPECT_EQ(bytesOf(fileOf(StageManager::FILE_NAME_EASY)), before[StageManager::FILE_NAME_EASY]);
}

TEST_F(StageStoreTest, TheLastStageUnlocksNothingAndUnknownStagesChangeNothing) {
    StageManager& store = StageManager::Instance();
    const std::string hard = fileOf(StageManager::FILE_NAME_HARD);

    auto last = std::make_shared<StageInfo>(299, 2, 1, 1, 5000);
    std::map<int, StageInfo> expected = valuesOf(store.MStageHard());
    // Only entry 299 differs from the table before the result, so the comparison also catches an
    // unlock that lands on some other stage.
    expected.at(299) = *last;
    store.UpdateStageResult(GameModeType::HARD, 299, last);
    EXPECT_EQ(store.MStageHard().at(299), last);
    EXPECT_EQ(valuesOf(store.MStageHard()), expected);
    EXPECT_EQ(valuesOf(newRun().MStageHard()), expected);

    // The check above restarted the store, so the instance is fetched again instead of using the
    // old reference.
    StageManager& again = StageManager::Instance();
    const auto bytes = bytesOf(hard);
    const auto table = valuesOf(again.MStageHard());
    // The four calls below cover a number past the end, a negative number, a null result for an
    // existing stage, and a mode that has no table.
    auto stray = std::make_shared<StageInfo>(300, 3, 1, 1, 1);
    again.UpdateStageResult(GameModeType::HARD, 300, stray);
    again.UpdateStageResult(GameModeType::HARD, -1, stray);
    again.UpdateStageResult(GameModeType::HARD, 5, nullptr);
    again.UpdateStageResult(GameModeType::TWOPLAYER, 0, stray);
    EXPECT_EQ(valuesOf(again.MStageHard()), table);
    EXPECT_EQ(bytesOf(hard), bytes);
    EXPECT_FALSE(std::filesystem::exists(fileOf("datasttwoplayer.dat")));
}

TEST_F(StageStoreTest, AnUnreadableFileLeavesItsLevelEmptyForTheRun) {
    const std::string hard = fileOf(StageManager::FILE_NAME_HARD);
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(11);
    std::vector<std::uint8_t> noise(2000);
    for (auto& b : noise) b = static_cast<std::uint8_t>(random());
    folder.writeBytes(StageManager::FILE_NAME_HARD, noise);

    StageManager& store = StageManager::Instance();
    EXPECT_TRUE(store.MStageHard().empty());
    EXPECT_EQ(store.StageEasy().size(), 300u);
    // Exactly one line: the other three levels have no file yet and are created silently.
    ASSERT_EQ(world.log().lines().size(), 1u);
    EXPECT_EQ(world.log().lines()[0].text,
              "There seems to be a file that contains friends information but somehow there is "
              "a problem with reading it.");

    EXPECT_TRUE(store.getListWithPage(GameModeType::HARD, 0).empty());
    // Stage 0 is not in the empty table, so the update is ignored and nothing is saved. The
    // unreadable file therefore keeps its bytes instead of being overwritten.
    store.UpdateStageResult(GameModeType::HARD, 0, std::make_shared<StageInfo>(0, 3, 1, 1, 9));
    EXPECT_TRUE(store.MStageHard().empty());
    EXPECT_EQ(bytesOf(hard), noise);
}

TEST_F(StageStoreTest, LoadDataTellsNoFileFromAnUnreadableOne) {
    // No value means there is no file, whereas a file that cannot be used gives an empty table and
    // a log line.
    EXPECT_FALSE(StageUtils::LoadData("none.dat").has_value());

    folder.writeBytes("progress.dat", bytesOf(nrbf_test::fixturePath("stages-progress.dat")));
    const auto progress = StageUtils::LoadData("progress.dat");
    ASSERT_TRUE(progress.has_value());
    ASSERT_EQ(progress->size(), 5u);
    EXPECT_EQ(*progress->at(1), StageInfo(1, 2, 1, 1, 95000));

    // Readable, but not a stage table: a snapshot, or a table naming one stage twice.
    folder.writeBytes("snapshot.dat", bytesOf(nrbf_test::fixturePath("snapshot-start-8x8.dat")));
    persistence::nrbf::StageTableRecord twice;
    // Both entries begin with 4 and differ in their second number, so they cannot both go into one
    // table.
    twice.entries = {{4, 4, 0, 0, 1, 10}, {4, 5, 0, 0, 1, 10}};
    const auto twiceBytes = NrbfWriter::write(NrbfStageTable::toGraph(twice));
    folder.writeBytes("twice.dat", twiceBytes.value());
    // A directory exists under the name but cannot be read as a file, so it counts as unreadable
    // rather than absent.
    std::filesystem::create_directory(fileOf("folder.dat"));
    for (const char* name : {"snapshot.dat", "twice.dat", "folder.dat"}) {
        SCOPED_TRACE(name);
        // Cleared on each pass so that the single line counted below belongs to this file.
        world.log().clearLines();
        const auto table = StageUtils::LoadData(name);
        ASSERT_TRUE(table.has_value());
        EXPECT_TRUE(table->empty());
        EXPECT_EQ(world.log().lines().size(), 1u);
    }
}

TEST_F(StageStoreTest, SavesThatCannotHappenReturnFalseAndKeepTheOldFile) {
    StageUtils::Table table = StageManager::FirstRunTable();
    ASSERT_TRUE(StageUtils::Save("t.dat", table));
    const auto bytes = bytesOf(fileOf("t.dat"));

    // Changes the table so that a save that did reach the disk would show up as different bytes.
    table.at(7)->Star(3);
    {
        // The limit object lives only within this block, and the table does not fit in 256 bytes,
        // so the write fails partway.
        save_test::FileSizeLimit limit(256);
        EXPECT_FALSE(StageUtils::Save("t.dat", table));
        // The player hears of it, once for the cause.
        EXPECT_EQ(
            world.services().saveProblems().take(),
            std::vector<std::string>{"Could not save the stage progress: writing the file failed"});
        // The save still reports failure, but the same cause queues no second message, even though
        // the first was already taken.
        EXPECT_FALSE(StageUtils::Save("t.dat", table));
        EXPECT_FALSE(world.services().saveProblems().waiting());
    }
    EXPECT_EQ(bytesOf(fileOf("t.dat")), bytes);
    // A null stage makes the whole save fail, and the file on disk stays as it was.
    table[8] = nullptr;
    EXPECT_FALSE(StageUtils::Save("t.dat", table));
    EXPECT_FALSE(StageUtils::Save("missing/t.dat", StageManager::FirstRunTable()));
    EXPECT_EQ(bytesOf(fileOf("t.dat")), bytes);

    // A temporary file left by a crash does not disturb the next load or save.
    folder.writeBytes(std::string("t.dat") + persistence::AtomicFile::kTemporaryInfix + "1-2-3",
                      {1, 2, 3});
    // Compared with a fresh table because the star given to stage 7 never reached the disk.
    EXPECT_EQ(valuesOf(*StageUtils::LoadData("t.dat")), valuesOf(StageManager::FirstRunTable()));

    // With a default DataFolder in place, saving fails and loading reports no file, although t.dat
    // is still in the scratch folder.
    world.services().setDataFolder(platform::DataFolder());
    EXPECT_FALSE(StageUtils::Save("t.dat", StageManager::FirstRunTable()));
    EXPECT_FALSE(StageUtils::LoadData("t.dat").has_value());
}

TEST_F(StageStoreTest, FilesLiveBehindADoubleSeparator) {
    // The exact text is pinned, while the other tests reach the same files through ordinary paths,
    // as POSIX treats repeated slashes inside a path as one.
    EXPECT_EQ(StageUtils::PathOf("datasteasy.dat"), folder.root().string() + "//datasteasy.dat");
}

}  // namespace
