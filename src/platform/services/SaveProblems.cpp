#include "platform/services/SaveProblems.h"

#include <cerrno>

namespace platform {

SaveProblems::Cause SaveProblems::causeOf(int systemError) {
    switch (systemError) {
        case ENOSPC:
        case EDQUOT:
            return Cause::DiskFull;
        case EACCES:
        case EPERM:
        case EROFS:
            return Cause::CannotWrite;
        default:
            return Cause::Other;
    }
}

std::string SaveProblems::lineFor(What what, Cause cause) {
    std::string line;
    switch (what) {
        case What::Game:
            line = "Could not save the game: ";
            break;
        case What::GameRecord:
            line = "Could not add the game to games.pdn: ";
            break;
        case What::Settings:
            line = "Could not save the settings: ";
            break;
        case What::Stages:
            line = "Could not save the stage progress: ";
            break;
    }
    switch (cause) {
        case Cause::DiskFull:
            return line + "the disk is full";
        case Cause::CannotWrite:
            return line + "the folder cannot be written";
        case Cause::Other:
            break;
    }
    return line + "writing the file failed";
}

bool SaveProblems::failed(What what, int systemError) {
    const Cause cause = causeOf(systemError);
    std::optional<Cause>& told = told_[static_cast<std::size_t>(what)];
    if (told == cause) return false;
    told = cause;
    // A line of the same kind still waiting is out of date.
    std::erase_if(waiting_, [what](const auto& line) { return line.first == what; });
    waiting_.emplace_back(what, lineFor(what, cause));
    return true;
}

void SaveProblems::succeeded(What what) {
    told_[static_cast<std::size_t>(what)].reset();
}

std::vector<std::string> SaveProblems::take() {
    std::vector<std::string> lines;
    lines.reserve(waiting_.size());
    for (auto& [what, line] : waiting_) lines.push_back(std::move(line));
    waiting_.clear();
    return lines;
}

}  // namespace platform
