/*
 * Owns the application services, starting from test doubles, and passes the frame tick to the web
 * page and review services.
 */
#include "platform/services/Services.h"

#include "platform/services/RecordingAdvertising.h"
#include "platform/services/RecordingQuit.h"
#include "platform/services/RecordingWebPageOpener.h"
#include "platform/services/ScriptedReviewFlow.h"

namespace platform {

Services::Services()
    : quit_(std::make_unique<RecordingQuit>()),
      webPages_(std::make_unique<RecordingWebPageOpener>()),
      advertising_(std::make_unique<RecordingAdvertising>()),
      review_(std::make_unique<ScriptedReviewFlow>()) {}

// Defined here because the header only forward-declares the service types, and unique_ptr needs
// the complete types to delete them.
Services::~Services() = default;

// Installing a service destroys the previous one, so a reference obtained earlier from quit() must
// not be used afterwards; the same holds for the other setters that take a pointer.
void Services::setQuit(std::unique_ptr<QuitService> service) {
    quit_ = service ? std::move(service) : std::make_unique<RecordingQuit>();
}

void Services::setWebPages(std::unique_ptr<WebPageOpener> service) {
    webPages_ = service ? std::move(service) : std::make_unique<RecordingWebPageOpener>();
}

void Services::setAdvertising(std::unique_ptr<AdvertisingPackage> service) {
    advertising_ = service ? std::move(service) : std::make_unique<RecordingAdvertising>();
}

void Services::setReview(std::unique_ptr<ReviewFlow> service) {
    review_ = service ? std::move(service) : std::make_unique<ScriptedReviewFlow>();
}

void Services::tick() {
    webPages_->tick();
    review_->tick();
}

}  // namespace platform
