#pragma once

#include <string>
#include <vector>

#include "platform/services/WebPageOpener.h"

namespace platform {

// The web page opener of tests: keeps every address it was asked to open (valid ones only,
// as the desktop opener would start them) and opens nothing. A test may make it fail as the
// desktop's does: at once (no launcher), or at the next tick (the browser gave up).
class RecordingWebPageOpener : public WebPageOpener {
public:
    enum class Outcome { Opens, FailsAtOnce, FailsLater };

    using WebPageOpener::open;
    bool open(const std::string& address, WhenFailed whenFailed) override {
        if (!isWebAddress(address) || outcome_ == Outcome::FailsAtOnce) {
            if (whenFailed) whenFailed();
            return false;
        }
        opened_.push_back(address);
        if (outcome_ == Outcome::FailsLater && whenFailed)
            failing_.push_back(std::move(whenFailed));
        return true;
    }
    void tick() override {
        std::vector<WhenFailed> due;
        due.swap(failing_);
        for (const WhenFailed& failed : due) failed();
    }
    // How the pages asked for from now on turn out.
    void setOutcome(Outcome outcome) { outcome_ = outcome; }
    // The addresses started so far, oldest first.
    const std::vector<std::string>& opened() const { return opened_; }

private:
    std::vector<std::string> opened_;
    std::vector<WhenFailed> failing_;
    Outcome outcome_ = Outcome::Opens;
};

}  // namespace platform
