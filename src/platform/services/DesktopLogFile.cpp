#include "platform/services/DesktopLogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace platform {

namespace {

// Opens `path` for appending, never through a symbolic link and never anything but a
// plain file (a named pipe would block the game, a device is not ours to write). The file
// is the player's alone: made readable by its owner only, and an earlier version's file
// readable by all loses the access of others. The file descriptor, or -1 with the reason
// in `why`; `size` gets the file's current size.
int openForAppending(const std::string& path, std::int64_t& size, std::string& why) {
    const std::string notAFile =
        "the log file " + path + " is not a plain file; no log is written to it";
    // Looked at first, so that a pipe or a device is not even opened.
    struct stat before {};
    if (::lstat(path.c_str(), &before) == 0 && !S_ISREG(before.st_mode) &&
        !S_ISLNK(before.st_mode)) {
        why = notAFile;
        return -1;
    }
    // Not blocking while opening, in case `path` became a named pipe without a reader.
    const int fd = ::open(
        path.c_str(),
        O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == ELOOP) {
            why = "the log file " + path + " is a symbolic link; no log is written through it";
        } else {
            why = "cannot write the log file " + path + ": " + std::strerror(errno);
        }
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        why = notAFile;
        return -1;
    }
    ::fcntl(fd, F_SETFL, O_WRONLY | O_APPEND);
    size = static_cast<std::int64_t>(info.st_size);
    return fd;
}

// "HH:MM:SS.mmm " of now, in local time.
std::string timeOfDay() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%H:%M:%S", &local);
    char text[48];
    std::snprintf(text, sizeof text, "%s.%03d ", stamp, static_cast<int>(millis));
    return text;
}

// "YYYY-MM-DD HH:MM:SS +ZZZZ" of now, in local time.
std::string dateAndTime() {
    const std::time_t seconds =
        std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[48];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S %z", &local);
    return text;
}

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::unique_ptr<DesktopLogFile> DesktopLogFile::open(const std::string& path, std::string* why,
                                                     const std::string& version) {
    std::string reason;
    std::int64_t size = 0;
    int fd = openForAppending(path, size, reason);
    if (fd >= 0 && size > kRotateBytes) {
        // Full from earlier runs: it is set aside before this run writes anything.
        ::close(fd);
        if (::rename(path.c_str(), (path + ".1").c_str()) != 0) {
            reason = "cannot set the full log file " + path + " aside: " + std::strerror(errno);
            fd = -1;
        } else {
            fd = openForAppending(path, size, reason);
        }
    }
    if (fd < 0) {
        if (why != nullptr) *why = reason;
        return nullptr;
    }
    std::unique_ptr<DesktopLogFile> file(new DesktopLogFile(fd, path, size));
    file->append("checkers " + (version.empty() ? std::string("(no version)") : version) +
                 " started on " + dateAndTime());
    return file;
}

DesktopLogFile::~DesktopLogFile() {
    ::close(fd_);
}

Log::Sink DesktopLogFile::sink() {
    return [this](Log::Level level, const std::string& text) { write(level, text); };
}

void DesktopLogFile::write(Log::Level level, const std::string& text) {
    const std::string line = Log::printable(text);
    if (echo_ && static_cast<int>(level) >= static_cast<int>(echoLeast_))
        Log::toStandardError(level, line);
    append(std::string(Log::tagOf(level)) + line);
}

void DesktopLogFile::append(const std::string& line) {
    if (size_ > kRotateBytes && !rotationFailed_) rotate();
    const std::string bytes = timeOfDay() + line + "\n";
    if (writeAll(fd_, bytes)) size_ += static_cast<std::int64_t>(bytes.size());
}

void DesktopLogFile::rotate() {
    std::int64_t size = 0;
    std::string why;
    if (::rename(path_.c_str(), (path_ + ".1").c_str()) != 0) {
        rotationFailed_ = true;
        return;
    }
    const int fd = openForAppending(path_, size, why);
    if (fd < 0) {
        // The lines go on into the file set aside rather than nowhere.
        rotationFailed_ = true;
        return;
    }
    ::close(fd_);
    fd_ = fd;
    size_ = size;
    append("the log goes on here; the earlier lines of this run are in " +
           Log::printable(path_ + ".1"));
}

}  // namespace platform
