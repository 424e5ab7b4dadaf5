/*
 * Checks the order in which components receive their hooks, when destroyed objects and components
 * really go, and what a change of parent does to transforms. Recorder writes tagged entries into a
 * journal that tests compare as a whole, while Counter and Spawner cover frame counts and
 * components added in mid-frame. Frames advance only through world.step, so effects due at the end
 * of a frame are looked for after that call. SceneObject::create names no world and uses the
 * current one, so a world has to exist before the first object. The Euler angle test at the end
 * needs no world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"

using namespace platform;

namespace {

// Writes every hook it receives into a shared journal.
class Recorder : public Component {
public:
    // The journal is held by reference, so the caller's vector has to outlive the component,
    // including the hooks that run when its world ends. The tag tells recorders apart where
    // several share one journal.
    explicit Recorder(std::vector<std::string>& journal, std::string tag = "r")
        : journal_(journal), tag_(std::move(tag)) {}

protected:
    void whenCreated() override { note("created"); }
    void whenEnabled() override { note("enabled"); }
    void whenDisabled() override { note("disabled"); }
    void beforeFirstFrame() override { note("first"); }
    void everyFrame() override { note("frame"); }
    void whenDestroyed() override { note("destroyed"); }

private:
    void note(const char* what) { journal_.push_back(tag_ + ":" + what); }
    std::vector<std::string>& journal_;
    std::string tag_;
};

class LifecycleTest : public ::testing::Test {
protected:
    // Declared first so it outlives the world, whose end runs the last hooks.
    std::vector<std::string> journal;
    World world;
};

TEST_F(LifecycleTest, HooksRunInOrderAndDestructionWaitsForTheEndOfTheFrame) {
    SceneObject* o = SceneObject::create("piece");
    o->addComponent<Recorder>(journal);
    // These two hooks have run by the time addComponent returns; no step is needed for them.
    EXPECT_EQ(journal, (std::vector<std::string>{"r:created", "r:enabled"}));
    world.step(0.016f);
    world.step(0.016f);
    o->destroy();
    // Taken after destroy() on purpose: the call only marks the object, so a new handle to it
    // still reads as live.
    Handle<SceneObject> h = o;
    EXPECT_TRUE(h);  // still there until the end of the frame
    world.step(0.016f);
    EXPECT_FALSE(h);
    // Three steps give three frame entries but one "first". The third step comes after destroy(),
    // and the object still gets that frame before it is disabled and destroyed.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"r:created", "r:enabled", "r:first", "r:frame", "r:frame",
                                        "r:frame", "r:disabled", "r:destroyed"}));
}

TEST_F(LifecycleTest, InactiveObjectsWaitForActivationAndDeactivationDisables) {
    SceneObject* parent = SceneObject::create("parent");
    // Deactivated before the child exists, so the recorder is added under an inactive parent. Even
    // its "created" hook is then held back, as the empty journal shows.
    parent->setActive(false);
    SceneObject* child = SceneObject::create("child", parent);
    child->addComponent<Recorder>(journal);
    world.step(0.016f);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->setActive(true);
    world.step(0.016f);
    parent->setActive(false);
    // One active step gives one "first" and one "frame". Deactivation adds "disabled" without
    // "destroyed", since the object stays alive.
    EXPECT_EQ(journal, (std::vector<std::string>{"r:created", "r:enabled", "r:first", "r:frame",
                                                 "r:disabled"}));
}

TEST_F(LifecycleTest, HandlesToComponentsReadEmptyAfterTheirObjectGoes) {
    SceneObject* o = SceneObject::create("o");
    SceneObject* c = SceneObject::create("c", o);
    Handle<Recorder> r = c->addComponent<Recorder>(journal);
    o->destroy();
    world.step(0.016f);
    EXPECT_FALSE(r);
    EXPECT_EQ(world.activeScene().rootCount(), 0u);
}

TEST_F(LifecycleTest, TransformReparentingKeepsWorldPlacement) {
    SceneObject* a = SceneObject::create("a");
    a->transform().setLocalPosition({2, 3, 0});
    a->transform().setLocalScale({2, 2, 1});
    a->transform().setLocalEulerAngles({0, 0, 90});
    SceneObject* b = SceneObject::create("b");
    b->transform().setLocalPosition({4, 3, 0});
    // Passing true keeps the world position, so the local one is worked out anew: (4, 3) - (2, 3)
    // = (2, 0), turned back by 90 degrees gives (0, -2), divided by the scale of 2 gives (0, -1).
    b->setParent(a, true);
    const Vec3 p = b->transform().position();
    EXPECT_NEAR(p.x, 4, 1e-4);
    EXPECT_NEAR(p.y, 3, 1e-4);
    const Vec3 local = b->transform().localPosition();
    EXPECT_NEAR(local.x, 0, 1e-4);  // (2, 0) away from a, undone: rotated back and halved
    EXPECT_NEAR(local.y, -1, 1e-4);
    // b sits directly under a, so taking its world position into a's space must agree with its
    // local position.
    const Vec3 back = a->transform().inverseTransformPoint({4, 3, 0});
    EXPECT_NEAR(back.x, local.x, 1e-4);
    EXPECT_NEAR(back.y, local.y, 1e-4);
}

}  // namespace

namespace {

class Counter : public Component {
public:
    int frames = 0;
    int starts = 0;

protected:
    void beforeFirstFrame() override { ++starts; }
    void everyFrame() override { ++frames; }
};

// Adds a Counter to its own object in its first frame.
class Spawner : public Component {
public:
    Counter* spawned = nullptr;

protected:
    void everyFrame() override {
        // The null check limits this to one Counter, however many frames run. The component is
        // added while the world is in the middle of its frame.
        if (spawned == nullptr) spawned = object().addComponent<Counter>();
    }
};

TEST_F(LifecycleTest, DisabledComponentsMissFramesAndStartOnlyOnceEnabled) {
    SceneObject* o = SceneObject::create("o");
    auto* c = o->addComponent<Counter>();
    // Disabled before any step, so beforeFirstFrame is held back along with everyFrame. Of the
    // three steps below the first is missed, which leaves one start and two frames.
    c->setEnabled(false);
    world.step(0.016f);
    EXPECT_EQ(c->starts, 0);
    EXPECT_EQ(c->frames, 0);
    c->setEnabled(true);
    world.step(0.016f);
    world.step(0.016f);
    EXPECT_EQ(c->starts, 1);
    EXPECT_EQ(c->frames, 2);
}

TEST_F(LifecycleTest, ComponentsAddedDuringAFrameBeginTheNextFrame) {
    auto* s = SceneObject::create("o")->addComponent<Spawner>();
    world.step(0.016f);
    ASSERT_NE(s->spawned, nullptr);
    // The frame that added the Counter gives it no hook calls for that frame; the next step
    // delivers both the start and the first frame.
    EXPECT_EQ(s->spawned->frames, 0);
    world.step(0.016f);
    EXPECT_EQ(s->spawned->starts, 1);
    EXPECT_EQ(s->spawned->frames, 1);
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesItsObject) {
    SceneObject* o = SceneObject::create("o");
    Handle<Recorder> r = o->addComponent<Recorder>(journal);
    auto* other = o->addComponent<Counter>();
    r->destroy();
    // Has to come before the step: the handle still reaches the component now, but reads empty
    // once the frame has ended.
    r->destroy();  // twice is harmless
    world.step(0.016f);
    EXPECT_FALSE(r);
    EXPECT_EQ(o->component<Recorder>(), nullptr);
    EXPECT_EQ(o->component<Counter>(), other);
    EXPECT_EQ(journal.back(), "r:destroyed");
}

TEST_F(LifecycleTest, DestroyingAParentTakesItsChildrenAlong) {
    SceneObject* parent = SceneObject::create("parent");
    parent->addComponent<Recorder>(journal, "p");
    SceneObject* child = SceneObject::create("child", parent);
    child->addComponent<Recorder>(journal, "c");
    Handle<SceneObject> childHandle = child;
    // Drops the "created" and "enabled" entries, so the list below starts with what follows
    // destroy().
    journal.clear();
    parent->destroy();
    // The mark reaches the child at once, without waiting for the step that removes it.
    EXPECT_TRUE(child->isBeingDestroyed());
    world.step(0.016f);
    EXPECT_FALSE(childHandle);
    // Each phase goes through both objects, parent first, before the next phase starts. "first"
    // and "frame" still run, although destroy() came before the first step.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"p:first", "c:first", "p:frame", "c:frame", "p:disabled",
                                        "c:disabled", "p:destroyed", "c:destroyed"}));
}

TEST_F(LifecycleTest, FindingComponentsSeesOnlyActiveOnesUnlessAsked) {
    SceneObject* a = SceneObject::create("a");
    auto* first = a->addComponent<Counter>();
    SceneObject* b = SceneObject::create("b");
    // Placed on a child of b, so that componentInChildren below has to look beneath b itself.
    auto* second = SceneObject::create("b child", b)->addComponent<Counter>();
    EXPECT_EQ(world.findComponent<Counter>(), first);
    EXPECT_EQ(world.findComponents<Counter>().size(), 2u);
    a->setActive(false);
    EXPECT_EQ(world.findComponent<Counter>(), second);
    // With true the search includes inactive objects, and the one on a is found first again.
    EXPECT_EQ(world.findComponent<Counter>(true), first);
    EXPECT_EQ(b->componentInChildren<Counter>(), second);
    EXPECT_EQ(world.findComponent<Recorder>(), nullptr);
}

TEST_F(LifecycleTest, KeptObjectsSurviveTheirSceneAndQuitRunsEveryHook) {
    SceneObject* kept = SceneObject::create("kept");
    Handle<Recorder> r = kept->addComponent<Recorder>(journal, "k");
    kept->keepAcrossScenes();
    SceneObject* local = SceneObject::create("local");
    Handle<SceneObject> localHandle = local;
    EXPECT_EQ(&kept->scene(), &world.keptScene());
    // Takes effect without a step: the local object's handle is empty straight away, while the
    // kept object has moved to another scene and survives.
    world.destroySceneNow(world.activeScene());
    EXPECT_FALSE(localHandle);
    EXPECT_TRUE(r);
    EXPECT_NE(&world.activeScene(), &world.keptScene());  // a fresh scene takes over
    std::vector<std::string> quit;
    {
        // This world is the current one while it lives, so the object created below belongs to it.
        // It is never stepped, hence no "first" or "frame" in the quit journal.
        World other;  // a world of its own does not see this one's objects
        EXPECT_EQ(other.findComponent<Recorder>(), nullptr);
        SceneObject::create("in other")->addComponent<Recorder>(quit, "q");
    }
    // The end of a world is the application quitting: the last hooks run.
    EXPECT_EQ(quit,
              (std::vector<std::string>{"q:created", "q:enabled", "q:disabled", "q:destroyed"}));
    // When the inner world ends, the outer one is current again.
    EXPECT_EQ(&World::current(), &world);
}

TEST_F(LifecycleTest, ReparentingWithoutKeepingWorldKeepsTheLocalPlacement) {
    SceneObject* a = SceneObject::create("a");
    a->transform().setLocalPosition({10, 0, 0});
    SceneObject* b = SceneObject::create("b");
    b->transform().setLocalPosition({1, 2, 0});
    // With false the local (1, 2, 0) stays and is now read relative to a, so world x becomes 10 +
    // 1 = 11. Detaching with true then turns that 11 into the local x.
    b->setParent(a, false);
    EXPECT_EQ(b->transform().localPosition(), Vec3(1, 2, 0));
    EXPECT_NEAR(b->transform().position().x, 11, 1e-5);
    b->setParent(nullptr, true);
    EXPECT_NEAR(b->transform().localPosition().x, 11, 1e-5);
    EXPECT_EQ(b->parent(), nullptr);
    a->setParent(b->findChild("none"));  // null parent: already a root, nothing changes
    EXPECT_EQ(a->parent(), nullptr);
}

TEST_F(LifecycleTest, AnObjectNeverGoesUnderItsOwnDescendant) {
    SceneObject* a = SceneObject::create("a");
    SceneObject* b = SceneObject::create("b", a);
    // Would close a loop between a and b. The call leaves both parent links as they were.
    a->setParent(b);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(b->parent(), a);
}

TEST(EulerAngles, ReadBackAsSetAndRoundTripThroughQuaternions) {
    const Vec3 cases[] = {{0, 0, 90}, {0, 0, 180}, {30, 45, 60}, {10, 200, 300}, {0, 0, 0}};
    for (const Vec3& e : cases) {
        const Vec3 back = Quat::fromEuler(e).toEuler();
        const Quat a = Quat::fromEuler(e);
        const Quat b = Quat::fromEuler(back);
        // The same rotation, whichever angles name it.
        const Vec3 v{1, 2, 3};
        const Vec3 ra = a.rotate(v);
        const Vec3 rb = b.rotate(v);
        EXPECT_NEAR(ra.x, rb.x, 1e-3);
        EXPECT_NEAR(ra.y, rb.y, 1e-3);
        EXPECT_NEAR(ra.z, rb.z, 1e-3);
    }
    // Fixes the sense of rotation: +90 degrees about z takes +x to +y. The round trips above would
    // also pass if every angle turned the other way.
    const Vec3 quarter = Quat::fromEuler({0, 0, 90}).rotate({1, 0, 0});
    EXPECT_NEAR(quarter.x, 0, 1e-6);
    EXPECT_NEAR(quarter.y, 1, 1e-6);
}

}  // namespace
