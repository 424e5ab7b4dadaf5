/*
 * Checks the log file that a desktop run appends to: the form of its lines, the line that starts
 * each run, the setting aside of a full file and the refusal of anything but a plain file. The
 * tests open real files through DesktopLogFile::open(), write directly or through a Log's sink,
 * and read the result back with the small helpers at the top. A refused open gives null and puts
 * the reason in the string passed to it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/services/DesktopLogFile.h"
#include "support/TempAssets.h"

using namespace platform;

namespace {

// A last line without a line break counts too, and a file that cannot be opened gives an empty
// list, which the size checks in the tests then catch.
std::vector<std::string> linesOf(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Read in binary and as a whole, so that a comparison covers each byte, line breaks included.
std::string textOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The text of a log line after its "HH:MM:SS.mmm " time of day.
std::string textAfterTime(const std::string& line) {
    // The time takes 8 characters for "HH:MM:SS", 4 for ".mmm" and 1 for the space, 13 in all.
    // From "12:34:56.789 started" it leaves "started"; a shorter line gives an empty text and not
    // an exception from substr.
    return line.size() >= 13 ? line.substr(13) : std::string();
}

bool startsARun(const std::string& line, const std::string& version) {
    return textAfterTime(line).starts_with("checkers " + version + " started on ");
}

TEST(ServiceLogFileTest, EveryLineIsInTheFileAtOnceWithItsLevelAndTime) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("checkers-log-" + std::to_string(::getpid()) + ".log");
    // Written before the log is opened, so that the test also shows that an earlier run's text is
    // kept.
    std::ofstream(path) << "a line of an earlier run\n";
    std::string why;
    auto file = DesktopLogFile::open(path.string(), &why, "1.2.3");
    ASSERT_NE(file, nullptr) << why;
    file->setEchoToStandardError(false);
    Log log;
    log.setSink(file->sink());
    log.info("started");
    log.warning("no audio device");
    log.error("cannot load the picture x");

    // Read while the file is still open: nothing waits in a buffer.
    const auto lines = linesOf(path);
    // One line of the earlier run, the line that opens this run and the three logged ones.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "a line of an earlier run");
    // "HH:MM:SS.mmm text"
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        ASSERT_GE(line.size(), 13u);
        EXPECT_EQ(line[2], ':');
        EXPECT_EQ(line[8], '.');
        EXPECT_EQ(line[12], ' ');
    }
    // The run's first line: the version, then the date as YYYY-MM-DD.
    EXPECT_TRUE(startsARun(lines[1], "1.2.3")) << lines[1];
    // What follows the fixed words is the date. The length is checked next, because the positions
    // 4 and 7 are read from it directly.
    const std::string date =
        textAfterTime(lines[1]).substr(std::string("checkers 1.2.3 started on ").size());
    ASSERT_GE(date.size(), 10u) << lines[1];
    EXPECT_EQ(date[4], '-');
    EXPECT_EQ(date[7], '-');
    EXPECT_EQ(textAfterTime(lines[2]), "started");
    EXPECT_EQ(textAfterTime(lines[3]), "warning: no audio device");
    EXPECT_EQ(textAfterTime(lines[4]), "error: cannot load the picture x");
    file.reset();
    std::filesystem::remove(path);
}

TEST(ServiceLogFileTest, EachRunAppendsAfterALineOfItsOwn) {
    TempAssets folder;
    const std::string path = folder.file("checkers.log");
    // The file object goes at the end of each pass, so the second pass opens a closed log as a new
    // run would. Each run adds its starting line and one text, 4 lines together.
    for (const std::string run : {"first", "second"}) {
        auto file = DesktopLogFile::open(path, nullptr, "0.1.0");
        ASSERT_NE(file, nullptr);
        file->setEchoToStandardError(false);
        file->write(Log::Level::Info, run + " run");
    }
    const auto lines = linesOf(path);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_TRUE(startsARun(lines[0], "0.1.0")) << lines[0];
    EXPECT_EQ(textAfterTime(lines[1]), "first run");
    EXPECT_TRUE(startsARun(lines[2], "0.1.0")) << lines[2];
    EXPECT_EQ(textAfterTime(lines[3]), "second run");
}

// Three situations in turn: a file exactly at the limit, one a byte past it when opened, and one
// that passes it while lines are written.
TEST(ServiceLogFileTest, AFullFileIsSetAsideWhenOpenedAndWhileWriting) {
    TempAssets folder;
    const std::string path = folder.file("checkers.log");
    const std::string aside = path + ".1";
    // Exactly the limit is not past it; one byte more is.
    const std::string atLimit(static_cast<std::size_t>(DesktopLogFile::kRotateBytes), 'a');
    folder.writeText("checkers.log", atLimit);
    // The result is not kept, so the file is closed again at once. Opening alone adds the run's
    // first line, which is why the file is larger than the limit afterwards and still not set
    // aside.
    DesktopLogFile::open(path, nullptr, "v");
    EXPECT_FALSE(std::filesystem::exists(aside));
    EXPECT_GT(std::filesystem::file_size(path), atLimit.size());

    const std::string pastLimit = atLimit + "b";
    folder.writeText("checkers.log", pastLimit);
    // An older file already has the name used for setting aside. It is replaced by the newly
    // filled one, so one old log is kept and not a growing row of them.
    folder.writeText("checkers.log.1", "an older full log");
    auto file = DesktopLogFile::open(path, nullptr, "v");
    ASSERT_NE(file, nullptr);
    file->setEchoToStandardError(false);
    EXPECT_EQ(textOf(aside), pastLimit);
    auto lines = linesOf(path);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(startsARun(lines[0], "v")) << lines[0];

    // Running: the file never grows much past the limit before it is set aside.
    const std::string text(99, 'x');
    // A line takes 13 bytes of time, 99 of text and 1 line break, 113 in all. One line for each
    // 100 bytes of the limit, and 50 more, therefore surely passes it.
    const int count = static_cast<int>(DesktopLogFile::kRotateBytes / 100) + 50;
    for (int i = 0; i < count; ++i) file->write(Log::Level::Info, text);
    // The limit may be exceeded by the line that crosses it, 113 bytes here, which the margin of
    // 200 covers. The next check shows that the file was not set aside too early.
    EXPECT_LE(std::filesystem::file_size(aside), DesktopLogFile::kRotateBytes + 200);
    EXPECT_GT(std::filesystem::file_size(aside), DesktopLogFile::kRotateBytes);
    lines = linesOf(path);
    ASSERT_GE(lines.size(), 2u);
    // The new file begins with a note naming the one set aside, so a reader knows where the
    // earlier lines went.
    EXPECT_NE(lines[0].find("checkers.log.1"), std::string::npos) << lines[0];
    // Every line is in one file or the other, none lost: the run's first line, the lines,
    // and the note at the top of the new file.
    EXPECT_EQ(linesOf(aside).size() + lines.size(), static_cast<std::size_t>(count) + 2);
}

// The log must not write through a link into some other file. Each refusal is checked together
// with what must stay as it was: the target's text and the link itself.
TEST(ServiceLogFileTest, ALinkOrAnythingButAPlainFileIsRefusedAndLeftAlone) {
    TempAssets folder;
    folder.writeText("elsewhere.txt", "not a log\n");
    const std::string link = folder.file("checkers.log");
    std::filesystem::create_symlink(folder.file("elsewhere.txt"), link);
    std::string why;
    EXPECT_EQ(DesktopLogFile::open(link, &why, "v"), nullptr);
    EXPECT_NE(why.find("symbolic link"), std::string::npos) << why;
    EXPECT_NE(why.find(link), std::string::npos) << why;
    EXPECT_EQ(textOf(folder.file("elsewhere.txt")), "not a log\n");
    EXPECT_TRUE(std::filesystem::is_symlink(link));

    // A dangling link is not followed to make a file either.
    const std::string dangling = folder.file("dangling.log");
    // An ordinary open that may create files would make the link's missing target, so the target's
    // absence shows that the link was not followed.
    std::filesystem::create_symlink(folder.file("made-through-the-link.txt"), dangling);
    EXPECT_EQ(DesktopLogFile::open(dangling, &why, "v"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(folder.file("made-through-the-link.txt")));

    // A named pipe without a reader would block an ordinary open for ever.
    const std::string pipe = folder.file("pipe.log");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(DesktopLogFile::open(pipe, &why, "v"), nullptr);
    EXPECT_EQ(why, "the log file " + pipe + " is not a plain file; no log is written to it");
    // A folder is refused in the same way, with null as the result.
    EXPECT_EQ(DesktopLogFile::open(folder.root().string(), &why, "v"), nullptr);
}

// The folder above the log does not exist and is not made by opening. The reason names the full
// path, so that the player can see which file was meant.
TEST(ServiceLogFileTest, AFileThatCannotBeWrittenIsReported) {
    std::string why;
    EXPECT_EQ(DesktopLogFile::open("/nonexistent-folder-of-checkers/checkers.log", &why), nullptr);
    EXPECT_NE(why.find("/nonexistent-folder-of-checkers/checkers.log"), std::string::npos) << why;
}

}  // namespace
