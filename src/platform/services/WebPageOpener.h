#pragma once

#include <functional>
#include <string>

namespace platform {

// Opens a web address in the player's browser. The addresses are the game's own fixed
// settings (its store page, its privacy policy); nothing typed by the player ever gets here.
class WebPageOpener {
public:
    // What the caller hears when its page could not be shown, on the frame thread: inside
    // open when nothing could be started, or from a later tick when the browser's launcher
    // gave up.
    using WhenFailed = std::function<void()>;

    virtual ~WebPageOpener() = default;
    // Starts opening `address` (an http:// or https:// address) without waiting for the
    // browser; false (and a log line) when it could not even be started. `whenFailed` runs
    // once for a page that is not shown, whenever that turns out.
    virtual bool open(const std::string& address, WhenFailed whenFailed) = 0;
    // The same, with no one to tell of a failure but the log.
    bool open(const std::string& address) { return open(address, {}); }
    // Collects the outcome of earlier opens; the services call it once a frame.
    virtual void tick() {}

    // Whether `address` is one the opener may hand to the system: http or https, and no
    // control characters or spaces.
    static bool isWebAddress(const std::string& address);
};

}  // namespace platform
