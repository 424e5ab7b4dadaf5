/*
 * Runs the advertising component inside a World whose advertising service only records requests,
 * so the tests count requests instead of showing anything. Boot::Execute builds the component from
 * its registered template and sets AdManager::instance, and the first frame then opens CanShow.
 * After that ShowInt either passes a request on and starts a cool-down, or drops the request while
 * one is running. Tests move the cool-down on with frames of one second and set the public bounds
 * by hand where they need a known length.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>

#include "platform/objects/SceneDirector.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/TemplateLibrary.h"
#include "platform/objects/World.h"
#include "platform/services/RecordingAdvertising.h"
#include "platform/services/Services.h"
#include "scenes/AdManagerTemplate.h"
#include "shell/AdManager.h"
#include "shell/Boot.h"

using platform::RecordingAdvertising;
using platform::World;
using Kind = RecordingAdvertising::Request::Kind;

namespace {

// A started application: the template registered, the start-up hook run, and optionally
// the first frame played.
class AdManagerTest : public ::testing::Test {
protected:
    // The template has to be registered before the hook runs, as the hook leaves no instance
    // without it. Pass false to stop before the first frame, while CanShow is still false.
    void boot(bool firstFrame = true) {
        AdManagerTemplate::registerWith(world.templates());
        Boot::Execute();
        ASSERT_NE(AdManager::instance, nullptr);
        AdManager::instance->seedRandom(7);
        // A frame of zero length lets the component start without using up any time.
        if (firstFrame) world.step(0.0f);
    }
    // Frames of one second of real time each.
    void seconds(int count) {
        for (int i = 0; i < count; ++i) world.step(1.0f);
    }
    RecordingAdvertising& ads() {
        return dynamic_cast<RecordingAdvertising&>(world.services().advertising());
    }
    AdManager& manager() { return *AdManager::instance; }

    World world;
};

TEST_F(AdManagerTest, StartUpMakesOneKeptAdvertisingObjectWithTheLayoutsBounds) {
    boot();
    AdManager& m = manager();
    EXPECT_EQ(&m.object().scene(), &world.keptScene());
    EXPECT_EQ(m.MinimumToShowInt, 30);
    EXPECT_EQ(m.MaxmumToShowInt, 60);
    EXPECT_EQ(ads().count(Kind::Initialise), 1);
    EXPECT_EQ(ads().interstitials(), 0);
}

TEST_F(AdManagerTest, StartUpWithoutTheTemplateLeavesNoInstance) {
    Boot::Execute();
    EXPECT_EQ(AdManager::instance, nullptr);
    world.step(0.0f);
}

TEST_F(AdManagerTest, ARequestBeforeTheFirstFrameIsDroppedNotQueued) {
    boot(false);
    EXPECT_FALSE(manager().CanShow);
    manager().ShowInt();
    EXPECT_EQ(ads().interstitials(), 0);
    EXPECT_GE(manager().runDumbTime, 30);  // drawn although refused
    world.step(0.0f);
    EXPECT_TRUE(manager().CanShow);
    // The refused request has not come back now that showing is allowed.
    EXPECT_EQ(ads().interstitials(), 0);
}

TEST_F(AdManagerTest, RequestsDuringTheCoolDownAreDroppedAndSixtySecondsLaterOneShows) {
    boot();
    manager().ShowInt();
    manager().ShowInt();  // a level choice asks twice in a row
    EXPECT_EQ(ads().interstitials(), 1);
    seconds(10);
    manager().ShowInt();
    EXPECT_EQ(ads().interstitials(), 1);
    EXPECT_GE(manager().runDumbTime, 30);
    EXPECT_LT(manager().runDumbTime, 60);
    // The bounds give at most 59 seconds, so 10 + 50 is past the end of any draw.
    seconds(50);
    manager().ShowInt();
    EXPECT_EQ(ads().interstitials(), 2);
}

TEST_F(AdManagerTest, EqualBoundsAlwaysCoolDownForThatLong) {
    boot();
    manager().MinimumToShowInt = 45;
    manager().MaxmumToShowInt = 45;
    for (int round = 1; round <= 3; ++round) {
        manager().ShowInt();
        EXPECT_EQ(manager().runDumbTime, 45);
        EXPECT_EQ(ads().interstitials(), round);
        // With 45 drawn, 44 frames leave one second to run and the next frame ends it; each round
        // therefore starts ready to show again.
        seconds(44);
        EXPECT_FALSE(manager().CanShow) << "round " << round;
        seconds(1);
        EXPECT_TRUE(manager().CanShow) << "round " << round;
    }
}

TEST_F(AdManagerTest, TheCoolDownRunsInRealTime) {
    boot();
    manager().MinimumToShowInt = 30;
    // The upper bound is exclusive, so 30 and 31 can only draw 30.
    manager().MaxmumToShowInt = 31;
    // Scaled time stands still from here, so only a count of real time can end the cool-down.
    world.clock().setTimeScale(0.0f);
    manager().ShowInt();
    seconds(30);
    EXPECT_TRUE(manager().CanShow);
}

TEST_F(AdManagerTest, TheCoolDownSurvivesASceneChange) {
    world.scenes().registerScene("First", [](platform::Scene&) {});
    world.scenes().registerScene("Second", [](platform::Scene&) {});
    world.scenes().load("First");
    world.step(0.0f);
    boot();
    AdManager* first = &manager();
    manager().ShowInt();
    world.scenes().load("Second");
    seconds(10);
    EXPECT_EQ(AdManager::instance, first);
    manager().ShowInt();
    EXPECT_EQ(ads().interstitials(), 1);
    seconds(50);
    EXPECT_TRUE(manager().CanShow);
    manager().ShowInt();
    EXPECT_EQ(ads().interstitials(), 2);
}

TEST_F(AdManagerTest, ALaterAdvertisingObjectDestroysItselfButStillInitialises) {
    boot();
    AdManager* first = &manager();
    platform::SceneObject* copy = world.templates().create(AdManagerTemplate::kPath);
    ASSERT_NE(copy, nullptr);
    // The handle can be asked after the object is gone, when the raw pointer may no longer be
    // used.
    auto copyHandle = copy->handle();
    // Initialise is requested as the copy is created, before the frame in which it is destroyed.
    EXPECT_EQ(ads().count(Kind::Initialise), 2);
    world.step(0.0f);
    EXPECT_FALSE(copyHandle);
    EXPECT_EQ(AdManager::instance, first);
    manager().ShowInt();
    EXPECT_EQ(ads().interstitials(), 1);
}

TEST_F(AdManagerTest, BannerRequestsGoToThePackageAtTheBottomAsSmartBanners) {
    boot();
    manager().ShowBanner();
    ASSERT_TRUE(ads().bannerShown());
    EXPECT_EQ(ads().lastBanner()->position, platform::BannerPosition::Bottom);
    EXPECT_EQ(ads().lastBanner()->type, platform::BannerType::Smart);
    manager().HideBanner();
    EXPECT_FALSE(ads().bannerShown());
    ASSERT_EQ(ads().requests().size(), 3u);
    EXPECT_EQ(ads().requests()[1].kind, Kind::ShowBanner);
    EXPECT_EQ(ads().requests()[2].kind, Kind::HideBanner);
}

TEST_F(AdManagerTest, TheInstanceIsClearedWhenItsWorldGoes) {
    {
        // Only this inner world has the template, so an instance shows that Execute() without an
        // argument worked on it and not on the fixture's world.
        World other;
        AdManagerTemplate::registerWith(other.templates());
        Boot::Execute();
        EXPECT_NE(AdManager::instance, nullptr);
    }
    EXPECT_EQ(AdManager::instance, nullptr);
}

TEST(AdManagerDrawTest, DrawsStayWithinTheBoundsAndCrossedBoundsGiveTheMinimum) {
    std::mt19937 random(3);
    struct Case {
        std::int32_t minimum, maximum, expected;
    };
    // Equal bounds and bounds one apart leave one value to draw; crossed ones such as 50 and 40
    // give the minimum, 50.
    for (const Case c : {Case{45, 45, 45}, Case{45, 46, 45}, Case{50, 40, 50}, Case{0, 0, 0}}) {
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(AdManager::drawCoolDown(c.minimum, c.maximum, random), c.expected)
                << c.minimum << ".." << c.maximum;
    }
    std::set<std::int32_t> seen;
    // 30 to 59 makes 30 values, and 2000 draws leave practically no chance of missing one.
    for (int i = 0; i < 2000; ++i) {
        const std::int32_t d = AdManager::drawCoolDown(30, 60, random);
        ASSERT_GE(d, 30);
        ASSERT_LT(d, 60);
        seen.insert(d);
    }
    EXPECT_EQ(seen.size(), 30u);  // every value of the range, both ends included
}

TEST_F(AdManagerTest, CrossedBoundsOnTheComponentCoolDownForTheMinimum) {
    boot();
    manager().MinimumToShowInt = 50;
    manager().MaxmumToShowInt = 40;
    manager().ShowInt();
    EXPECT_EQ(manager().runDumbTime, 50);
}

}  // namespace
