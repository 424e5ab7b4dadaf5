/*
 * Turns failed saves into translated lines that wait for the screen. A failure's error number
 * becomes a cause, which is compared with the one last told for that kind of save; only a
 * difference queues a line. Taking the lines empties the queue but not the remembered causes, so a
 * line already shown is not queued again at the next identical failure.
 */
#include "platform/services/SaveProblems.h"

#include <cerrno>

#include "base/Translation.h"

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
    // The line in the player's language: what failed, with why in place of its %s.
    // TRANSLATORS: %s is why the save failed ("the disk is full").
    const char* line = checkers::trMark("Could not save the game: %s");
    switch (what) {
        case What::Game:
            break;
        case What::GameRecord:
            line = checkers::trMark("Could not add the game to games.pdn: %s");
            break;
        case What::Settings:
            line = checkers::trMark("Could not save the settings: %s");
            break;
        case What::Stages:
            line = checkers::trMark("Could not save the stage progress: %s");
            break;
    }
    const char* why = checkers::trMark("writing the file failed");
    switch (cause) {
        case Cause::DiskFull:
            why = checkers::trMark("the disk is full");
            break;
        case Cause::CannotWrite:
            why = checkers::trMark("the folder cannot be written");
            break;
        case Cause::Other:
            break;
    }
    // The sentence and the reason are looked up separately, then joined.
    return checkers::filled(checkers::tr(line), checkers::tr(why));
}

bool SaveProblems::failed(What what, int systemError) {
    const Cause cause = causeOf(systemError);
    // The enumerator's value is the index, so a new What needs a larger kKinds.
    std::optional<Cause>& told = told_[static_cast<std::size_t>(what)];
    // ENOSPC followed by EDQUOT is DiskFull twice, so the second returns false; EACCES after that
    // is news.
    if (told == cause) return false;
    told = cause;
    // A line of the same kind still waiting is out of date.
    std::erase_if(waiting_, [what](const auto& line) { return line.first == what; });
    waiting_.emplace_back(what, lineFor(what, cause));
    return true;
}

void SaveProblems::succeeded(What what) {
    // Only the remembered cause goes; a line already waiting stays queued.
    told_[static_cast<std::size_t>(what)].reset();
}

std::vector<std::string> SaveProblems::take() {
    std::vector<std::string> lines;
    lines.reserve(waiting_.size());
    for (auto& [what, line] : waiting_) lines.push_back(std::move(line));
    // The strings were moved from, but their entries would still count as waiting.
    waiting_.clear();
    return lines;
}

}  // namespace platform
