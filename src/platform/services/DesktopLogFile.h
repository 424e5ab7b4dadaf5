#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Log.h"

namespace platform {

// The desktop's log: every line goes, with the time of day, to a file (normally
// "checkers.log" in the data folder), and warnings and errors to standard error as well
// (every line with setStandardErrorLevel(Info), as `checkers --verbose` asks). A line is
// one line of both, its control characters and bytes that are not UTF-8 escaped. Each run appends
// to the file, after a first line with the date and the game's version. The file is never reached
// through a symbolic link, and past kRotateBytes it becomes "<file>.1" (replacing an older one) and
// a new file is started: when it is opened, and while the game runs. Each line is written
// as it comes, so a crash keeps everything logged before it.
class DesktopLogFile {
public:
    // Past this size the file is set aside as "<file>.1".
    static constexpr std::int64_t kRotateBytes = std::int64_t{1} << 20;

    // Opens the file at `path` for appending and writes the run's first line naming
    // `version`; null, with the reason in `why`, when it cannot (also when `path` is a
    // symbolic link or not a plain file: nothing is written then).
    static std::unique_ptr<DesktopLogFile> open(const std::string& path, std::string* why = nullptr,
                                                const std::string& version = {});
    DesktopLogFile(const DesktopLogFile&) = delete;
    DesktopLogFile& operator=(const DesktopLogFile&) = delete;
    ~DesktopLogFile();

    // A sink for Log::setSink that writes to both; it refers to this object, which must
    // outlive the log using it.
    Log::Sink sink();
    // Writes one line to the file, and to standard error when its level is echoed.
    void write(Log::Level level, const std::string& text);
    // Whether standard error gets any line (on by default).
    void setEchoToStandardError(bool on) { echo_ = on; }
    // The least level standard error gets: Warning by default, so that the routine lines
    // of every start are in the file only; Info for every line.
    void setStandardErrorLevel(Log::Level least) { echoLeast_ = least; }
    const std::string& path() const { return path_; }

private:
    DesktopLogFile(int fd, std::string path, std::int64_t size)
        : fd_(fd), path_(std::move(path)), size_(size) {}

    // Writes `line` (with its time of day) to the file.
    void append(const std::string& line);
    // Sets the full file aside and starts a new one.
    void rotate();

    int fd_;
    std::string path_;
    // The file's size, to know when it is full.
    std::int64_t size_;
    // Starting a new file failed once; the log goes on in the old one.
    bool rotationFailed_ = false;
    bool echo_ = true;
    Log::Level echoLeast_ = Log::Level::Warning;
};

}  // namespace platform
