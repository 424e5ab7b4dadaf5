#include "persistence/AtomicFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "AtomicFileTestSupport.h"
#include "support/ErrorText.h"
#include "support/TempAssets.h"

namespace {

using persistence::AtomicFile;
using save_test::bytesOf;
using save_test::namesIn;
using test_support::errorText;
using Kind = checkers::Error::Kind;

std::vector<std::uint8_t> filled(std::size_t size, std::uint8_t value) {
    return std::vector<std::uint8_t>(size, value);
}

TEST(AtomicFile, ReplacesTheWholeFileAndLeavesNoTemporaryBehind) {
    TempAssets folder;
    const std::string path = folder.file("save.dat");
    ASSERT_EQ(errorText(AtomicFile::write(path, filled(1000, 7))), "");
    // A shorter save must not keep the tail of the longer one.
    ASSERT_EQ(errorText(AtomicFile::write(path, filled(10, 9))), "");
    EXPECT_EQ(bytesOf(path), filled(10, 9));
    EXPECT_EQ(namesIn(folder.root().string()), std::vector<std::string>{"save.dat"});

    const auto read = AtomicFile::read(path);
    ASSERT_EQ(errorText(read), "");
    EXPECT_EQ(*read, filled(10, 9));
}

TEST(AtomicFile, AFailedWriteKeepsThePreviousContent) {
    TempAssets folder;
    const std::string path = folder.file("save.dat");
    ASSERT_EQ(errorText(AtomicFile::write(path, filled(300, 1))), "");
    std::string error;
    {
        save_test::FileSizeLimit limit(100);
        error = errorText(AtomicFile::write(path, filled(5000, 2)));
    }
    EXPECT_NE(error, "");
    EXPECT_EQ(bytesOf(path), filled(300, 1));
    EXPECT_EQ(namesIn(folder.root().string()), std::vector<std::string>{"save.dat"});
}

TEST(AtomicFile, ALeftoverTemporaryFromACrashChangesNothing) {
    TempAssets folder;
    const std::string path = folder.file("save.dat");
    ASSERT_EQ(errorText(AtomicFile::write(path, filled(50, 1))), "");
    // What a crash between creating and renaming the temporary file leaves.
    const std::string leftover = folder.writeBytes(
        std::string("save.dat") + AtomicFile::kTemporaryInfix + "1-0-0", filled(20, 0xEE));

    EXPECT_EQ(AtomicFile::read(path).value(), filled(50, 1));
    ASSERT_EQ(errorText(AtomicFile::write(path, filled(60, 3))), "");
    EXPECT_EQ(AtomicFile::read(path).value(), filled(60, 3));
    EXPECT_EQ(bytesOf(leftover), filled(20, 0xEE));
}

TEST(AtomicFile, WritesThatCannotHappenSayWhyAndTouchNothing) {
    TempAssets folder;
    std::filesystem::create_directory(folder.file("taken"));
    std::filesystem::create_directory(folder.file("taken/inner"));
    // Renaming a file over a non-empty folder fails; the temporary must go again.
    EXPECT_NE(errorText(AtomicFile::write(folder.file("taken"), filled(5, 1))), "");
    EXPECT_NE(errorText(AtomicFile::write(folder.file("missing/save.dat"), filled(5, 1))), "");
    EXPECT_NE(errorText(AtomicFile::write("", filled(5, 1))), "");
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
        // The kind of refusal; none for a file that reads.
        std::optional<Kind> refused;
    };
    const std::vector<Case> cases = {
        {folder.file("nothing"), Kind::Absent},     {folder.file("nothing/below"), Kind::Absent},
        {folder.file("plain/below"), Kind::Absent}, {folder.file("dir"), Kind::Unreadable},
        {folder.file("empty"), std::nullopt},       {folder.file("plain"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto read = AtomicFile::read(c.path);
        ASSERT_EQ(read.has_value(), !c.refused) << errorText(read);
        if (!c.refused) continue;
        EXPECT_EQ(read.error().kind, *c.refused);
        // An unreadable file says why, naming the file.
        if (*c.refused == Kind::Unreadable) {
            EXPECT_NE(read.error().message.find(c.path), std::string::npos) << read.error().message;
        }
    }
    EXPECT_EQ(AtomicFile::read(folder.file("plain")).value(), filled(3, 4));
}

}  // namespace
