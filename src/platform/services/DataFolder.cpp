/*
 * Finds the one folder the game keeps its data in, then makes it and guards its permissions.
 * locate() tries the sources in order and gives a DataFolder without touching the disk's contents;
 * create() must succeed before files can be put there, and makeFilesPrivate() narrows access to
 * files already in it. The origin recorded by locate() decides whether create() may change the
 * permissions of a folder that exists.
 */
#include "platform/services/DataFolder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace platform {

namespace {

// A lone "/" is kept, since stripping it would leave an empty path, which elsewhere means that no
// folder was chosen.
std::string withoutTrailingSeparators(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// `path` taken from the folder `from`, with the "." steps and doubled separators gone.
// A ".." stays: it means what the file system makes of it, which a link on the way can
// change.
std::string absoluteFrom(const std::string& from, const std::string& path) {
    // From "/srv/games", the path "./data//x/" gives "/srv/games/data/x", and "../d" gives
    // "/srv/games/../d".
    std::string out = withoutTrailingSeparators(from);
    std::size_t at = 0;
    while (at <= path.size()) {
        std::size_t end = path.find('/', at);
        if (end == std::string::npos) end = path.size();
        const std::string step = path.substr(at, end - at);
        // The root already ends in a separator, so "data" taken from "/" becomes "/data" and not
        // "//data".
        if (!step.empty() && step != ".") out += (out == "/" ? "" : "/") + step;
        at = end + 1;
    }
    return out;
}

// Takes the code as an argument because errno may change before the message is built.
std::string errorText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

}  // namespace

DataFolder::DataFolder(std::string path, Origin origin)
    : path_(withoutTrailingSeparators(std::move(path))), origin_(origin) {}

// A variable set to nothing counts as unset. locate() reads the first character of some values, so
// an Environment passed to it must not return an empty string for them either.
std::optional<std::string> DataFolder::processEnvironment(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

std::optional<std::string> DataFolder::userDatabaseHome() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // The system may give no size hint, in which case the buffer starts at 16384 bytes and can
    // double six times before reaching the limit.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // The buffer grows while the entry does not fit, up to a size no real entry needs.
    while (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE &&
           buffer.size() < (std::size_t{1} << 20))
        buffer.resize(buffer.size() * 2);
    // A missing user and a failed lookup both leave found null. A home that is not absolute is
    // refused as well.
    if (found == nullptr || found->pw_dir == nullptr || found->pw_dir[0] != '/')
        return std::nullopt;
    // pw_dir points into the local buffer, so the text is copied out before returning.
    return std::string(found->pw_dir);
}

std::optional<std::string> DataFolder::processWorkingFolder() {
    // With an error code the call does not throw when the current folder cannot be told, for
    // instance because it was deleted.
    std::error_code ec;
    const std::filesystem::path here = std::filesystem::current_path(ec);
    if (ec || !here.is_absolute()) return std::nullopt;
    return here.string();
}

checkers::Result<DataFolder> DataFolder::locate(const std::string& commandLine) {
    return locate(commandLine, &DataFolder::processEnvironment, &DataFolder::userDatabaseHome,
                  &DataFolder::processWorkingFolder);
}

// The first source that gives a value wins: command line, CHECKERS_DATA_DIR, XDG_DATA_HOME, then
// the home folder. The sources are passed in, so the order can be exercised without changing the
// process's environment.
checkers::Result<DataFolder> DataFolder::locate(const std::string& commandLine,
                                                const Environment& environment,
                                                const UserHome& userHome,
                                                const WorkingFolder& workingFolder) {
    // A folder the player names may be relative: it is taken from where the game started,
    // once, so that it stays the same folder whatever happens later.
    const auto named = [&workingFolder](const std::string& path,
                                        const char* source) -> checkers::Result<DataFolder> {
        if (path.front() == '/') return DataFolder(path);
        const std::optional<std::string> here = workingFolder();
        if (!here)
            return checkers::fail(std::string(source) + ": the folder \"" + path +
                                  "\" is relative, and the folder the game was started in "
                                  "cannot be told; give the data folder as an absolute path");
        return DataFolder(absoluteFrom(*here, path));
    };
    // A named folder that cannot be resolved is returned as an error; the search does not go on to
    // a place the player did not ask for.
    if (!commandLine.empty()) return named(commandLine, "--data-dir");
    if (auto own = environment("CHECKERS_DATA_DIR")) return named(*own, "CHECKERS_DATA_DIR");
    // A relative XDG_DATA_HOME is passed over without an error, and the search moves on to the
    // home folder.
    if (auto xdg = environment("XDG_DATA_HOME"); xdg && xdg->front() == '/')
        return DataFolder(withoutTrailingSeparators(*xdg) + "/checkers/data", Origin::UsualPlace);
    auto home = environment("HOME");
    // The user database is asked only when HOME gives nothing.
    if (!home) home = userHome();
    if (home)
        return DataFolder(withoutTrailingSeparators(*home) + "/.local/share/checkers/data",
                          Origin::UsualPlace);
    // The Absent kind lets a caller tell "no place found" from a named folder that could not be
    // resolved.
    return checkers::fail(checkers::Error::Kind::Absent, whereNeeded());
}

std::string DataFolder::whereNeeded() {
    return "the game needs a data folder for its settings, saved games and log, and finds no "
           "place for one: neither XDG_DATA_HOME nor HOME is set and the user database has no "
           "home folder for this user; give one with --data-dir DIR or CHECKERS_DATA_DIR";
}

std::string DataFolder::file(const std::string& name) const {
    // With no folder chosen the bare name comes back, which the system takes from the working
    // folder.
    if (path_.empty()) return name;
    return path_ == "/" ? path_ + name : path_ + "/" + name;
}

// Both outputs may be null and are written only on failure. A system error of 0 means that no
// system call failed.
bool DataFolder::create(std::string* why, int* systemError) const {
    auto fail = [why, systemError](std::string text, int error) {
        if (why != nullptr) *why = std::move(text);
        if (systemError != nullptr) *systemError = error;
        return false;
    };
    if (path_.empty()) return fail("no data folder was chosen", 0);
    // Each folder on the way that is missing is made for this user alone. A step that
    // exists already is left as it is.
    for (std::size_t end = path_.find('/', 1);; end = path_.find('/', end + 1)) {
        // For "/a/b" the steps are "/a" and then "/a/b". The search starts at index 1 to skip the
        // root, and the last round finds no separator, so substr takes the whole path.
        const std::string step = path_.substr(0, end);
        // Creating first and accepting EEXIST leaves no gap between a check and the creation.
        // EEXIST is also reported for a plain file, which is why the type is checked after the
        // loop.
        if (::mkdir(step.c_str(), 0700) != 0 && errno != EEXIST) {
            // Saved at once, since building the message may overwrite errno.
            const int error = errno;
            return fail("cannot create the data folder " + path_ + ": " + errorText(error), error);
        }
        if (end == std::string::npos) break;
    }
    struct stat info {};
    if (::stat(path_.c_str(), &info) != 0) {
        const int error = errno;
        return fail("cannot reach the data folder " + path_ + ": " + errorText(error), error);
    }
    if (!S_ISDIR(info.st_mode))
        return fail("the data folder " + path_ + " is not a folder", ENOTDIR);
    // Earlier versions made the usual place readable by every user of the machine.
    if (origin_ == Origin::UsualPlace && info.st_uid == ::geteuid() && (info.st_mode & 077) != 0)
        ::chmod(path_.c_str(), info.st_mode & 07700);
    return true;
}

// Only the first star is a wildcard; a later one must appear literally in the name.
bool DataFolder::matches(const std::string& pattern, const std::string& name) {
    const std::size_t star = pattern.find('*');
    if (star == std::string::npos) return name == pattern;
    const std::string_view before(pattern.data(), star);
    const std::string_view after(pattern.data() + star + 1, pattern.size() - star - 1);
    // The length test stops the two parts from overlapping: "ab*ba" must not match "aba", although
    // that name starts with "ab" and ends with "ba".
    return name.size() >= before.size() + after.size() && name.starts_with(before) &&
           name.ends_with(after);
}

// Looks only at the folder's own entries, not at subfolders, and returns how many files were
// changed. A file that cannot be handled is skipped, and an error while listing ends the walk with
// the count so far.
int DataFolder::makeFilesPrivate(const std::vector<std::string>& patterns) const {
    if (path_.empty()) return 0;
    namespace fs = std::filesystem;
    std::error_code ec;
    int changed = 0;
    for (fs::directory_iterator it(path_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        bool ours = false;
        for (const std::string& pattern : patterns) ours = ours || matches(pattern, name);
        if (!ours) continue;
        const std::string path = file(name);
        struct stat seen {};
        // lstat describes a link itself, so links fail the regular-file test. Files of other users
        // and files already private are left alone.
        if (::lstat(path.c_str(), &seen) != 0 || !S_ISREG(seen.st_mode) ||
            seen.st_uid != ::geteuid() || (seen.st_mode & 077) == 0)
            continue;
        // Changed through the file itself, so that a link put in its place meanwhile is
        // never followed.
        const int fd =
            ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        // The file may have gone since it was listed, become a link, or be unreadable to its
        // owner.
        if (fd < 0) continue;
        struct stat opened {};
        // The inode and device must match what lstat saw, so the mode is changed only on the file
        // that was examined. The mask drops group and other access: 0644 becomes 0600.
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_ino == seen.st_ino &&
            opened.st_dev == seen.st_dev && ::fchmod(fd, opened.st_mode & 07700) == 0)
            ++changed;
        ::close(fd);
    }
    return changed;
}

}  // namespace platform
