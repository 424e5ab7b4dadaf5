#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/SceneObject.h"
#include "platform/World.h"

using namespace platform;

namespace {

// Writes every hook it receives into a shared journal.
class Recorder : public Component {
public:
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
    World world;
    std::vector<std::string> journal;
};

TEST_F(LifecycleTest, HooksRunInOrderAndDestructionWaitsForTheEndOfTheFrame) {
    SceneObject* o = SceneObject::create("piece");
    o->addComponent<Recorder>(journal);
    EXPECT_EQ(journal, (std::vector<std::string>{"r:created", "r:enabled"}));
    world.step(0.016f);
    world.step(0.016f);
    o->destroy();
    Handle<SceneObject> h = o;
    EXPECT_TRUE(h);  // still there until the end of the frame
    world.step(0.016f);
    EXPECT_FALSE(h);
    EXPECT_EQ(journal, (std::vector<std::string>{"r:created", "r:enabled", "r:first", "r:frame",
                                                 "r:frame", "r:frame", "r:disabled",
                                                 "r:destroyed"}));
}

TEST_F(LifecycleTest, InactiveObjectsWaitForActivationAndDeactivationDisables) {
    SceneObject* parent = SceneObject::create("parent");
    parent->setActive(false);
    SceneObject* child = SceneObject::create("child", parent);
    child->addComponent<Recorder>(journal);
    world.step(0.016f);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->setActive(true);
    world.step(0.016f);
    parent->setActive(false);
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
    b->setParent(a, true);
    const Vec3 p = b->transform().position();
    EXPECT_NEAR(p.x, 4, 1e-4);
    EXPECT_NEAR(p.y, 3, 1e-4);
    const Vec3 local = b->transform().localPosition();
    EXPECT_NEAR(local.x, 0, 1e-4);  // (2, 0) away from a, undone: rotated back and halved
    EXPECT_NEAR(local.y, -1, 1e-4);
    const Vec3 back = a->transform().inverseTransformPoint({4, 3, 0});
    EXPECT_NEAR(back.x, local.x, 1e-4);
    EXPECT_NEAR(back.y, local.y, 1e-4);
}

}  // namespace
