#pragma once

#include <vector>

#include "platform/services/AdvertisingPackage.h"

namespace platform {

// The advertising package of tests: keeps every request in order, shows nothing.
class RecordingAdvertising : public AdvertisingPackage {
public:
    // One request as the package received it.
    struct Request {
        enum class Kind { Initialise, ShowBanner, HideBanner, ShowInterstitial };
        Kind kind;
        // For ShowBanner only.
        BannerPosition position = BannerPosition::Bottom;
        BannerType type = BannerType::Plain;
    };

    void initialise() override;
    void showBanner(BannerPosition position, BannerType type) override;
    void hideBanner() override;
    void showInterstitial() override;

    // Every request so far, oldest first.
    const std::vector<Request>& requests() const { return requests_; }
    // How many requests of `kind` came.
    int count(Request::Kind kind) const;
    int interstitials() const { return count(Request::Kind::ShowInterstitial); }
    bool initialised() const { return count(Request::Kind::Initialise) > 0; }
    // Whether a banner would be on screen now, and the last one asked for.
    bool bannerShown() const { return bannerShown_; }
    const Request* lastBanner() const;
    void clear();

private:
    std::vector<Request> requests_;
    bool bannerShown_ = false;
};

}  // namespace platform
