#pragma once

// Runs a built program as a separate process for the tests that treat it as a black box.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace TestSupport {

// What one run of a program left behind.
struct ProgramRun {
    int status = -1;  // exit status, or -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// A program's command line and environment as exec and spawn take them: `env` laid over
// this process's own environment. The pointers point into the object: keep it while they
// are used.
class ExecLine {
public:
    ExecLine(const std::string& program, const std::vector<std::string>& args,
             const std::map<std::string, std::string>& env = {}) {
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry = *e;
            if (env.count(entry.substr(0, entry.find('='))) == 0) environment_.push_back(entry);
        }
        for (const auto& [name, value] : env) environment_.push_back(name + "=" + value);
        for (std::string& e : environment_) envp_.push_back(e.data());
        envp_.push_back(nullptr);
        words_.push_back(program);
        words_.insert(words_.end(), args.begin(), args.end());
        for (std::string& w : words_) argv_.push_back(w.data());
        argv_.push_back(nullptr);
    }
    ExecLine(const ExecLine&) = delete;
    ExecLine& operator=(const ExecLine&) = delete;

    const char* path() const { return argv_.front(); }
    char* const* argv() const { return argv_.data(); }
    char* const* envp() const { return envp_.data(); }

private:
    std::vector<std::string> words_;
    std::vector<std::string> environment_;
    std::vector<char*> argv_;
    std::vector<char*> envp_;
};

inline std::string ReadAndRemove(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::remove(path.c_str());
    return text.str();
}

// Runs `program` with `args` and this process's environment with `env` laid over it, stdin
// empty and stdout and stderr captured in files (so neither can fill up a pipe while the
// other is read). With `stdoutTo` (such as "/dev/full"), stdout goes there instead and
// `out` stays empty. With a `limit`, a program still running after it is killed (its status
// is then -1): a test of something that must not block fails instead of hanging.
inline ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                             const std::map<std::string, std::string>& env,
                             const std::string& stdoutTo,
                             std::chrono::seconds limit = std::chrono::seconds::zero()) {
    const ExecLine line(program, args, env);
    std::string outPath = "/tmp/checkers-test-out-XXXXXX";
    std::string errPath = "/tmp/checkers-test-err-XXXXXX";
    const int outFd = mkstemp(outPath.data());
    const int errFd = mkstemp(errPath.data());
    ProgramRun run;
    if (outFd < 0 || errFd < 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (stdoutTo.empty()) {
        posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, stdoutTo.c_str(), O_WRONLY, 0);
    }
    posix_spawn_file_actions_adddup2(&actions, errFd, STDERR_FILENO);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, line.path(), &actions, nullptr, line.argv(), line.envp());
    posix_spawn_file_actions_destroy(&actions);
    close(outFd);
    close(errFd);
    if (spawned == 0) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        int wstatus = 0;
        pid_t ended = 0;
        while (limit > std::chrono::seconds::zero() &&
               (ended = waitpid(pid, &wstatus, WNOHANG)) == 0 &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (ended == 0) {
            if (limit > std::chrono::seconds::zero()) kill(pid, SIGKILL);
            ended = waitpid(pid, &wstatus, 0);
        }
        if (ended == pid && WIFEXITED(wstatus)) run.status = WEXITSTATUS(wstatus);
    }
    run.out = ReadAndRemove(outPath);
    run.err = ReadAndRemove(errPath);
    return run;
}

inline ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                             const std::map<std::string, std::string>& env = {},
                             std::chrono::seconds limit = std::chrono::seconds::zero()) {
    return RunProgram(program, args, env, std::string(), limit);
}

}  // namespace TestSupport
