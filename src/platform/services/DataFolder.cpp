/*
 * Chooses, names and creates the folder for the game's data. The short locate passes the real
 * environment and user database to the long one, which takes the first source that gives a place
 * and touches no disk. The folder comes into being only when create is called.
 */
#include "platform/services/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace platform {

namespace {

// "/data//" becomes "/data", while the root "/" keeps its only character.
std::string withoutTrailingSeparators(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

DataFolder::DataFolder(std::string path) : path_(withoutTrailingSeparators(std::move(path))) {}

std::optional<std::string> DataFolder::processEnvironment(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    // Treating an empty variable as unset lets locate move on to its next source, and lets it look
    // at the first character of a value it gets.
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

std::optional<std::string> DataFolder::userDatabaseHome() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system states no limit, hence the fallback size.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // The buffer grows while the entry does not fit, up to a size no real entry needs.
    while (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE &&
           buffer.size() < (std::size_t{1} << 20))
        buffer.resize(buffer.size() * 2);
    if (found == nullptr || found->pw_dir == nullptr || found->pw_dir[0] != '/')
        return std::nullopt;
    // The entry's strings live in the local buffer, so the path has to be copied out before
    // returning.
    return std::string(found->pw_dir);
}

std::optional<DataFolder> DataFolder::locate(const std::string& commandLine) {
    return locate(commandLine, &DataFolder::processEnvironment, &DataFolder::userDatabaseHome);
}

std::optional<DataFolder> DataFolder::locate(const std::string& commandLine,
                                             const Environment& environment,
                                             const UserHome& userHome) {
    // The order of these tests is the precedence. The user database is asked only when HOME gives
    // nothing.
    if (!commandLine.empty()) return DataFolder(commandLine);
    if (auto own = environment("CHECKERS_DATA_DIR")) return DataFolder(*own);
    if (auto xdg = environment("XDG_DATA_HOME"); xdg && xdg->front() == '/')
        return DataFolder(withoutTrailingSeparators(*xdg) + "/checkers/data");
    auto home = environment("HOME");
    if (!home) home = userHome();
    if (home) return DataFolder(withoutTrailingSeparators(*home) + "/.local/share/checkers/data");
    return std::nullopt;
}

std::string DataFolder::whereNeeded() {
    return "the game needs a data folder for its settings, saved games and log, and finds no "
           "place for one: neither XDG_DATA_HOME nor HOME is set and the user database has no "
           "home folder for this user; give one with --data-dir DIR or CHECKERS_DATA_DIR";
}

std::string DataFolder::file(const std::string& name) const {
    // With no folder set the bare name comes back, so callers that must not write then should ask
    // isSet first.
    if (path_.empty()) return name;
    return path_ == "/" ? path_ + name : path_ + "/" + name;
}

bool DataFolder::create(std::string* why) const {
    auto fail = [why](std::string text) {
        if (why != nullptr) *why = std::move(text);
        return false;
    };
    if (path_.empty()) return fail("no data folder was chosen");
    std::error_code ec;
    // A folder that already exists is no error here, so create can be called at every start. The
    // error code overload reports failure through ec instead of throwing.
    std::filesystem::create_directories(path_, ec);
    if (ec) return fail("cannot create the data folder " + path_ + ": " + ec.message());
    if (!std::filesystem::is_directory(path_, ec))
        return fail("the data folder " + path_ + " is not a folder");
    return true;
}

}  // namespace platform
