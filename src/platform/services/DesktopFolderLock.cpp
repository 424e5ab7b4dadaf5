#include "platform/services/DesktopFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace platform {

namespace {

// The process id written in the lock file, 0 when there is none.
long holderIn(int fd) {
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return 0;
    char* end = nullptr;
    const long pid = std::strtol(text, &end, 10);
    return pid > 0 && end != text && (*end == '\n' || *end == '\0') ? pid : 0;
}

}  // namespace

DesktopFolderLock DesktopFolderLock::take(const std::string& folder) {
    DesktopFolderLock lock;
    const std::string path =
        folder == "/" ? "/" + std::string(kFileName) : folder + "/" + std::string(kFileName);
    // Only a regular file is a lock file: a named pipe there would block the opening and a
    // device is not ours to open; either is left alone, and the folder goes unlocked.
    const std::string notAFile = "the lock file " + path +
                                 " is not a regular file; the data folder is not locked "
                                 "against a second copy of the game";
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        lock.message_ = notAFile;
        return lock;
    }
    // A folder that cannot be written can still hold a lock file of an earlier run: a lock
    // on a file opened for reading excludes just the same.
    bool writable = true;
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    // Readable by its owner only, like everything the game keeps in the folder.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | kFlags, 0600);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        writable = false;
        fd = ::open(path.c_str(), O_RDONLY | kFlags);
    }
    if (fd < 0) {
        lock.message_ = "cannot make the lock file " + path + ": " + std::strerror(errno);
        return lock;
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        lock.message_ = notAFile;
        return lock;
    }
    int rc = 0;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            lock.state_ = State::HeldElsewhere;
            lock.holder_ = holderIn(fd);
            lock.message_ = "the data folder " + folder + " is in use by another copy of the game" +
                            (lock.holder_ > 0 ? " (process " + std::to_string(lock.holder_) + ")"
                                              : std::string()) +
                            "; close it first, or give this one another folder with --data-dir";
        } else {
            lock.message_ = "cannot lock " + path + ": " + std::strerror(error);
        }
        ::close(fd);
        return lock;
    }
    // Whose the folder is, for the message of the copy that finds it taken.
    if (writable) {
        const std::string pid = std::to_string(::getpid()) + "\n";
        if (::ftruncate(fd, 0) == 0) {
            [[maybe_unused]] const ssize_t n = ::pwrite(fd, pid.data(), pid.size(), 0);
        }
    }
    lock.fd_ = fd;
    lock.state_ = State::Held;
    return lock;
}

DesktopFolderLock::DesktopFolderLock(DesktopFolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      state_(other.state_),
      holder_(other.holder_),
      message_(std::move(other.message_)) {}

DesktopFolderLock& DesktopFolderLock::operator=(DesktopFolderLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        state_ = other.state_;
        holder_ = other.holder_;
        message_ = std::move(other.message_);
    }
    return *this;
}

DesktopFolderLock::~DesktopFolderLock() {
    // Closing the only descriptor of the lock file releases the lock.
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace platform
