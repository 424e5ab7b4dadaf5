#include "platform/services/DesktopWebPageOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/Log.h"

extern char** environ;

namespace platform {

DesktopWebPageOpener::DesktopWebPageOpener(Log& log, std::string program,
                                           std::vector<std::string> leadingArgs)
    : log_(&log), program_(std::move(program)), leadingArgs_(std::move(leadingArgs)) {}

// Launchers still running are left to finish on their own; once the game exits the
// system reaps them.
DesktopWebPageOpener::~DesktopWebPageOpener() {
    reap(false);
}

bool DesktopWebPageOpener::open(const std::string& address, WhenFailed whenFailed) {
    if (!isWebAddress(address)) {
        log_->error("not a web address, not opened: " + address);
        if (whenFailed) whenFailed();
        return false;
    }
    std::vector<std::string> words{program_};
    words.insert(words.end(), leadingArgs_.begin(), leadingArgs_.end());
    words.push_back(address);
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    // The launcher gets no standard input: nothing it does may wait on the game's terminal.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int failed =
        posix_spawnp(&pid, program_.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        log_->error("could not open " + address + ": " + program_ + ": " + std::strerror(failed));
        if (whenFailed) whenFailed();
        return false;
    }
    log_->info("opening " + address);
    children_.push_back(Child{pid, address, std::move(whenFailed)});
    return true;
}

void DesktopWebPageOpener::tick() {
    reap(false);
}

void DesktopWebPageOpener::waitForLaunchers() {
    reap(true);
}

void DesktopWebPageOpener::reap(bool wait) {
    for (std::size_t i = 0; i < children_.size();) {
        int status = 0;
        pid_t done = 0;
        do {
            done = waitpid(children_[i].pid, &status, wait ? 0 : WNOHANG);
        } while (done < 0 && errno == EINTR);
        if (done == 0) {
            ++i;
            continue;
        }
        // Taken out first: the caller told of a failure may open another page.
        Child child = std::move(children_[i]);
        children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
        // Also when waitpid failed: the child is not ours to wait for any more.
        if (done == child.pid) reaped(child, status);
    }
}

void DesktopWebPageOpener::reaped(const Child& child, int status) {
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
    std::string how =
        WIFEXITED(status)     ? "exited with status " + std::to_string(WEXITSTATUS(status))
        : WIFSIGNALED(status) ? "was killed by signal " + std::to_string(WTERMSIG(status))
                              : "failed";
    log_->error("could not open " + child.address + ": " + program_ + " " + how);
    if (child.whenFailed) child.whenFailed();
}

}  // namespace platform
