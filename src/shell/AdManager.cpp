#include "shell/AdManager.h"

#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/services/AdvertisingPackage.h"
#include "platform/services/Services.h"
#include "ui_util/WaitExtantion.h"

using platform::World;

AdManager* AdManager::instance = nullptr;

AdManager::~AdManager() {
    // A component removed without its destruction hook must not leave a dangling instance.
    if (instance == this) instance = nullptr;
}

void AdManager::whenCreated() {
    if (instance == nullptr) {
        instance = this;
        object().keepAcrossScenes();
    } else {
        // A later scene's copy of the advertising object: the first one keeps serving.
        object().destroy();
    }
    // The package tolerates repeated starts, and a duplicate still asks, as the first did.
    world().services().advertising().initialise();
}

void AdManager::beforeFirstFrame() {
    if (instance == this) CanShow = true;
}

void AdManager::whenDestroyed() {
    if (instance == this) instance = nullptr;
}

std::int32_t AdManager::drawCoolDown(std::int32_t minimum, std::int32_t maximum,
                                     std::mt19937& random) {
    if (minimum >= maximum) return minimum;
    std::uniform_int_distribution<std::int32_t> range(minimum, maximum - 1);
    return range(random);
}

void AdManager::ShowInt() {
    // Drawn on every request, also a refused one, so the draws follow the requests.
    runDumbTime = drawCoolDown(MinimumToShowInt, MaxmumToShowInt, random_);
    if (!CanShow) return;
    world().services().advertising().showInterstitial();
    CanShow = false;
    // Real time, so the advert's own time on screen counts towards the cool-down.
    WaitExtantion::Wait(*this, static_cast<float>(runDumbTime), [this] { CanShow = true; });
}

void AdManager::ShowBanner() {
    world().services().advertising().showBanner(platform::BannerPosition::Bottom,
                                                platform::BannerType::Smart);
}

void AdManager::HideBanner() {
    world().services().advertising().hideBanner();
}
