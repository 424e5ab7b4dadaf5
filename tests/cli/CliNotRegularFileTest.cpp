// `checkers-cli save` and `pdn` on paths where something else than a regular file stands:
// a named pipe, a link, a folder or a device node. Readers refuse at once (a pipe must not
// hang the tool), writers refuse to replace it; both exit 2 with one line naming the path
// and leave it exactly as it was.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/CliProcess.h"
#include "support/NotRegularFiles.h"

using CliTest::RunCli;
using TestSupport::NotRegular;

namespace {

// Far more than any of these runs takes; a run blocked on a pipe is killed then and fails.
constexpr std::chrono::seconds kLimit{30};

class CliNotRegularFileTest : public ::testing::Test {
protected:
    CliNotRegularFileTest() {
        folder_ = std::filesystem::temp_directory_path() /
                  ("cli-odd-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
        std::ofstream(game(), std::ios::binary) << "[GameType \"21\"]\n1. 11-15 23-19 *\n";
    }
    ~CliNotRegularFileTest() override { std::filesystem::remove_all(folder_); }

    std::string path(const std::string& name) const { return (folder_ / name).string(); }
    std::string game() const { return path("good.pdn"); }

    // Checks a refused run: exit 2, one line naming `at`, which is as it was.
    static void expectRefused(const CliTest::CliRun& run, const std::string& at,
                              const std::string& before, const char* says) {
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_EQ(run.out, "");
        const auto lines = CliTest::Lines(run.err);
        ASSERT_EQ(lines.size(), 1u) << run.err;
        EXPECT_EQ(lines[0].rfind("checkers-cli: ", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(at), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(says), std::string::npos) << lines[0];
        EXPECT_EQ(TestSupport::stateOf(at), before);
    }

    std::filesystem::path folder_;
};

}  // namespace

TEST_F(CliNotRegularFileTest, ReadersRefuseWhatIsNotARegularFileAtOnce) {
    const std::vector<std::vector<std::string>> commands = {
        {"save", "show", "@"},
        {"pdn", "check", "@"},
        {"pdn", "to-snapshot", "@", "--game", "1", "--level", "0", "--data-dir", "DATA"},
    };
    int n = 0;
    for (const auto& command : commands) {
        for (NotRegular kind :
             {NotRegular::Fifo, NotRegular::LinkToFifo, NotRegular::Folder, NotRegular::Device}) {
            const std::string at = path("input" + std::to_string(n++));
            SCOPED_TRACE(command[0] + " " + command[1] + " on " + TestSupport::nameOf(kind));
            if (!TestSupport::makeNotRegular(kind, at)) {
                // Only root may make a device node.
                EXPECT_EQ(kind, NotRegular::Device);
                continue;
            }
            const std::string before = TestSupport::stateOf(at);
            std::vector<std::string> args = command;
            for (std::string& word : args) {
                if (word == "@") word = at;
                if (word == "DATA") word = path("data");
            }
            expectRefused(RunCli(args, kLimit), at, before, "is not a regular file: it is ");
            // Nor was a saved game written, wherever it would have gone.
            for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_)) {
                EXPECT_EQ(entry.path().filename().string().find("snapshot"), std::string::npos)
                    << entry.path();
            }
        }
    }
}

TEST_F(CliNotRegularFileTest, AReaderFollowsALinkToARegularFile) {
    const std::string link = path("linked.pdn");
    ASSERT_EQ(::symlink(game().c_str(), link.c_str()), 0);
    const auto run = RunCli({"pdn", "check", link}, kLimit);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, link + ": 1 game, every turn legal\n");
}

TEST_F(CliNotRegularFileTest, WritersReplaceNothingButARegularFile) {
    // Where `pdn to-snapshot` writes Easy's saved game: the path it names when it writes one.
    const auto first = RunCli(
        {"pdn", "to-snapshot", game(), "--game", "1", "--level", "0", "--data-dir", path("data")},
        kLimit);
    ASSERT_EQ(first.status, 0) << first.err;
    const std::string marker = " written to ";
    ASSERT_NE(first.out.find(marker), std::string::npos) << first.out;
    std::string saved = first.out.substr(first.out.find(marker) + marker.size());
    if (!saved.empty() && saved.back() == '\n') saved.pop_back();
    ASSERT_TRUE(std::filesystem::is_regular_file(saved)) << first.out;

    struct Command {
        const char* name;
        std::vector<std::string> args;  // "@" for the path written
        std::string fixed;              // the path the command picks itself, if any
    };
    const Command commands[] = {
        {"save write-snapshot",
         {"save", "write-snapshot", "@", "--mode", "0", "--size", "8", "--time", "1", "--red", "0",
          "--black", "0"},
         ""},
        {"save write-stages", {"save", "write-stages", "@"}, ""},
        {"pdn to-snapshot",
         {"pdn", "to-snapshot", game(), "--game", "1", "--level", "0", "--data-dir", path("data")},
         saved},
    };
    int n = 0;
    for (const Command& command : commands) {
        for (NotRegular kind : {NotRegular::Fifo, NotRegular::LinkToFifo, NotRegular::LinkToFile,
                                NotRegular::DanglingLink, NotRegular::Folder, NotRegular::Device}) {
            SCOPED_TRACE(std::string(command.name) + " on " + TestSupport::nameOf(kind));
            const std::string at =
                command.fixed.empty() ? path("output" + std::to_string(n++)) : command.fixed;
            std::filesystem::remove(at);
            std::filesystem::remove(TestSupport::linkTargetOf(at));
            if (!TestSupport::makeNotRegular(kind, at)) {
                EXPECT_EQ(kind, NotRegular::Device);
                continue;
            }
            const std::string before = TestSupport::stateOf(at);
            std::vector<std::string> args = command.args;
            for (std::string& word : args)
                if (word == "@") word = at;
            expectRefused(RunCli(args, kLimit), at, before, "will not replace ");
            // Nothing else was made beside it: no temporary file, no file where a link led.
            for (const auto& entry :
                 std::filesystem::directory_iterator(std::filesystem::path(at).parent_path())) {
                EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
                    << entry.path();
            }
            if (kind == NotRegular::DanglingLink) {
                EXPECT_FALSE(std::filesystem::exists(TestSupport::linkTargetOf(at)));
            }
        }
    }
}
