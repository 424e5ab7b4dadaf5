#include "platform/services/DataFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform {

namespace {

std::string withoutTrailingSeparators(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

DataFolder::DataFolder(std::string path) : path_(withoutTrailingSeparators(std::move(path))) {}

std::optional<std::string> DataFolder::processEnvironment(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

DataFolder DataFolder::locate(const std::string& commandLine) {
    return locate(commandLine, &DataFolder::processEnvironment);
}

DataFolder DataFolder::locate(const std::string& commandLine, const Environment& environment) {
    if (!commandLine.empty()) return DataFolder(commandLine);
    if (auto own = environment("CHECKERS_DATA_DIR")) return DataFolder(*own);
    if (auto xdg = environment("XDG_DATA_HOME"); xdg && xdg->front() == '/')
        return DataFolder(withoutTrailingSeparators(*xdg) + "/checkers/data");
    if (auto home = environment("HOME"))
        return DataFolder(withoutTrailingSeparators(*home) + "/.local/share/checkers/data");
    // No home at all (a bare service account): beside wherever the game was started.
    return DataFolder("checkers/data");
}

std::string DataFolder::file(const std::string& name) const {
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
    std::filesystem::create_directories(path_, ec);
    if (ec) return fail("cannot create the data folder " + path_ + ": " + ec.message());
    if (!std::filesystem::is_directory(path_, ec))
        return fail("the data folder " + path_ + " is not a folder");
    return true;
}

}  // namespace platform
