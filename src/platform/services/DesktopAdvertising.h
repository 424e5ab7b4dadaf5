#pragma once

#include "platform/services/RecordingAdvertising.h"

namespace platform {

class Log;

// The desktop has no advertising package: each request is recorded and logged as an
// information line, and nothing shows, so the game's pacing can still be watched in the log.
class DesktopAdvertising : public RecordingAdvertising {
public:
    explicit DesktopAdvertising(Log& log) : log_(&log) {}
    void initialise() override;
    void showBanner(BannerPosition position, BannerType type) override;
    void hideBanner() override;
    void showInterstitial() override;

private:
    Log* log_;
};

}  // namespace platform
