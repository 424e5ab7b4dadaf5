#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "platform/Log.h"

namespace platform {

// The desktop's log: every line goes to standard error and, with the time of day, to a
// file (normally "checkers.log" in the data folder, started afresh each run). Each line is
// flushed as it is written, so a crash keeps everything logged before it.
class DesktopLogFile {
public:
    // Opens (truncates) the file at `path`; null, with the reason in `why`, when it cannot.
    static std::unique_ptr<DesktopLogFile> open(const std::string& path,
                                                std::string* why = nullptr);
    DesktopLogFile(const DesktopLogFile&) = delete;
    DesktopLogFile& operator=(const DesktopLogFile&) = delete;
    ~DesktopLogFile();

    // A sink for Log::setSink that writes to both; it refers to this object, which must
    // outlive the log using it.
    Log::Sink sink();
    // Writes one line to both places.
    void write(Log::Level level, const std::string& text);
    // Whether standard error gets the lines too (on by default).
    void setEchoToStandardError(bool on) { echo_ = on; }
    const std::string& path() const { return path_; }

private:
    DesktopLogFile(std::FILE* file, std::string path) : file_(file), path_(std::move(path)) {}

    std::FILE* file_;
    std::string path_;
    bool echo_ = true;
};

}  // namespace platform
