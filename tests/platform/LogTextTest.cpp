// What the log shows of text from outside (paths, file contents, SQLite's messages): one
// line an entry, with nothing a terminal would obey or misread, and only the warnings and
// errors on standard error unless every line is asked for.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/PrintableText.h"
#include "platform/core/Log.h"
#include "platform/services/DesktopLogFile.h"
#include "support/TempAssets.h"

using platform::DesktopLogFile;
using platform::Log;

namespace {

// Whether `text` holds only printable ASCII, well-formed UTF-8 of characters that are not
// controls, and line ends.
bool safeForATerminal(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b == '\n') continue;
        if (b < 0x20 || b == 0x7f) return false;
        if (b < 0x80) continue;
        // The lead byte gives the length, for example 3 for 0xe2. Bytes 0x80 to 0xc1 give 0,
        // because they are continuation bytes or could only start an overlong form.
        std::size_t length = b >= 0xf0 ? 4 : b >= 0xe0 ? 3 : b >= 0xc2 ? 2 : 0;
        // The size check also keeps the loop below inside the text: in "cut\xe2\x80" the lead is
        // at 3 and wants 3 bytes, but the size is 5.
        if (length == 0 || b > 0xf4 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80) return false;
        // 0xc2 followed by 0x80 to 0x9f encodes U+0080 to U+009F, the C1 controls, which are
        // well-formed UTF-8 but still not printable.
        if (b == 0xc2 && static_cast<unsigned char>(text[i + 1]) < 0xa0) return false;
        // Skips the continuation bytes; the loop's own increment covers the remaining one.
        i += length - 1;
    }
    return true;
}

