/*
 * Each override calls its RecordingAdvertising counterpart first and then writes one line to the
 * log, so the log follows the order of the requests.
 */
#include "platform/services/DesktopAdvertising.h"

#include "platform/core/Log.h"

namespace platform {

namespace {

const char* nameOf(BannerPosition p) {
    return p == BannerPosition::Top ? "top" : "bottom";
}

const char* nameOf(BannerType t) {
    switch (t) {
        case BannerType::Plain:
            return "plain";
        case BannerType::Smart:
            return "smart";
        case BannerType::Adaptive:
            return "adaptive";
    }
    // Reached by a value that no case names; with no default label, compilers can warn about an
    // enumerator left out.
    return "?";
}

}  // namespace

void DesktopAdvertising::initialise() {
    RecordingAdvertising::initialise();
    log_->info("adverts: initialise (no advertising package on the desktop)");
}

void DesktopAdvertising::showBanner(BannerPosition position, BannerType type) {
    RecordingAdvertising::showBanner(position, type);
    // A smart banner at the top logs "adverts: show banner (smart, top)".
    log_->info(std::string("adverts: show banner (") + nameOf(type) + ", " + nameOf(position) +
               ")");
}

void DesktopAdvertising::hideBanner() {
    RecordingAdvertising::hideBanner();
    log_->info("adverts: hide banner");
}

void DesktopAdvertising::showInterstitial() {
    RecordingAdvertising::showInterstitial();
    log_->info("adverts: show interstitial");
}

}  // namespace platform
