#pragma once

namespace platform {

// Where on the screen a banner advert sits.
enum class BannerPosition { Top, Bottom };
// The banner kinds the advertising package offers: a fixed-size one, one as wide as the
// screen, and one that picks its height for the screen.
enum class BannerType { Plain, Smart, Adaptive };

// The advertising package: the only way the game reaches adverts. Its requests report
// nothing back; whether an advert really showed is the package's business.
class AdvertisingPackage {
public:
    virtual ~AdvertisingPackage() = default;
    // Starts the package; the other requests may come before it finishes.
    virtual void initialise() = 0;
    // Shows a banner at `position` of the kind `type`, replacing one already shown.
    virtual void showBanner(BannerPosition position, BannerType type) = 0;
    // Removes the banner, if one shows.
    virtual void hideBanner() = 0;
    // Shows a full-screen advert if one is ready, without a completion callback.
    virtual void showInterstitial() = 0;
};

}  // namespace platform
