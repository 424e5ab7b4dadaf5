#pragma once

// Things that can stand where a program expects a regular file (a named pipe, links, a
// folder, a device node), what stands at a path, and a watchdog for calls that would block
// on a named pipe, so that such a call fails its test instead of hanging it.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace TestSupport {

// What stands at a path in place of a regular file.
enum class NotRegular {
    Fifo,          // a named pipe nobody writes to or reads from
    LinkToFifo,    // a symbolic link to such a pipe
    LinkToFile,    // a symbolic link to a regular file beside it
    DanglingLink,  // a symbolic link to nothing
    Folder,        // an empty folder
    Device,        // a character device node with the numbers of the null device
};

inline const char* nameOf(NotRegular kind) {
    switch (kind) {
        case NotRegular::Fifo:
            return "a named pipe";
        case NotRegular::LinkToFifo:
            return "a link to a named pipe";
        case NotRegular::LinkToFile:
            return "a link to a regular file";
        case NotRegular::DanglingLink:
            return "a link to nothing";
        case NotRegular::Folder:
            return "a folder";
        case NotRegular::Device:
            return "a device node";
    }
    return "?";
}

// Where the pipe, file or nothing a link made by makeNotRegular at `path` leads.
inline std::string linkTargetOf(const std::string& path) {
    return path + ".target";
}

// Puts `kind` at `path` (nothing may be there yet); what a link leads to goes beside it, at
// linkTargetOf(path): a pipe, the file "left alone\n", or nothing. False when the system
// does not allow it here: only root may make a device node, and it is made in the test's
// own folder, never under /dev.
inline bool makeNotRegular(NotRegular kind, const std::string& path) {
    const std::string target = linkTargetOf(path);
    switch (kind) {
        case NotRegular::Fifo:
            return ::mkfifo(path.c_str(), 0600) == 0;
        case NotRegular::LinkToFifo:
            return ::mkfifo(target.c_str(), 0600) == 0 &&
                   ::symlink(target.c_str(), path.c_str()) == 0;
        case NotRegular::LinkToFile:
            std::ofstream(target, std::ios::binary) << "left alone\n";
            return ::symlink(target.c_str(), path.c_str()) == 0;
        case NotRegular::DanglingLink:
            return ::symlink(target.c_str(), path.c_str()) == 0;
        case NotRegular::Folder:
            return ::mkdir(path.c_str(), 0700) == 0;
        case NotRegular::Device:
            return ::mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    }
    return false;
}

// What stands at `path` and at what a link there leads to, in words, to tell whether
// anything was changed: the type, a link's target, a regular file's bytes.
inline std::string stateOf(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return "nothing";
    if (S_ISLNK(info.st_mode)) {
        std::error_code ec;
        const std::string target = std::filesystem::read_symlink(path, ec).string();
        return "a link to " + target + ", which is " + stateOf(target);
    }
    if (S_ISREG(info.st_mode)) {
        std::ifstream in(path, std::ios::binary);
        return "a file holding '" +
               std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) +
               "'";
    }
    if (S_ISFIFO(info.st_mode)) return "a named pipe";
    if (S_ISDIR(info.st_mode)) return "a folder";
    if (S_ISCHR(info.st_mode)) return "a character device";
    return "something else";
}

// Runs `call` on a thread of its own and says whether it returned within `limit`. A call
// still running then is taken to be blocked on one of the named pipes `fifos`: until it
// returns, each pipe gets a writer for a moment again and again (which lets a reader's open
// return, and its reads end) and a reader that takes whatever is written (which lets a
// writer through), so the test goes on and fails rather than hanging.
inline bool ReturnsWithin(const std::function<void()>& call, const std::vector<std::string>& fifos,
                          std::chrono::seconds limit = std::chrono::seconds(20)) {
    std::atomic<bool> done{false};
    std::thread worker([&] {
        call();
        done = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const bool inTime = done;
    if (!inTime) {
        std::vector<int> readers;
        for (const std::string& fifo : fifos)
            readers.push_back(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
        char sink[4096];
        // Again and again: the call may open a pipe once more after each release.
        while (!done) {
            for (const std::string& fifo : fifos) {
                const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (writer >= 0) ::close(writer);
            }
            for (int reader : readers) {
                // What the call wrote is dropped.
                while (reader >= 0 && ::read(reader, sink, sizeof sink) > 0) continue;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        for (int reader : readers)
            if (reader >= 0) ::close(reader);
    }
    worker.join();
    return inTime;
}

inline bool ReturnsWithin(const std::function<void()>& call, const std::string& fifo,
                          std::chrono::seconds limit = std::chrono::seconds(20)) {
    return ReturnsWithin(call, std::vector<std::string>{fifo}, limit);
}

}  // namespace TestSupport
