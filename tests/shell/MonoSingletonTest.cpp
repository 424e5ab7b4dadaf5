/*
 * Checks MonoSingleton through small classes derived from it, each with its own static state:
 * creation on first use, survival across scene loads, the choice between two live instances, the
 * state after destruction and the removal of a duplicate. The fixture's World keeps its log lines
 * in memory, so a case can count the errors reported. The last test needs no World and checks the
 * plain class names, the form that appears in brackets as the name of a created object.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "platform/core/Log.h"
#include "platform/objects/Scene.h"
#include "platform/objects/SceneDirector.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "shell/MonoSingleton.h"

using namespace platform;

namespace {

class SoundController : public MonoSingleton<SoundController> {};
class Twin : public MonoSingleton<Twin> {};
class Fragile : public MonoSingleton<Fragile> {};

// Purges itself when it finds, while being created, that another instance exists.
class Guarded : public MonoSingleton<Guarded> {
protected:
    // For the first instance, Instance() already yields this object, so it stays; for a later one
    // it yields the earlier object, and the newcomer purges itself.
    void whenCreated() override {
        if (Instance() != this) Purged();
    }
};

template <typename T>
struct Box {};

// One World per case; the quit flags are reset because the previous case's World took its
// singletons with it.
class MonoSingletonTest : public ::testing::Test {
protected:
    MonoSingletonTest() {
        // The empty sink takes the place of normal output for expected errors, while keepLines
        // lets the cases read them back.
        world.log().setSink([](Log::Level, const std::string&) {});
        world.log().keepLines(true);
        SoundController::resetApplicationQuitForTests();
        Twin::resetApplicationQuitForTests();
        Fragile::resetApplicationQuitForTests();
        Guarded::resetApplicationQuitForTests();
        for (const char* name : {"MenuScene", "GameScene"})
            world.scenes().registerScene(name, [](Scene&) {});
    }

    World world;
};

TEST_F(MonoSingletonTest, InstanceMakesOneKeptObjectAndReturnsItAcrossSceneChanges) {
    SoundController* sound = SoundController::Instance();

    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->object().name(), "[SoundController]");
    // Living in the kept scene is what lets the object outlast the Single loads below.
    EXPECT_EQ(&sound->object().scene(), &world.keptScene());

    world.scenes().load("MenuScene", SceneLoadMode::Single);
    world.step(0.016f);
    EXPECT_EQ(SoundController::Instance(), sound);
    world.scenes().load("GameScene", SceneLoadMode::Single);
    world.step(0.016f);
    EXPECT_EQ(SoundController::Instance(), sound);
    EXPECT_EQ(world.findComponents<SoundController>(true).size(), 1u);
}

TEST_F(MonoSingletonTest, TwoInSceneLogTheErrorAndTheFirstIsUsed) {
    Twin* first = SceneObject::create("one")->addComponent<Twin>();
    Twin* second = SceneObject::create("two")->addComponent<Twin>();

    EXPECT_EQ(Twin::Instance(), first);

    ASSERT_EQ(world.log().lines().size(), 1u);
    EXPECT_EQ(world.log().lines()[0].level, Log::Level::Error);
    EXPECT_EQ(world.log().lines()[0].text,
              "There is more than 1 instance of this class in scene view , please check it");
    EXPECT_EQ(world.findComponents<Twin>(true), (std::vector<Twin*>{first, second}));
    // No "[Twin]" object in either scene shows that the instance was found among the existing
    // components, not created.
    EXPECT_EQ(world.activeScene().find("[Twin]"), nullptr);
    EXPECT_EQ(world.keptScene().find("[Twin]"), nullptr);
}

TEST_F(MonoSingletonTest, AfterItsObjectIsDestroyedInstanceYieldsNothing) {
    Fragile* fragile = Fragile::Instance();
    ASSERT_NE(fragile, nullptr);
    fragile->object().destroy();
    world.step(0.016f);

    EXPECT_EQ(Fragile::Instance(), nullptr);
    // Even a component added by hand is not picked up: the class stays ended until
    // resetApplicationQuitForTests, which the fixture calls for the next case.
    SceneObject::create("late")->addComponent<Fragile>();
    EXPECT_EQ(Fragile::Instance(), nullptr);
}

TEST_F(MonoSingletonTest, APurgedDuplicateGoesAndLeavesTheSingletonWorking) {
    // The first Instance() runs Guarded's creation call, which asks for Instance() again
    // while the look-up holds its lock.
    Guarded* original = Guarded::Instance();
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(original->object().name(), "[Guarded]");

    // Held by Handle because it tests false once the object is gone, where a raw pointer would
    // dangle.
    Handle<SceneObject> duplicate = SceneObject::create("duplicate");
    duplicate->addComponent<Guarded>();
    world.step(0.016f);

    EXPECT_FALSE(duplicate);
    EXPECT_EQ(Guarded::Instance(), original);
    EXPECT_EQ(world.findComponents<Guarded>(true).size(), 1u);
    // The duplicate removed itself without the error about more than one instance being logged.
    EXPECT_TRUE(world.log().lines().empty());
}

TEST(MonoSingletonNameTest, PlainClassNames) {
    EXPECT_EQ(monosingleton_detail::plainClassName(typeid(SoundController)), "SoundController");
    EXPECT_EQ(monosingleton_detail::plainClassName(typeid(platform::World)), "World");
    // Only the outer name loses its namespace; the template argument keeps its `platform::`.
    EXPECT_EQ(monosingleton_detail::plainClassName(typeid(Box<platform::World>)),
              "Box<platform::World>");
}

}  // namespace
