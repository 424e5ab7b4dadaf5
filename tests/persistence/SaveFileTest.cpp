#include "persistence/SaveFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "AtomicFileTestSupport.h"
#include "NrbfTestSupport.h"
#include "persistence/nrbf/NrbfReader.h"
#include "support/TempAssets.h"

namespace {

using persistence::SaveFile;
using persistence::nrbf::NrbfReader;
using Status = SaveFile::ReadResult::Status;
using save_test::bytesOf;

const char* const kFixtures[] = {"snapshot-start-8x8.dat", "snapshot-midgame-10x10.dat",
                                 "snapshot-with-history-6x6.dat", "stages-first-run.dat",
                                 "stages-progress.dat"};

TEST(SaveFile, ReadsEveryFixtureIntoTheGraphTheCodecSees) {
    for (const char* name : kFixtures) {
        SCOPED_TRACE(name);
        const SaveFile::ReadResult save = SaveFile::read(nrbf_test::fixturePath(name));
        ASSERT_EQ(save.status, Status::Read) << save.error;
        ASSERT_TRUE(save.read());
        EXPECT_FALSE(save.absent());
        EXPECT_EQ(save.error, "");
        ASSERT_NE(save.graph, nullptr);
        const auto direct = NrbfReader::read(bytesOf(nrbf_test::fixturePath(name)));
        ASSERT_TRUE(direct.ok()) << direct.error.message;
        EXPECT_EQ(nrbf_test::compareGraphs(*save.graph, *direct.graph), "");
    }
}

TEST(SaveFile, TellsNoFileFromAnUnreadableOneFromBytesThatAreNoSaveFile) {
    TempAssets folder;
    const auto fixture = bytesOf(nrbf_test::fixturePath("snapshot-start-8x8.dat"));
    std::mt19937 random(3);
    std::vector<std::uint8_t> noise(300);
    for (auto& b : noise) b = static_cast<std::uint8_t>(random());
    std::filesystem::create_directory(folder.file("folder.dat"));

    struct Case {
        const char* name;
        const std::vector<std::uint8_t>* bytes;  // written to the file; none: left as it is
        Status status;
    };
    const std::vector<std::uint8_t> empty;
    const std::vector<std::uint8_t> cut(fixture.begin(), fixture.begin() + 200);
    const Case cases[] = {
        {"nothing.dat", nullptr, Status::Absent}, {"folder.dat", nullptr, Status::Unreadable},
        {"empty.dat", &empty, Status::Malformed}, {"noise.dat", &noise, Status::Malformed},
        {"cut.dat", &cut, Status::Malformed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.file(c.name);
        if (c.bytes) folder.writeBytes(c.name, *c.bytes);
        const SaveFile::ReadResult save = SaveFile::read(path);
        EXPECT_EQ(save.status, c.status);
        EXPECT_FALSE(save.read());
        EXPECT_EQ(save.absent(), c.status == Status::Absent);
        EXPECT_EQ(save.graph, nullptr);
        switch (c.status) {
            case Status::Absent:
                EXPECT_EQ(save.error, "");
                break;
            case Status::Unreadable:
                EXPECT_NE(save.error.find(path), std::string::npos) << save.error;
                break;
            case Status::Malformed: {
                // The codec's own message, with the byte it stopped at.
                const auto direct = NrbfReader::read(*c.bytes);
                ASSERT_FALSE(direct.ok());
                EXPECT_EQ(save.error, direct.error.message + " (at byte " +
                                          std::to_string(direct.error.offset) + ")");
                EXPECT_EQ(save.error, direct.error.describe());
                EXPECT_EQ(save.error.find(path), std::string::npos) << save.error;
                break;
            }
            case Status::Read:
                break;
        }
    }
}

TEST(SaveFile, WritesTheGraphAsTheCodecEncodesItOrLeavesNothing) {
    TempAssets folder;
    for (const char* name : kFixtures) {
        SCOPED_TRACE(name);
        const auto fixture = bytesOf(nrbf_test::fixturePath(name));
        const auto graph = NrbfReader::read(fixture);
        ASSERT_TRUE(graph.ok()) << graph.error.message;
        const std::string path = folder.file("copy.dat");
        ASSERT_EQ(SaveFile::write(path, *graph.graph), "");
        // The writer reproduces the runtime's files byte for byte.
        EXPECT_EQ(bytesOf(path), fixture);
        EXPECT_EQ(SaveFile::read(path).status, Status::Read);
    }
    const auto graph = NrbfReader::read(bytesOf(nrbf_test::fixturePath(kFixtures[0])));
    ASSERT_TRUE(graph.ok());
    EXPECT_NE(SaveFile::write(folder.file("missing/copy.dat"), *graph.graph), "");
    EXPECT_FALSE(std::filesystem::exists(folder.file("missing")));
}

}  // namespace