// Standard error of this process goes to a file while it lives.
class StandardErrorCapture {
public:
    StandardErrorCapture() : path_(folder_.file("stderr.txt")) {
        // Anything still buffered belongs to the old destination, so it is flushed before the
        // descriptor is switched.
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        std::FILE* file = std::fopen(path_.c_str(), "w");
        ::dup2(::fileno(file), STDERR_FILENO);
        // Standard error keeps its own reference to the open file after dup2, so closing this
        // stream does not end the capture.
        std::fclose(file);
    }
    // A copy would hold the same saved descriptor and restore and close it a second time.
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;
    ~StandardErrorCapture() { restore(); }
    // Everything written to standard error so far; ends the capture.
    std::string text() {
        // Restoring first flushes what is pending, so the file is complete when it is read.
        restore();
        std::ifstream in(path_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    void restore() {
        // Runs from text() and again from the destructor. The -1 set below turns the second call
        // into a no-op instead of reusing a closed descriptor.
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
    }
    // Declared before path_, whose initialiser asks this folder for the file name.
    TempAssets folder_;
    std::string path_;
    int saved_ = -1;
};

TEST(LogText, OutsideTextIsShownEscapedAndWellFormedTextAsItIs) {
    struct Case {
        const char* what;
        std::string text;
        std::string shown;
    };
    // Rejected text is escaped byte by byte as \x and two lowercase hex digits. Some literals are
    // split in two because a C++ hex escape takes in every hex digit that follows: "\x9b" joined
    // to "31m" would be read as one number.
    const Case cases[] = {
        {"plain text", "saved games/snapshot1.dat", "saved games/snapshot1.dat"},
        {"accents, other scripts, emoji", "Pâté 日本 \xf0\x9f\x98\x80 — ok",
         "Pâté 日本 \xf0\x9f\x98\x80 — ok"},
        {"a colour escape", "a\x1b[31mred", "a\\x1b[31mred"},
        {"a line break and a carriage return", "one\ntwo\rthree", "one\\x0atwo\\x0dthree"},
        {"a stray byte", "name\xff.dat", "name\\xff.dat"},
        {"a sequence cut short", "cut\xe2\x80", "cut\\xe2\\x80"},
        {"a sequence cut by a plain byte", "\xc3x", "\\xc3x"},
        {"an overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
        {"an overlong three-byte form", "\xe0\x80\xaf", "\\xe0\\x80\\xaf"},
        {"a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"past the last code point", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        {"a C1 control",
         "\xc2\x9b"
         "31m",
         "\\xc2\\x9b"
         "31m"},
        {"the line separator",
         "a\xe2\x80\xa8"
         "b",
         "a\\xe2\\x80\\xa8"
         "b"},
        {"a right-to-left override",
         "txt.\xe2\x80\xae"
         "exe",
         "txt.\\xe2\\x80\\xae"
         "exe"},
        {"a right-to-left isolate", "\xe2\x81\xa7", "\\xe2\\x81\\xa7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The second pass below relies on a backslash coming through unchanged; doubling it would
        // alter text that is already escaped.
        const std::string shown = checkers::printable(c.text);
        EXPECT_EQ(shown, c.shown);
        EXPECT_TRUE(safeForATerminal(shown));
        // Showing shown text again changes nothing: a message may pass through twice.
        EXPECT_EQ(checkers::printable(shown), shown);
    }
}

TEST(LogText, EveryEntryReachesItsSinkAsOneEscapedLine) {
    Log log;
    std::vector<std::string> seen;
    log.setSink([&seen](Log::Level, const std::string& text) { seen.push_back(text); });
    // Makes the log hold its entries as well, so the kept lines can be compared with what the sink
    // received. Both must carry the escaped text.
    log.keepLines(true);
    log.warning("cannot read /tmp/\x1b]0;owned\a/snapshot1.dat: disk I/O error\nsecond line");
    log.info("data folder: /home/\xff\xfe");
    const std::vector<std::string> expected = {
        "cannot read /tmp/\\x1b]0;owned\\x07/snapshot1.dat: disk I/O error\\x0asecond line",
        "data folder: /home/\\xff\\xfe"};
    EXPECT_EQ(seen, expected);
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].text, expected[0]);
    EXPECT_EQ(log.lines()[1].text, expected[1]);
}

TEST(LogText, StandardErrorGetsWarningsAndErrorsUnlessEveryLineIsAskedFor) {
    TempAssets folder;
    const std::string path = folder.file("checkers.log");
    auto file = DesktopLogFile::open(path);
    ASSERT_NE(file, nullptr);
    Log log;
    log.setSink(file->sink());

    StandardErrorCapture quiet;
    log.info("adverts: initialise");
    log.warning("no asset folder at /a\x1b[2J");
    log.error("cannot save the screenshot /b\xff");
    // The info line is absent: before the level is changed, only the warning and the error get
    // through, each with its level in front.
    EXPECT_EQ(quiet.text(),
              "warning: no asset folder at /a\\x1b[2J\n"
              "error: cannot save the screenshot /b\\xff\n");

    file->setStandardErrorLevel(Log::Level::Info);
    // quiet.text() has already put the real standard error back, so that is what this capture
    // saves. The destructor of quiet then has nothing left to undo.
    StandardErrorCapture verbose;
    log.info("data folder: /c\n");
    // The message's own line break is shown as \x0a; the real one after it ends the entry.
    EXPECT_EQ(verbose.text(), "data folder: /c\\x0a\n");

    // The file has every line, each one line, escaped alike.
    std::ifstream in(path);
    // The log file is still open here, so this also needs each entry to have reached the disk file
    // by now.
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line.size() > 13 ? line.substr(13) : line);
    // Four calls logged something, yet there are five lines: the first came from none of them, so
    // the comparisons start at index 1. The loop has cut the first 13 characters from longer
    // lines.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1], "adverts: initialise");
    EXPECT_EQ(lines[2], "warning: no asset folder at /a\\x1b[2J");
    EXPECT_EQ(lines[3], "error: cannot save the screenshot /b\\xff");
    EXPECT_EQ(lines[4], "data folder: /c\\x0a");
}

}  // namespace
