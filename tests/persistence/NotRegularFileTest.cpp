// Saves, stage tables and the game file when something else than a regular file stands at
// their path: readers refuse it at once (a named pipe must not hang them) and say so naming
// the path; writers leave it exactly as it is, never writing through a link; the game's
// stage store goes on without the file.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "AtomicFileTestSupport.h"
#include "persistence/AtomicFile.h"
#include "persistence/GameProgressUtils.h"
#include "persistence/PdnFile.h"
#include "persistence/SaveFile.h"
#include "persistence/StageManager.h"
#include "persistence/StageUtils.h"
#include "platform/core/Log.h"
#include "platform/objects/World.h"
#include "platform/services/Services.h"
#include "support/NotRegularFiles.h"
#include "support/TempAssets.h"

namespace {

using checkers::Error;
using persistence::AtomicFile;
using TestSupport::NotRegular;

// The named pipe a call on `path` may block on, for the watchdog.
std::string pipeOf(NotRegular kind, const std::string& path) {
    return kind == NotRegular::LinkToFifo ? TestSupport::linkTargetOf(path) : path;
}

// A reader or writer of the save files, run on one path: the refusal, or nothing when it
// read or wrote.
struct Access {
    const char* name;
    std::function<checkers::Result<void>(const std::string&)> run;
};

template <typename T>
checkers::Result<void> outcome(const checkers::Result<T>& result) {
    if (!result) return checkers::pass(result);
    return {};
}

GameProgressUtils::GameSnapshot startingSnapshot() {
    return {GameModeType::EASY,
            0,
            3.0f,
            Assets::Script::CheckersLogic(8, Assets::Script::RuleSet{}),
            0,
            0};
}

const std::vector<Access>& readers() {
    static const std::vector<Access> list = {
        {"AtomicFile::read", [](const std::string& p) { return outcome(AtomicFile::read(p)); }},
        {"SaveFile::read",
         [](const std::string& p) { return outcome(persistence::SaveFile::read(p)); }},
        {"GameProgressUtils::ReadFile",
         [](const std::string& p) { return outcome(GameProgressUtils::ReadFile(p)); }},
        {"StageUtils::ReadFile",
         [](const std::string& p) { return outcome(StageUtils::ReadFile(p)); }},
    };
    return list;
}

const std::vector<Access>& writers() {
    static const std::vector<Access> list = {
        {"AtomicFile::write",
         [](const std::string& p) {
             return AtomicFile::write(p, std::vector<std::uint8_t>{'n', 'e', 'w'});
         }},
        {"GameProgressUtils::WriteFile",
         [](const std::string& p) { return GameProgressUtils::WriteFile(p, startingSnapshot()); }},
        {"StageUtils::WriteFile",
         [](const std::string& p) {
             return StageUtils::WriteFile(p, StageManager::FirstRunTable());
         }},
        {"PdnFile::Append",
         [](const std::string& p) {
             persistence::PdnGame game;
             game.tags = {{"Event", "one game"}};
             return outcome(persistence::PdnFile::Append(p, game));
         }},
    };
    return list;
}

TEST(NotRegularFile, ReadersRefuseAtOnceNamingThePathAndLeaveItAsItIs) {
    const NotRegular kinds[] = {NotRegular::Fifo, NotRegular::LinkToFifo, NotRegular::Folder,
                                NotRegular::Device};
    for (const Access& reader : readers()) {
        for (NotRegular kind : kinds) {
            SCOPED_TRACE(std::string(reader.name) + " on " + TestSupport::nameOf(kind));
            TempAssets folder;
            const std::string path = folder.file("save.dat");
            if (!TestSupport::makeNotRegular(kind, path)) {
                // Only root may make a device node.
                EXPECT_EQ(kind, NotRegular::Device);
                continue;
            }
            const std::string before = TestSupport::stateOf(path);
            checkers::Result<void> read;
            ASSERT_TRUE(
                TestSupport::ReturnsWithin([&] { read = reader.run(path); }, pipeOf(kind, path)))
                << "the read blocked";
            ASSERT_FALSE(read.has_value());
            EXPECT_EQ(read.error().kind, Error::Kind::Unreadable);
            EXPECT_EQ(read.error().message.find(path + " is not a regular file: it is "), 0u)
                << read.error().message;
            EXPECT_EQ(read.error().message.find('\n'), std::string::npos);
            EXPECT_EQ(TestSupport::stateOf(path), before);
        }
    }
}

TEST(NotRegularFile, AReadFollowsALinkToARegularFile) {
    TempAssets folder;
    const std::string path = folder.file("save.dat");
    ASSERT_TRUE(TestSupport::makeNotRegular(NotRegular::LinkToFile, path));
    const auto bytes = AtomicFile::read(path);
    ASSERT_TRUE(bytes.has_value()) << bytes.error().message;
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "left alone\n");
}

