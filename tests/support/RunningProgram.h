#pragma once

// A built program running beside a test that talks to it: the test writes its standard
// input and reads its standard output line by line, while it runs.

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/Subprocess.h"

namespace TestSupport {

class RunningProgram {
public:
    // Starts `program` with `args`: its standard input and output are pipes to the test,
    // its standard error a file read by `errText`.
    RunningProgram(const std::string& program, const std::vector<std::string>& args) {
        const ExecLine line(program, args);
        int input[2] = {-1, -1};
        int output[2] = {-1, -1};
        if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0) return;
        errPath_ = "/tmp/checkers-test-running-err-XXXXXX";
        const int errFd = ::mkstemp(errPath_.data());
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        if (errFd >= 0) posix_spawn_file_actions_adddup2(&actions, errFd, STDERR_FILENO);
        if (posix_spawn(&pid_, line.path(), &actions, nullptr, line.argv(), line.envp()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(input[0]);
        ::close(output[1]);
        if (errFd >= 0) ::close(errFd);
        in_ = input[1];
        out_ = output[0];
        // A program that has gone away must fail the test's write, not end the test.
        std::signal(SIGPIPE, SIG_IGN);
    }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;
    ~RunningProgram() {
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        closeInput();
        if (out_ >= 0) ::close(out_);
        if (!errPath_.empty()) std::remove(errPath_.c_str());
    }

    bool started() const { return pid_ > 0; }

    // Writes all of `text` to the program's standard input.
    bool write(std::string_view text) {
        while (!text.empty()) {
            const ssize_t count = ::write(in_, text.data(), text.size());
            if (count <= 0) return false;
            text.remove_prefix(static_cast<std::size_t>(count));
        }
        return true;
    }

    void closeInput() {
        if (in_ >= 0) ::close(in_);
        in_ = -1;
    }

    // The next line of standard output, without its '\n'; nothing when none came within
    // `wait` or the output has ended.
    std::optional<std::string> readLine(std::chrono::milliseconds wait) {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        while (true) {
            const std::size_t end = buffer_.find('\n');
            if (end != std::string::npos) {
                std::string line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return line;
            }
            if (ended_) return std::nullopt;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return std::nullopt;
            pollfd p{out_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
            char chunk[4096];
            const ssize_t count = ::read(out_, chunk, sizeof chunk);
            if (count <= 0) {
                ended_ = true;
                continue;
            }
            buffer_.append(chunk, static_cast<std::size_t>(count));
        }
    }

    // Waits for the program to exit: its exit status, or -1 when it did not exit normally
    // (killed by a signal, or still running after `limit`, when it is killed).
    int wait(std::chrono::seconds limit) {
        if (pid_ <= 0) return -1;
        if (exited_) return status_;
        const auto deadline = std::chrono::steady_clock::now() + limit;
        int wstatus = 0;
        pid_t ended = 0;
        while ((ended = ::waitpid(pid_, &wstatus, WNOHANG)) == 0 &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (ended == 0) {
            ::kill(pid_, SIGKILL);
            ended = ::waitpid(pid_, &wstatus, 0);
            wstatus = -1;
        }
        exited_ = true;
        status_ = ended == pid_ && wstatus != -1 && WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
        return status_;
    }

    // What the program wrote to standard error so far.
    std::string errText() const {
        std::ifstream in(errPath_, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    std::string errPath_;
    std::string buffer_;
    bool ended_ = false;
    bool exited_ = false;
    int status_ = -1;
};

}  // namespace TestSupport
