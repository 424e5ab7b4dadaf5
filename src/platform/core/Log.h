#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

// The game's log. Lines go to the sink the backend sets (standard error by default); the
// headless backend keeps them for tests to read. A line is one line whatever its text holds:
// control characters and bytes that are not UTF-8 (from a path, a file, an SQLite message)
// are written as escapes ("\x1b", "\x0a") before any sink sees them.
class Log {
public:
    enum class Level { Info, Warning, Error };
    struct Line {
        Level level;
        std::string text;
    };
    using Sink = std::function<void(Level, const std::string&)>;

    void info(const std::string& text) { write(Level::Info, text); }
    void warning(const std::string& text) { write(Level::Warning, text); }
    void error(const std::string& text) { write(Level::Error, text); }
    void write(Level level, const std::string& text);
    // What a written line starts with for its level: "warning: ", "error: ", nothing for
    // information.
    static const char* tagOf(Level level);
    // `text` as a line of the log shows it (see checkers::printable).
    static std::string printable(const std::string& text);
    // Writes one line of `level` to standard error as the log does without a sink.
    static void toStandardError(Level level, const std::string& text);

    // Replaces where lines go; an empty sink restores standard error.
    void setSink(Sink sink) { sink_ = std::move(sink); }
    // Keeps every line from now on in lines().
    void keepLines(bool on) { keep_ = on; }
    const std::vector<Line>& lines() const { return lines_; }
    void clearLines() { lines_.clear(); }

private:
    Sink sink_;
    bool keep_ = false;
    std::vector<Line> lines_;
};

}  // namespace platform
