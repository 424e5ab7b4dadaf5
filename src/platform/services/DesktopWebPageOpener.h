#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/services/WebPageOpener.h"

namespace platform {

class Log;

// Opens web pages on the Linux desktop by starting `xdg-open ADDRESS` as a child process
// with an argument vector (posix_spawnp, looked up on PATH), never through a shell, so no
// character of the address is ever interpreted. The frame thread never waits for it: each
// tick reaps children that have ended, and logs and reports those that failed.
class DesktopWebPageOpener : public WebPageOpener {
public:
    // `program` and `leadingArgs` (put before the address) choose the launcher; the
    // defaults are the desktop's own.
    explicit DesktopWebPageOpener(Log& log, std::string program = "xdg-open",
                                  std::vector<std::string> leadingArgs = {});
    DesktopWebPageOpener(const DesktopWebPageOpener&) = delete;
    DesktopWebPageOpener& operator=(const DesktopWebPageOpener&) = delete;
    ~DesktopWebPageOpener() override;

    using WebPageOpener::open;
    bool open(const std::string& address, WhenFailed whenFailed) override;
    void tick() override;
    // Waits for every started launcher to end (and logs failures); for tests and tools,
    // never for the frame thread.
    void waitForLaunchers();
    // Launchers started and not yet reaped.
    std::size_t running() const { return children_.size(); }

private:
    struct Child {
        pid_t pid;
        std::string address;
        WhenFailed whenFailed;
    };
    void reaped(const Child& child, int status);
    void reap(bool wait);

    Log* log_;
    std::string program_;
    std::vector<std::string> leadingArgs_;
    std::vector<Child> children_;
};

}  // namespace platform
