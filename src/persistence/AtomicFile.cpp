#include "persistence/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#include "base/OutsideFile.h"

namespace persistence {

namespace {

// No save file comes near this; a bigger file is not one of ours and is not loaded into
// memory whole.
constexpr std::size_t kMaxReadBytes = std::size_t{64} << 20;

std::string reason(const std::string& what, const std::string& path, int error) {
    return what + " " + path + ": " + std::error_code(error, std::generic_category()).message();
}

// The folder holding `path`, for flushing the rename.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// A suffix no other writer (another thread, another process) picks at the same moment.
std::string uniqueSuffix() {
    static std::atomic<unsigned> counter{0};
    static const unsigned salt = std::random_device{}();
    return std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1)) + "-" +
           std::to_string(salt);
}

// Reads the decimal number at `at` in `text`, moving `at` past it; false when there is
// none or it does not fit in a long.
bool readNumber(const std::string& text, std::size_t& at, long& value) {
    const std::size_t start = at;
    value = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        if (value > (LONG_MAX - 9) / 10) return false;
        value = value * 10 + (text[at] - '0');
        ++at;
    }
    return at > start;
}

// Whether the process `pid` still runs. A process we may not signal runs all the same
// (EPERM); only "no such process" means it has ended.
bool processRuns(long pid) {
    if (pid == static_cast<long>(::getpid())) return true;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

bool writeAll(int fd, std::span<const std::uint8_t> bytes, int& error) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Makes the rename itself durable. Some file systems cannot flush a folder; the new file
// is in place all the same, so this is best effort.
void flushFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

long AtomicFile::writerOf(const std::string& name) {
    const std::size_t infix = name.rfind(kTemporaryInfix);
    if (infix == std::string::npos || infix == 0 || name.find('/') != std::string::npos) return 0;
    std::size_t at = infix + std::strlen(kTemporaryInfix);
    long pid = 0;
    long ignored = 0;
    if (!readNumber(name, at, pid) || pid <= 0 || pid > INT_MAX) return 0;
    for (int part = 0; part < 2; ++part) {
        if (at >= name.size() || name[at] != '-') return 0;
        ++at;
        if (!readNumber(name, at, ignored)) return 0;
    }
    return at == name.size() ? pid : 0;
}

int AtomicFile::removeLeftovers(const std::string& folder, const std::string& namePrefix) {
    namespace fs = std::filesystem;
    std::error_code ec;
    int removed = 0;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(namePrefix)) continue;
        const long pid = writerOf(name);
        if (pid == 0 || processRuns(pid)) continue;
        // Only plain files of ours: a folder or a link with such a name is someone else's.
        std::error_code statusError;
        if (!fs::is_regular_file(it->symlink_status(statusError)) || statusError) continue;
        std::error_code removeError;
        if (fs::remove(it->path(), removeError)) ++removed;
    }
    return removed;
}

checkers::Result<void> AtomicFile::write(const std::string& path,
                                         std::span<const std::uint8_t> bytes) {
    using checkers::Error;
    using checkers::fail;
    if (path.empty()) return fail(Error::Kind::Unreadable, "no file name to write to");
    // What writers killed part way left in this folder goes first.
    removeLeftovers(folderOf(path));
    // The rename would put the new file in the place of whatever is there: a link (never
    // followed, nor replaced), a folder, a pipe or a device is someone else's and stays.
    if (auto replaceable = checkers::checkReplaceable(path); !replaceable)
        return checkers::pass(replaceable);

    // The new content goes into a temporary file of our own in the same folder (a rename
    // across folders could cross file systems and would not be atomic), readable by its
    // owner only: what the player saves is nobody else's to read.
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temporary = path + kTemporaryInfix + uniqueSuffix();
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        const int error = errno;
        return checkers::failSystem(error,
                                    reason("cannot create a temporary file for", path, error));
    }

    // The content is on the disk before the name points at it.
    int error = 0;
    bool ok = writeAll(fd, bytes, error);
    if (ok && ::fsync(fd) != 0) {
        error = errno;
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        error = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return checkers::failSystem(error, reason("cannot write", path, error));
    }

    // Then the name switches from the old content to the new at once.
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        error = errno;
        ::unlink(temporary.c_str());
        return checkers::failSystem(error, reason("cannot replace", path, error));
    }
    flushFolder(folderOf(path));
    return {};
}

checkers::Result<std::vector<std::uint8_t>> AtomicFile::read(const std::string& path) {
    // Opened without blocking and only when it is a regular file: a named pipe in the place
    // of a save would otherwise hang whoever reads it.
    auto file = checkers::openForReading(path);
    if (!file) return checkers::pass(file);
    const auto tooLarge = [&path] {
        return checkers::fail(checkers::Error::Kind::Unreadable,
                              path + " is too large to be a save file");
    };
    if (file->size > kMaxReadBytes) return tooLarge();
    // One byte more than the limit, so that a file growing past it meanwhile is caught.
    auto bytes = checkers::readToEnd<std::vector<std::uint8_t>>(*file, path, kMaxReadBytes + 1);
    if (bytes && bytes->size() > kMaxReadBytes) return tooLarge();
    return bytes;
}

}  // namespace persistence
