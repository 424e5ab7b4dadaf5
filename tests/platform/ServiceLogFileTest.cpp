#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/services/DesktopLogFile.h"

using namespace platform;

namespace {

std::vector<std::string> linesOf(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(ServiceLogFileTest, EveryLineIsInTheFileAtOnceWithItsLevelAndTime) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("checkers-log-" + std::to_string(::getpid()) + ".log");
    std::ofstream(path) << "a line of an earlier run\n";
    std::string why;
    auto file = DesktopLogFile::open(path.string(), &why);
    ASSERT_NE(file, nullptr) << why;
    file->setEchoToStandardError(false);
    Log log;
    log.setSink(file->sink());
    log.info("started");
    log.warning("no audio device");
    log.error("cannot load the picture x");

    // Read while the file is still open: nothing waits in a buffer.
    const auto lines = linesOf(path);
    ASSERT_EQ(lines.size(), 3u) << "an earlier run's lines are gone";
    // "HH:MM:SS.mmm text"
    for (const auto& line : lines) {
        ASSERT_GE(line.size(), 13u);
        EXPECT_EQ(line[2], ':');
        EXPECT_EQ(line[8], '.');
        EXPECT_EQ(line[12], ' ');
    }
    EXPECT_EQ(lines[0].substr(13), "started");
    EXPECT_EQ(lines[1].substr(13), "warning: no audio device");
    EXPECT_EQ(lines[2].substr(13), "error: cannot load the picture x");
    file.reset();
    std::filesystem::remove(path);
}

TEST(ServiceLogFileTest, AFileThatCannotBeWrittenIsReported) {
    std::string why;
    EXPECT_EQ(DesktopLogFile::open("/nonexistent-folder-of-checkers/checkers.log", &why), nullptr);
    EXPECT_NE(why.find("/nonexistent-folder-of-checkers/checkers.log"), std::string::npos) << why;
}

}  // namespace
