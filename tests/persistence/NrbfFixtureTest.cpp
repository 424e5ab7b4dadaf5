// Save files written by the runtime's own serializer: we read them into the dumps its
// reading program printed, and our writer reproduces them byte for byte.

#include <gtest/gtest.h>

#include <algorithm>

#include "AtomicFileTestSupport.h"
#include "NrbfTestSupport.h"
#include "persistence/nrbf/NrbfDump.h"
#include "persistence/nrbf/NrbfReader.h"
#include "persistence/nrbf/NrbfSnapshot.h"
#include "persistence/nrbf/NrbfStageTable.h"
#include "persistence/nrbf/NrbfWriter.h"

namespace {

using namespace nrbf_test;
using save_test::bytesOf;
using save_test::textOf;

const std::string kFixtureLibrary =
    "CheckersOracle, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

const std::vector<std::string> kSnapshots = {"snapshot-start-8x8", "snapshot-midgame-10x10",
                                             "snapshot-with-history-6x6"};
const std::vector<std::string> kStageTables = {"stages-first-run", "stages-progress"};

std::vector<std::string> allFixtures() {
    std::vector<std::string> all = kSnapshots;
    all.insert(all.end(), kStageTables.begin(), kStageTables.end());
    return all;
}

class FixtureTest : public ::testing::TestWithParam<std::string> {
protected:
    std::vector<std::uint8_t> bytes() const { return bytesOf(fixturePath(GetParam() + ".dat")); }
    std::string expectedDump() const { return textOf(fixturePath(GetParam() + ".txt")); }
};

TEST_P(FixtureTest, DumpsAsTheRuntimeReaderPrintedIt) {
    const auto data = bytes();
    ASSERT_FALSE(data.empty());
    NrbfReadResult read = NrbfReader::read(data);
    ASSERT_TRUE(read.has_value()) << read.error().message;
    NrbfDumpResult dump = NrbfDump::saveFile(**read);
    ASSERT_TRUE(dump.has_value()) << dump.error().message;
    EXPECT_EQ(*dump, expectedDump());
}

TEST_P(FixtureTest, WritingTheReadGraphGivesTheSameBytes) {
    const auto data = bytes();
    NrbfReadResult read = NrbfReader::read(data);
    ASSERT_TRUE(read.has_value()) << read.error().message;
    NrbfWriteResult written = NrbfWriter::write(**read);
    ASSERT_TRUE(written.has_value()) << written.error().message;
    EXPECT_EQ(*written, data);
}

// The graph built from plain values (not from the file) reproduces the file: ids, record
// order, metadata sharing, null runs and list capacities all as the runtime writes them.
TEST_P(FixtureTest, BuildingFromTheRecordReproducesTheFile) {
    const auto data = bytes();
    NrbfReadResult read = NrbfReader::read(data);
    ASSERT_TRUE(read.has_value()) << read.error().message;
    NrbfGraph built;
    if (std::find(kSnapshots.begin(), kSnapshots.end(), GetParam()) != kSnapshots.end()) {
        SnapshotReadResult snapshot = NrbfSnapshot::fromGraph(**read);
        ASSERT_TRUE(snapshot.has_value()) << snapshot.error().message;
        built = NrbfSnapshot::toGraph(*snapshot, kFixtureLibrary);
    } else {
        StageTableReadResult table = NrbfStageTable::fromGraph(**read);
        ASSERT_TRUE(table.has_value()) << table.error().message;
        // Left unset, the counter and hash size are those of one Add per entry, which is
        // how both tables were filled.
        StageTableRecord record = *table;
        record.version.reset();
        record.hashSize.reset();
        built = NrbfStageTable::toGraph(record, kFixtureLibrary);
    }
    NrbfWriteResult written = NrbfWriter::write(built);
    ASSERT_TRUE(written.has_value()) << written.error().message;
    EXPECT_EQ(*written, data);
}

// A save that did not truncate its file leaves older bytes behind the end record.
TEST_P(FixtureTest, IgnoresBytesAfterTheEndRecord) {
    auto data = bytes();
    data.insert(data.end(), {0x05, 0xff, 0x00, 0x07, 0x0c});
    NrbfReadResult read = NrbfReader::read(data);
    ASSERT_TRUE(read.has_value()) << read.error().message;
    NrbfDumpResult dump = NrbfDump::saveFile(**read);
    EXPECT_EQ(*dump, expectedDump());
}

INSTANTIATE_TEST_SUITE_P(SharedFixtures, FixtureTest, ::testing::ValuesIn(allFixtures()));

// The library record's name is the writer's business; a file from a differently named
// build reads the same. The name is replaced in the library record only.
TEST(FixtureLibraryName, AnyLibraryNameIsAccepted) {
    auto data = bytesOf(fixturePath("snapshot-with-history-6x6.dat"));
    const std::string expected = textOf(fixturePath("snapshot-with-history-6x6.txt"));
    // The library record follows the 17-byte header: 0x0c, id 2, length-prefixed name.
    ASSERT_EQ(data[17], 0x0c);
    ASSERT_EQ(data[22], kFixtureLibrary.size());
    const std::string other = "Some Other Build, Version=1.2.3.4";
    std::vector<std::uint8_t> patched(data.begin(), data.begin() + 22);
    patched.push_back(static_cast<std::uint8_t>(other.size()));
    patched.insert(patched.end(), other.begin(), other.end());
    patched.insert(patched.end(),
                   data.begin() + 23 + static_cast<std::ptrdiff_t>(kFixtureLibrary.size()),
                   data.end());

    NrbfReadResult read = NrbfReader::read(patched);
    ASSERT_TRUE(read.has_value()) << read.error().message;
    EXPECT_EQ((*read)->root()->layout->libraryName, other);
    NrbfDumpResult dump = NrbfDump::saveFile(**read);
    EXPECT_EQ(*dump, expected);
}

// Unless told otherwise, our files name the game's own library, in the library record and
// in every class member type that refers to one of the game's classes.
TEST(FixtureLibraryName, OurFilesNameTheGamesOwnLibrary) {
    const std::string ours = "Checkers, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
    NrbfReadResult fixture = NrbfReader::read(bytesOf(fixturePath("snapshot-start-8x8.dat")));
    ASSERT_TRUE(fixture.has_value()) << fixture.error().message;
    const NrbfGraph graphs[] = {
        NrbfSnapshot::toGraph(NrbfSnapshot::fromGraph(**fixture).value()),
        NrbfStageTable::toGraph(StageTableRecord{{{0, 0, 0, 0, 1, 5}}, std::nullopt, std::nullopt}),
    };
    for (const NrbfGraph& graph : graphs) {
        NrbfWriteResult written = NrbfWriter::write(graph);
        ASSERT_TRUE(written.has_value()) << written.error().message;
        const std::string bytes(written->begin(), written->end());
        EXPECT_NE(bytes.find(ours), std::string::npos);
        EXPECT_EQ(bytes.find(kFixtureLibrary), std::string::npos);
        NrbfReadResult read = NrbfReader::read(*written);
        ASSERT_TRUE(read.has_value()) << read.error().message;
        for (const auto& object : (*read)->objects()) {
            if (!object->isClass() || object->layout->system) continue;
            EXPECT_EQ(object->layout->libraryName, ours) << object->className();
        }
    }
}

// The parts of the first-run table the game relies on, checked against the graph itself.
TEST(FixtureStructure, FirstRunTableHoldsThreeHundredStagesInOrder) {
    NrbfReadResult read = NrbfReader::read(bytesOf(fixturePath("stages-first-run.dat")));
    ASSERT_TRUE(read.has_value()) << read.error().message;
    StageTableReadResult table = NrbfStageTable::fromGraph(**read);
    ASSERT_TRUE(table.has_value()) << table.error().message;
    ASSERT_EQ(table->entries.size(), 300u);
    EXPECT_EQ(table->version, 300);
    EXPECT_EQ(table->hashSize, 431);
    for (std::size_t k = 0; k < 300; ++k) {
        const StageEntryRecord& e = table->entries[k];
        EXPECT_EQ(e.key, static_cast<std::int32_t>(k));
        EXPECT_EQ(e.id, static_cast<std::int32_t>(k));
        EXPECT_EQ(e.isUnlock, k == 0 ? 1 : 0);
        EXPECT_EQ(e.timePlay, 2147483647);
    }
}

TEST(FixtureStructure, SnapshotGridIsRankTwoOfEnumValuesSharingOneLayout) {
    NrbfReadResult read = NrbfReader::read(bytesOf(fixturePath("snapshot-midgame-10x10.dat")));
    ASSERT_TRUE(read.has_value()) << read.error().message;
    const NrbfObject& logic = *(*read)->root()->member("logic")->object;
    const NrbfObject& board = *logic.member("Board")->object;
    EXPECT_EQ(board.shape.arrayType, BinaryArrayType::Rectangular);
    EXPECT_EQ(board.shape.lengths, (std::vector<std::int32_t>{10, 10}));
    EXPECT_EQ(board.shape.elementType,
              MemberType::ofClass("Assets.Script.CheckersLogic+Role", kFixtureLibrary));
    ASSERT_EQ(board.values.size(), 100u);
    for (const NrbfValue& cell : board.values) {
        ASSERT_TRUE(cell.isObject());
        EXPECT_TRUE(cell.object->valueType);
        EXPECT_LT(cell.object->objectId, 0);
        EXPECT_EQ(cell.object->layout, board.values[0].object->layout);
    }
    // Board[0, 0] is a Black man, Board[9, 9] a White man (the dump's first and last rows).
    EXPECT_EQ(board.values[0].object->member("value__")->primitive.asInt32(), 2);
    EXPECT_EQ(board.values[99].object->member("value__")->primitive.asInt32(), 1);
}

}  // namespace
