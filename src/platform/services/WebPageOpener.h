#pragma once

#include <string>

namespace platform {

// Opens a web address in the player's browser. The addresses are the game's own fixed
// settings (its store page, its privacy policy); nothing typed by the player ever gets here.
class WebPageOpener {
public:
    virtual ~WebPageOpener() = default;
    // Starts opening `address` (an http:// or https:// address) without waiting for the
    // browser; false (and a log line) when it could not even be started.
    virtual bool open(const std::string& address) = 0;
    // Collects the outcome of earlier opens; the services call it once a frame.
    virtual void tick() {}

    // Whether `address` is one the opener may hand to the system: http or https, and no
    // control characters or spaces.
    static bool isWebAddress(const std::string& address);
};

}  // namespace platform
