#include "persistence/AtomicFile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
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

// The id of a process that has ended (and been reaped), so that no process runs under it.
pid_t endedProcess() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return child;
}

TEST(AtomicFile, TheNextWriteRemovesTheLeftoversOfEndedWritersOnly) {
    TempAssets folder;
    const std::string dead = std::to_string(endedProcess());
    // A child that runs until the test ends it: its temporary files are a live writer's.
    const pid_t running = fork();
    ASSERT_NE(running, -1);
    if (running == 0) {
        pause();
        _exit(0);
    }
    const std::string live = std::to_string(running);
    const std::string own = std::to_string(getpid());
    const std::string infix = AtomicFile::kTemporaryInfix;
    struct Case {
        std::string name;
        bool removed;
    };
    const std::vector<Case> cases = {
        {"save.dat" + infix + dead + "-0-123", true},
        // Another file's leftover in the same folder goes too.
        {"stages.dat" + infix + dead + "-7-0", true},
        {"save.dat" + infix + live + "-0-123", false},
        // Another thread of this process may be writing it right now.
        {"save.dat" + infix + own + "-3-9", false},
        // Names that only look like ours.
        {"save.dat" + infix + dead + "-0", false},
        {"save.dat" + infix + dead + "-0-1x", false},
        {"save.dat" + infix + "0-0-0", false},
        {"save.dat" + infix + "99999999999999999999-0-0", false},
        {infix + dead + "-0-0", false},
        {"notes.txt", false},
    };
    for (const Case& c : cases) folder.writeBytes(c.name, filled(4, 1));
    std::filesystem::create_directory(folder.file("dir.dat" + infix + dead + "-0-0"));

    ASSERT_EQ(errorText(AtomicFile::write(folder.file("save.dat"), filled(8, 2))), "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(std::filesystem::exists(folder.file(c.name)), !c.removed);
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("dir.dat" + infix + dead + "-0-0")));
    EXPECT_EQ(AtomicFile::read(folder.file("save.dat")).value(), filled(8, 2));

    // Once the writer has ended, its file goes at the next write, even one that fails.
    kill(running, SIGKILL);
    int status = 0;
    waitpid(running, &status, 0);
    EXPECT_NE(
        errorText(AtomicFile::write(folder.file("dir.dat" + infix + dead + "-0-0"), filled(1, 1))),
        "");
    EXPECT_FALSE(std::filesystem::exists(folder.file("save.dat" + infix + live + "-0-123")));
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

// A refused write carries the system's error number, from whichever step refused, so
// that the player can be told why in plain words.
TEST(AtomicFile, ARefusedWriteCarriesTheSystemsErrorNumber) {
    TempAssets folder;
    std::filesystem::create_directory(folder.file("taken"));
    std::filesystem::create_directory(folder.file("taken/inner"));
    const auto errorOf = [](const checkers::Result<void>& written) {
        return written ? 0 : written.error().systemError;
    };
    // The temporary file cannot be made, its content cannot be written, the rename fails.
    EXPECT_EQ(errorOf(AtomicFile::write(folder.file("missing/save.dat"), filled(5, 1))), ENOENT);
    {
        save_test::FileSizeLimit limit(100);
        EXPECT_EQ(errorOf(AtomicFile::write(folder.file("save.dat"), filled(5000, 2))), EFBIG);
    }
    const int renamed = errorOf(AtomicFile::write(folder.file("taken"), filled(5, 1)));
    EXPECT_TRUE(renamed == EISDIR || renamed == ENOTEMPTY || renamed == EEXIST) << renamed;
    EXPECT_EQ(errorOf(AtomicFile::write(folder.file("save.dat"), filled(5, 1))), 0);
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
