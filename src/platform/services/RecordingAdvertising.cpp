/*
 * Appends each call to one list that the queries search, while a separate flag follows the show
 * and hide calls.
 */
#include "platform/services/RecordingAdvertising.h"

#include <algorithm>

namespace platform {

void RecordingAdvertising::initialise() {
    requests_.push_back({Request::Kind::Initialise});
}

void RecordingAdvertising::showBanner(BannerPosition position, BannerType type) {
    requests_.push_back({Request::Kind::ShowBanner, position, type});
    bannerShown_ = true;
}

void RecordingAdvertising::hideBanner() {
    requests_.push_back({Request::Kind::HideBanner});
    bannerShown_ = false;
}

void RecordingAdvertising::showInterstitial() {
    requests_.push_back({Request::Kind::ShowInterstitial});
}

int RecordingAdvertising::count(Request::Kind kind) const {
    return static_cast<int>(std::count_if(requests_.begin(), requests_.end(),
                                          [kind](const Request& r) { return r.kind == kind; }));
}

const RecordingAdvertising::Request* RecordingAdvertising::lastBanner() const {
    // Searches from the newest request back and passes over hides, so a banner since hidden is
    // still found. The pointer refers into requests_, so a later request or clear() can invalidate
    // it.
    for (auto it = requests_.rbegin(); it != requests_.rend(); ++it) {
        if (it->kind == Request::Kind::ShowBanner) return &*it;
    }
    return nullptr;
}

void RecordingAdvertising::clear() {
    requests_.clear();
    bannerShown_ = false;
}

}  // namespace platform
