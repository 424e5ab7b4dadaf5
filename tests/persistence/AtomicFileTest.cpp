#include "persistence/AtomicFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AtomicFileTestSupport.h"
#include "support/TempAssets.h"

namespace {

using persistence::AtomicFile;
using save_test::bytesOf;
using save_test::namesIn;

std::vector<std::uint8_t> filled(std::size_t size, std::uint8_t value) {
    return std::vector<std::uint8_t>(size, value);
}

TEST(AtomicFile, ReplacesTheWholeFileAndLeavesNoTemporaryBehind) {
    TempAssets folder;
    const std::string path = folder.file("save.dat");
    ASSERT_EQ(AtomicFile::write(path, filled(1000, 7)), "");
    // A shorter save must not keep the tail of the longer one.
    ASSERT_EQ(AtomicFile::write(path, filled(10, 9)), "");
    EXPECT_EQ(bytesOf(path), filled(10, 9));
    EXPECT_EQ(namesIn(folder.root().string()), std::vector<std::string>{"save.dat"});

    const AtomicFile::ReadResult read = AtomicFile::read(path);
    ASSERT_TRUE(read.read()) << read.error;
    EXPECT_EQ(read.bytes, filled(10, 9));
}

TEST(AtomicFile, AFailedWriteKeepsThePreviousContent) {
    TempAssets folder;
    const std::string path = folder.file("save.dat");
    ASSERT_EQ(AtomicFile::write(path, filled(300, 1)), "");
    std::string error;
    {
        save_test::FileSizeLimit limit(100);
        error = AtomicFile::write(path, filled(5000, 2));
    }
    EXPECT_NE(error, "");
    EXPECT_EQ(bytesOf(path), filled(300, 1));
    EXPECT_EQ(namesIn(folder.root().string()), std::vector<std::string>{"save.dat"});
}

TEST(AtomicFile, ALeftoverTemporaryFromACrashChangesNothing) {
    TempAssets folder;
    const std::string path = folder.file("save.dat");
    ASSERT_EQ(AtomicFile::write(path, filled(50, 1)), "");
    // What a crash between creating and renaming the temporary file leaves.
    const std::string leftover = folder.writeBytes(
        std::string("save.dat") + AtomicFile::kTemporaryInfix + "1-0-0", filled(20, 0xEE));

    EXPECT_EQ(AtomicFile::read(path).bytes, filled(50, 1));
    ASSERT_EQ(AtomicFile::write(path, filled(60, 3)), "");
    EXPECT_EQ(AtomicFile::read(path).bytes, filled(60, 3));
    EXPECT_EQ(bytesOf(leftover), filled(20, 0xEE));
}

TEST(AtomicFile, WritesThatCannotHappenSayWhyAndTouchNothing) {
    TempAssets folder;
    std::filesystem::create_directory(folder.file("taken"));
    std::filesystem::create_directory(folder.file("taken/inner"));
    // Renaming a file over a non-empty folder fails; the temporary must go again.
    EXPECT_NE(AtomicFile::write(folder.file("taken"), filled(5, 1)), "");
    EXPECT_NE(AtomicFile::write(folder.file("missing/save.dat"), filled(5, 1)), "");
    EXPECT_NE(AtomicFile::write("", filled(5, 1)), "");
    EXPECT_EQ(namesIn(folder.root().string()), std::vector<std::string>{"taken"});
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("taken/inner")));
}

TEST(AtomicFile, ReadTellsAbsentFromUnreadable) {
    TempAssets folder;
    std::filesystem::create_directory(folder.file("dir"));
    folder.writeBytes("plain", filled(3, 4));
    folder.writeBytes("empty", {});

    struct Case {
        std::string path;
        AtomicFile::ReadResult::Status status;
    };
    const std::vector<Case> cases = {
        {folder.file("nothing"), AtomicFile::ReadResult::Status::Absent},
        {folder.file("nothing/below"), AtomicFile::ReadResult::Status::Absent},
        {folder.file("plain/below"), AtomicFile::ReadResult::Status::Absent},
        {folder.file("dir"), AtomicFile::ReadResult::Status::Failed},
        {folder.file("empty"), AtomicFile::ReadResult::Status::Read},
        {folder.file("plain"), AtomicFile::ReadResult::Status::Read},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const AtomicFile::ReadResult read = AtomicFile::read(c.path);
        EXPECT_EQ(read.status, c.status);
        EXPECT_EQ(read.error.empty(), c.status != AtomicFile::ReadResult::Status::Failed);
    }
    EXPECT_EQ(AtomicFile::read(folder.file("plain")).bytes, filled(3, 4));
}

}  // namespace
