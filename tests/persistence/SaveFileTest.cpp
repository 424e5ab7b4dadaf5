/*
 * Checks reading and writing whole save files against the codec used directly on the same bytes. A
 * read must give the graph that NrbfReader gives, or an error whose kind separates a missing file,
 * one that cannot be read and one whose bytes do not decode. A write must reproduce each fixture,
 * or fail and leave nothing behind.
 */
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
#include "support/ErrorText.h"
#include "support/TempAssets.h"

namespace {

using persistence::SaveFile;
using persistence::nrbf::NrbfReader;
using Kind = checkers::Error::Kind;
using save_test::bytesOf;
using test_support::errorText;

const char* const kFixtures[] = {"snapshot-start-8x8.dat", "snapshot-midgame-10x10.dat",
                                 "snapshot-with-history-6x6.dat", "stages-first-run.dat",
                                 "stages-progress.dat"};

TEST(SaveFile, ReadsEveryFixtureIntoTheGraphTheCodecSees) {
    for (const char* name : kFixtures) {
        SCOPED_TRACE(name);
        const auto save = SaveFile::read(nrbf_test::fixturePath(name));
        ASSERT_EQ(errorText(save), "");
        // The result holds a pointer to the graph, so both layers are checked before the
        // comparison dereferences them.
        ASSERT_NE(*save, nullptr);
        const auto direct = NrbfReader::read(bytesOf(nrbf_test::fixturePath(name)));
        ASSERT_EQ(errorText(direct), "");
        EXPECT_EQ(nrbf_test::compareGraphs(**save, **direct), "");
    }
}

TEST(SaveFile, TellsNoFileFromAnUnreadableOneFromBytesThatAreNoSaveFile) {
    TempAssets folder;
    const auto fixture = bytesOf(nrbf_test::fixturePath("snapshot-start-8x8.dat"));
    // The fixed seed gives the same 300 bytes on every run, so a failure can be repeated.
    std::mt19937 random(3);
    std::vector<std::uint8_t> noise(300);
    for (auto& b : noise) b = static_cast<std::uint8_t>(random());
    // A folder under the file's name exists but has no bytes to read, which must give Unreadable
    // and not Absent.
    std::filesystem::create_directory(folder.file("folder.dat"));

    struct Case {
        const char* name;
        const std::vector<std::uint8_t>* bytes;  // written to the file; none: left as it is
        Kind kind;
    };
    const std::vector<std::uint8_t> empty;
    // A real save that stops after 200 bytes: it starts well, so the decoder fails only when the
    // data runs out.
    const std::vector<std::uint8_t> cut(fixture.begin(), fixture.begin() + 200);
    const Case cases[] = {
        {"nothing.dat", nullptr, Kind::Absent}, {"folder.dat", nullptr, Kind::Unreadable},
        {"empty.dat", &empty, Kind::Malformed}, {"noise.dat", &noise, Kind::Malformed},
        {"cut.dat", &cut, Kind::Malformed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.file(c.name);
        if (c.bytes) folder.writeBytes(c.name, *c.bytes);
        const auto save = SaveFile::read(path);
        ASSERT_FALSE(save);
        const checkers::Error& error = save.error();
        EXPECT_EQ(error.kind, c.kind);
        EXPECT_EQ(error.absent(), c.kind == Kind::Absent);
        switch (c.kind) {
            case Kind::Absent:
                EXPECT_EQ(error.describe(), path + ": no such file");
                break;
            case Kind::Unreadable:
                EXPECT_NE(error.describe().find(path), std::string::npos) << error.describe();
                break;
            case Kind::Malformed: {
                // The codec's own message, with the byte it stopped at.
                const auto direct = NrbfReader::read(*c.bytes);
                ASSERT_FALSE(direct);
                ASSERT_TRUE(direct.error().offset.has_value());
                EXPECT_NE(
                    error.describe().find("at byte " + std::to_string(*direct.error().offset)),
                    std::string::npos)
                    << error.describe();
                EXPECT_EQ(error.describe(), direct.error().describe());
                // The codec knows bytes and not files, so a malformed file's message does not name
                // its path, unlike the other two kinds.
                EXPECT_EQ(error.describe().find(path), std::string::npos) << error.describe();
                break;
            }
        }
    }
}

TEST(SaveFile, WritesTheGraphAsTheCodecEncodesItOrLeavesNothing) {
    TempAssets folder;
    for (const char* name : kFixtures) {
        SCOPED_TRACE(name);
        const auto fixture = bytesOf(nrbf_test::fixturePath(name));
        const auto graph = NrbfReader::read(fixture);
        ASSERT_EQ(errorText(graph), "");
        // The name is the same for every fixture, so from the second one on the write replaces an
        // existing file.
        const std::string path = folder.file("copy.dat");
        ASSERT_EQ(errorText(SaveFile::write(path, **graph)), "");
        // The writer reproduces the runtime's files byte for byte.
        EXPECT_EQ(bytesOf(path), fixture);
        EXPECT_EQ(errorText(SaveFile::read(path)), "");
    }
    const auto graph = NrbfReader::read(bytesOf(nrbf_test::fixturePath(kFixtures[0])));
    ASSERT_TRUE(graph);
    // The write does not create the parent folder; it fails, and the folder is still missing
    // afterwards.
    EXPECT_NE(errorText(SaveFile::write(folder.file("missing/copy.dat"), **graph)), "");
    EXPECT_FALSE(std::filesystem::exists(folder.file("missing")));
}

}  // namespace
