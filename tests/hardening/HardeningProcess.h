#pragma once

// Starting a built program without waiting for it, and killing it at a chosen moment.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "support/Subprocess.h"

namespace hardening {

// A started program; its standard output goes to `outPath` and its standard error to
// `errPath` (or nowhere).
class Started {
public:
    Started(const std::string& program, const std::vector<std::string>& args,
            const std::string& outPath = "/dev/null",
            const std::map<std::string, std::string>& env = {},
            const std::string& errPath = "/dev/null") {
        const TestSupport::ExecLine line(program, args, env);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawn(&pid_, line.path(), &actions, nullptr, line.argv(), line.envp()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    Started(const Started&) = delete;
    Started& operator=(const Started&) = delete;
    ~Started() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            wait();
        }
    }

    bool running() const { return pid_ > 0; }
    // Whether it has ended (and been waited for), without waiting.
    bool ended() {
        if (pid_ > 0 && !reaped_ && waitpid(pid_, &status_, WNOHANG) == pid_) reaped_ = true;
        return pid_ <= 0 || reaped_;
    }
    // Sends SIGKILL (to a process that may have ended already) and waits for it.
    void killNow() {
        if (pid_ > 0 && !reaped_) kill(pid_, SIGKILL);
        wait();
    }
    // Waits for the end; the raw wait status.
    int wait() {
        if (pid_ > 0 && !reaped_) {
            while (waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
            }
            reaped_ = true;
        }
        return status_;
    }
    bool killed() const { return reaped_ && WIFSIGNALED(status_) && WTERMSIG(status_) == SIGKILL; }
    // The exit status, -1 when it did not exit normally.
    int exitStatus() const { return reaped_ && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1; }

private:
    pid_t pid_ = -1;
    int status_ = 0;
    bool reaped_ = false;
};

}  // namespace hardening