TEST(NotRegularFile, WritersReplaceNothingButARegularFileAndNeverWriteThroughALink) {
    const NotRegular kinds[] = {NotRegular::Fifo,       NotRegular::LinkToFifo,
                                NotRegular::LinkToFile, NotRegular::DanglingLink,
                                NotRegular::Folder,     NotRegular::Device};
    for (const Access& writer : writers()) {
        for (NotRegular kind : kinds) {
            SCOPED_TRACE(std::string(writer.name) + " on " + TestSupport::nameOf(kind));
            TempAssets folder;
            const std::string path = folder.file("save.dat");
            if (!TestSupport::makeNotRegular(kind, path)) {
                EXPECT_EQ(kind, NotRegular::Device);
                continue;
            }
            const std::string before = TestSupport::stateOf(path);
            const auto names = save_test::namesIn(folder.root().string());
            checkers::Result<void> written;
            ASSERT_TRUE(
                TestSupport::ReturnsWithin([&] { written = writer.run(path); }, pipeOf(kind, path)))
                << "the write blocked";
            ASSERT_FALSE(written.has_value());
            EXPECT_EQ(written.error().kind, Error::Kind::Unreadable);
            const std::string& message = written.error().message;
            EXPECT_NE(message.find(path), std::string::npos) << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
            // The thing at the path, what a link leads to, and nothing else made beside them
            // (no temporary file, no file where a link led nowhere).
            EXPECT_EQ(TestSupport::stateOf(path), before);
            EXPECT_EQ(save_test::namesIn(folder.root().string()), names);
        }
    }
}

TEST(NotRegularFile, WritersRefuseWithAMessageSayingWhatStandsThere) {
    TempAssets folder;
    const std::string pipe = folder.file("pipe.dat");
    const std::string link = folder.file("link.dat");
    const std::string dir = folder.file("dir.dat");
    ASSERT_TRUE(TestSupport::makeNotRegular(NotRegular::Fifo, pipe));
    ASSERT_TRUE(TestSupport::makeNotRegular(NotRegular::LinkToFile, link));
    ASSERT_TRUE(TestSupport::makeNotRegular(NotRegular::Folder, dir));
    const std::vector<std::uint8_t> bytes = {1, 2, 3};
    EXPECT_EQ(AtomicFile::write(pipe, bytes).error().message,
              "will not replace " + pipe + ": it is a named pipe, not a regular file");
    EXPECT_EQ(AtomicFile::write(link, bytes).error().message,
              "will not replace " + link + ": it is a symbolic link, not a regular file");
    EXPECT_EQ(AtomicFile::write(dir, bytes).error().message,
              "will not replace " + dir + ": it is a folder, not a regular file");
    // A regular file and nothing at all are written as before.
    const std::string plain = folder.file("plain.dat");
    ASSERT_TRUE(AtomicFile::write(plain, bytes).has_value());
    ASSERT_TRUE(AtomicFile::write(plain, std::vector<std::uint8_t>{4, 5}).has_value());
    EXPECT_EQ(AtomicFile::read(plain).value(), (std::vector<std::uint8_t>{4, 5}));
}

// A named pipe as a level's stage file: the game starts at once, the level has no stages
// this run (as with any stage file that cannot be read), and the pipe is still there.
TEST(NotRegularFile, APipeAsAStageFileLeavesItsLevelEmptyAndThePipeInPlace) {
    TempAssets folder;
    platform::World world;
    world.services().setDataFolder(platform::DataFolder(folder.root().string()));
    world.log().keepLines(true);
    StageManager::ResetInstance();
    const std::string hard = StageUtils::PathOf(StageManager::FILE_NAME_HARD);
    ASSERT_TRUE(TestSupport::makeNotRegular(NotRegular::Fifo, hard));

    std::size_t easy = 0;
    bool hardEmpty = false;
    ASSERT_TRUE(TestSupport::ReturnsWithin(
        [&] {
            StageManager& store = StageManager::Instance();
            easy = store.StageEasy().size();
            hardEmpty = store.MStageHard().empty();
        },
        hard))
        << "loading the stages blocked";
    EXPECT_EQ(easy, 300u);
    EXPECT_TRUE(hardEmpty);
    ASSERT_EQ(world.log().lines().size(), 1u);
    EXPECT_EQ(world.log().lines()[0].text, StageUtils::READ_PROBLEM);
    EXPECT_EQ(TestSupport::stateOf(hard), "a named pipe");
    StageManager::ResetInstance();
}

}  // namespace
