#pragma once

#include <cstdint>
#include <random>

#include "platform/objects/Component.h"

// The game's only contact with the advertising package: starts it, shows and hides the
// banner, and paces full-screen adverts so that one shows at most once per cool-down of a
// randomly drawn number of seconds.
class AdManager : public platform::Component {
public:
    // The first advertising component created; it survives scene changes and serves every
    // screen. Empty once it is destroyed (the application's end, or a test's world going).
    static AdManager* instance;

    // Lower bound of the cool-down in seconds, inclusive.
    std::int32_t MinimumToShowInt = 0;
    // Upper bound of the cool-down in seconds, exclusive.
    std::int32_t MaxmumToShowInt = 0;
    // The cool-down drawn at the latest request, in seconds.
    std::int32_t runDumbTime = 0;
    // A full-screen advert may be shown now.
    bool CanShow = false;

    // Asks for a full-screen advert; dropped (not queued) while the cool-down runs.
    void ShowInt();
    // Shows the banner at the bottom edge of the screen, as wide as the screen.
    void ShowBanner();
    // Removes the banner.
    void HideBanner();

    // Restarts the cool-down draws from `seed`, so tests can predict them.
    void seedRandom(std::uint32_t seed) { random_.seed(seed); }
    // One cool-down for the given bounds: uniform over minimum .. maximum - 1; a minimum at
    // or above the maximum gives the minimum, so a layout with crossed bounds still paces.
    static std::int32_t drawCoolDown(std::int32_t minimum, std::int32_t maximum,
                                     std::mt19937& random);

    ~AdManager() override;

protected:
    void whenCreated() override;
    void beforeFirstFrame() override;
    void whenDestroyed() override;

private:
    std::mt19937 random_{std::random_device{}()};
};
