/*
 * Checks the set of services that each world carries and the test doubles it starts with. Two
 * small helpers share one counter: an opener raises it on each service tick and a component copies
 * it on each frame, which shows the order of the two within a frame. The other tests cover what
 * happens when a service is replaced, or reset with null, and what the advertising double records.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/headless/HeadlessBackend.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/services/RecordingAdvertising.h"
#include "platform/services/RecordingQuit.h"
#include "platform/services/RecordingWebPageOpener.h"
#include "platform/services/ScriptedReviewFlow.h"
#include "platform/services/Services.h"

using namespace platform;

namespace {

// A web page opener that counts the ticks it gets, to see when the world calls them.
class TickCountingOpener : public RecordingWebPageOpener {
public:
    // Points at the test's own counter, so the count can still be read after the opener itself has
    // been replaced.
    explicit TickCountingOpener(int& ticks) : ticks_(&ticks) {}
    void tick() override { ++*ticks_; }

private:
    int* ticks_;
};

// Notes, every frame, how many service ticks had happened when it ran.
class TickWatcher : public Component {
public:
    // Reads the same counter that TickCountingOpener raises, but can't change it.
    explicit TickWatcher(const int& ticks) : ticks_(&ticks) {}
    std::vector<int> seen;

protected:
    // One entry per frame: had components run before the services, the first entry would be 0
    // instead of 1.
    void everyFrame() override { seen.push_back(*ticks_); }

private:
    const int* ticks_;
};

TEST(ServicesTest, ANewWorldHasTestDoublesThatRecordWithoutDoingAnything) {
    HeadlessBackend backend;
    Services& services = backend.world().services();
    // These casts establish the concrete types, which the static_cast further down relies on.
    ASSERT_NE(dynamic_cast<RecordingQuit*>(&services.quit()), nullptr);
    ASSERT_NE(dynamic_cast<RecordingWebPageOpener*>(&services.webPages()), nullptr);
    ASSERT_NE(dynamic_cast<RecordingAdvertising*>(&services.advertising()), nullptr);
    ASSERT_NE(dynamic_cast<ScriptedReviewFlow*>(&services.review()), nullptr);
    EXPECT_FALSE(services.dataFolder().isSet());

    services.quit().requestQuit();
    EXPECT_TRUE(services.quit().quitRequested());
    EXPECT_TRUE(services.webPages().open("https://example.org/store"));
    EXPECT_EQ(static_cast<RecordingWebPageOpener&>(services.webPages()).opened(),
              std::vector<std::string>{"https://example.org/store"});
}

TEST(ServicesTest, ServicesTickEveryFrameBeforeAnyComponentRuns) {
    HeadlessBackend backend;
    int ticks = 0;
    backend.world().services().setWebPages(std::make_unique<TickCountingOpener>(ticks));
    auto* watcher = SceneObject::create("watcher")->addComponent<TickWatcher>(ticks);
    backend.stepFrames(3);
    // Frame n's components see n ticks: this frame's completions are already delivered.
    EXPECT_EQ(watcher->seen, (std::vector<int>{1, 2, 3}));
}

TEST(ServicesTest, SettingNullPutsTheTestDoubleBack) {
    Services services;
    int ticks = 0;
    services.setWebPages(std::make_unique<TickCountingOpener>(ticks));
    // Ticked once first to prove the opener is connected; the count staying at 1 after the reset
    // then shows that the old opener is no longer called.
    services.tick();
    ASSERT_EQ(ticks, 1);
    services.setWebPages(nullptr);
    services.tick();
    EXPECT_EQ(ticks, 1);
    EXPECT_NE(dynamic_cast<RecordingWebPageOpener*>(&services.webPages()), nullptr);
    // Null is accepted by these setters too, and the quit service still answers afterwards, with
    // no quit requested.
    services.setQuit(nullptr);
    services.setAdvertising(nullptr);
    services.setReview(nullptr);
    EXPECT_FALSE(services.quit().quitRequested());
}

TEST(ServicesTest, RecordingAdvertisingKeepsRequestsInOrderAndTracksTheBanner) {
    RecordingAdvertising ads;
    using Kind = RecordingAdvertising::Request::Kind;
    ads.initialise();
    ads.showBanner(BannerPosition::Bottom, BannerType::Smart);
    ads.showInterstitial();
    ads.showInterstitial();
    EXPECT_TRUE(ads.bannerShown());
    ads.hideBanner();
    EXPECT_FALSE(ads.bannerShown());

    // Five calls give five requests, in call order: initialise at 0, banner at 1, two
    // interstitials, hide at 4.
    ASSERT_EQ(ads.requests().size(), 5u);
    EXPECT_EQ(ads.requests()[0].kind, Kind::Initialise);
    EXPECT_EQ(ads.requests()[1].kind, Kind::ShowBanner);
    EXPECT_EQ(ads.requests()[4].kind, Kind::HideBanner);
    EXPECT_EQ(ads.interstitials(), 2);
    // Hiding the banner does not erase what was last asked for: its position and type can still be
    // read.
    ASSERT_NE(ads.lastBanner(), nullptr);
    EXPECT_EQ(ads.lastBanner()->position, BannerPosition::Bottom);
    EXPECT_EQ(ads.lastBanner()->type, BannerType::Smart);
}

}  // namespace
