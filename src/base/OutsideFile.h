#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>
#include <system_error>
#include <utility>

#include "base/Result.h"

namespace checkers {

// Opening files that come from outside the program (saved games, game files, scripts,
// pictures, fonts, screenshots) so that what is at the path cannot hang or fool the game.
//
// Reading: whatever is at the path is looked at before it is opened, and again once it is
// open (it may have changed in between); anything but a regular file is refused, and the
// open itself never blocks. A named pipe would otherwise block the opening thread until
// some other program wrote to it, and a device could feed it bytes for ever. A symbolic
// link is followed: reading cannot change what it leads to, a player may keep a file
// elsewhere by a link, and the checks are made on the file it leads to.
//
// Writing: only a regular file or nothing at all may be replaced. A symbolic link is never
// followed, whatever it leads to (a link in a shared folder could otherwise point a write
// at any file of the player's), and a folder, a named pipe, a device or a socket is left as
// it is, without being opened.

// A file descriptor of its own, closed when it goes.
class FileHandle {
public:
    FileHandle() = default;
    explicit FileHandle(int fd) : fd_(fd) {}
    FileHandle(FileHandle&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileHandle& operator=(FileHandle&& other) noexcept {
        if (this != &other) {
            close();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() { close(); }

    int get() const { return fd_; }
    // Hands the descriptor over (to a stream that closes it); the handle is then empty.
    int release() { return std::exchange(fd_, -1); }

private:
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

    int fd_ = -1;
};

// A regular file opened for reading, and its size when it was opened.
struct OpenedFile {
    FileHandle handle;
    std::uint64_t size = 0;
};

// What the file of mode `mode` is when it is not a regular file, in words for a message:
// "a named pipe", "a folder", "a symbolic link", ...
inline std::string fileKindName(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// The system's words for the error number `error` ("Permission denied").
inline std::string systemReason(int error) {
    return std::error_code(error, std::generic_category()).message();
}

// Opens the regular file at `path` for reading (see above). An Absent error when nothing
// is there ("<path>: no such file"); otherwise an Unreadable one naming the path: "<path> is
// not a regular file: it is a named pipe", "cannot open <path>: Permission denied".
inline Result<OpenedFile> openForReading(const std::string& path) {
    if (path.empty()) return fail(Error::Kind::Absent, "no file name to read from");
    const auto notRegular = [&path](mode_t mode) {
        return fail(Error::Kind::Unreadable,
                    path + " is not a regular file: it is " + fileKindName(mode));
    };
    const auto openFailed = [&path](int error) {
        if (error == ENOENT || error == ENOTDIR)
            return fail(Error::Kind::Absent, path + ": no such file");
        return fail(Error::Kind::Unreadable, "cannot open " + path + ": " + systemReason(error));
    };
    // Looked at first, so that a pipe or a device is not even opened.
    struct stat before {};
    if (::stat(path.c_str(), &before) != 0) return openFailed(errno);
    if (!S_ISREG(before.st_mode)) return notRegular(before.st_mode);

    int fd = -1;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return openFailed(errno);
    OpenedFile file{FileHandle(fd), 0};
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return fail(Error::Kind::Unreadable, "cannot read " + path + ": " + systemReason(errno));
    if (!S_ISREG(info.st_mode)) return notRegular(info.st_mode);
    // Reads of a regular file never wait anyway; the flag goes so that nothing reading the
    // descriptor later sees it.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    file.size = info.st_size > 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
    return file;
}

// Reads what is left of `file` (opened from `path`) into a `Bytes` (std::string or a vector
// of bytes), stopping after `most` bytes: a caller that wants to know whether a file holds
// more than N bytes asks for N + 1. An Unreadable error naming the path when a read fails.
template <typename Bytes>
Result<Bytes> readToEnd(const OpenedFile& file, const std::string& path, std::size_t most) {
    Bytes bytes;
    // The size from the opening, then more as the file turns out longer (it may grow).
    constexpr std::size_t kStep = 4096;
    bytes.resize(
        static_cast<std::size_t>(file.size < most ? file.size : static_cast<std::uint64_t>(most)));
    std::size_t done = 0;
    while (done < most) {
        if (done == bytes.size()) bytes.resize(done + (most - done < kStep ? most - done : kStep));
        const ssize_t n = ::read(file.handle.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(Error::Kind::Unreadable,
                        "cannot read " + path + ": " + systemReason(errno));
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    return bytes;
}

// The whole regular file at `path`, opened as openForReading does, or why not; a file of
// more than `limit` bytes (when opened, or grown past it while read) is refused: "<path>
// holds more than <limit> bytes".
template <typename Bytes = std::string>
Result<Bytes> readRegularFile(const std::string& path, std::size_t limit) {
    auto file = openForReading(path);
    if (!file) return pass(file);
    const auto tooLarge = [&] {
        return fail(Error::Kind::Unreadable,
                    path + " holds more than " + std::to_string(limit) + " bytes");
    };
    if (file->size > limit) return tooLarge();
    auto bytes = readToEnd<Bytes>(*file, path, limit == SIZE_MAX ? limit : limit + 1);
    if (bytes && bytes->size() > limit) return tooLarge();
    return bytes;
}

// Whether a writer may put a new regular file at `path`: yes when nothing is there or a
// regular file is. Anything else is refused without being opened or followed (an
// Unreadable error: "will not replace <path>: it is a named pipe, not a regular file").
// When the path cannot be looked at (a folder on the way is missing or closed), the write
// itself is left to fail and say why.
inline Result<void> checkReplaceable(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return {};
    // The number the system would give for the same refusal, for callers that word it.
    const int number = S_ISDIR(info.st_mode) ? EISDIR : S_ISLNK(info.st_mode) ? ELOOP : EEXIST;
    return failSystem(number, "will not replace " + path + ": it is " + fileKindName(info.st_mode) +
                                  ", not a regular file");
}

// Opens the regular file at `path` for writing over it in place, creating it (mode 0666
// less the umask) when nothing is there, and empties it. Refused as checkReplaceable
// refuses; the open never follows a link and never blocks, and what it opened is checked
// again before anything is emptied (it may have changed since it was looked at).
inline Result<FileHandle> openForWriting(const std::string& path) {
    if (path.empty()) return fail(Error::Kind::Unreadable, "no file name to write to");
    if (auto replaceable = checkReplaceable(path); !replaceable) return pass(replaceable);
    int fd = -1;
    do {
        fd = ::open(path.c_str(),
                    O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (errno == ELOOP)
            return fail(Error::Kind::Unreadable,
                        "will not replace " + path + ": it is a symbolic link, not a regular file");
        return fail(Error::Kind::Unreadable, "cannot write " + path + ": " + systemReason(errno));
    }
    FileHandle handle(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return fail(Error::Kind::Unreadable, "cannot write " + path + ": " + systemReason(errno));
    if (!S_ISREG(info.st_mode))
        return fail(Error::Kind::Unreadable, "will not replace " + path + ": it is " +
                                                 fileKindName(info.st_mode) +
                                                 ", not a regular file");
    if (::ftruncate(fd, 0) != 0)
        return fail(Error::Kind::Unreadable, "cannot write " + path + ": " + systemReason(errno));
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return handle;
}

}  // namespace checkers
