#pragma once

#include <string>
#include <vector>

#include "platform/services/WebPageOpener.h"

namespace platform {

// The web page opener of tests: keeps every address it was asked to open (valid ones only,
// as the desktop opener would start them) and opens nothing.
class RecordingWebPageOpener : public WebPageOpener {
public:
    bool open(const std::string& address) override {
        if (!isWebAddress(address)) return false;
        opened_.push_back(address);
        return true;
    }
    // The addresses opened so far, oldest first.
    const std::vector<std::string>& opened() const { return opened_; }

private:
    std::vector<std::string> opened_;
};

}  // namespace platform
