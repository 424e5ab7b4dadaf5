/*
 * Drives a World through its SceneDirector and checks when scenes are built, replaced and torn
 * down. The fixture registers small scenes whose root carries a component that writes its creation
 * and destruction into a shared journal, so a test can compare the exact order of events with an
 * expected list. Loads asked between frames act at once, while those asked inside a frame, in the
 * background or as unloads need world.step() calls to take effect. Most tests therefore ask, clear
 * the journal, step and then look at the journal, the open scenes and the active scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/objects/Scene.h"
#include "platform/objects/SceneDirector.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"

using namespace platform;

namespace {

// Writes its hooks into a shared journal; can run a piece of work every frame.
class Probe : public Component {
public:
    // The journal is held by reference, so it must outlive each component: even the last
    // destruction writes to it.
    Probe(std::vector<std::string>& journal, std::string tag)
        : journal_(journal), tag_(std::move(tag)) {}
    std::function<void(Probe&)> onFrame;
    void note(const std::string& what) { journal_.push_back(tag_ + ":" + what); }

protected:
    void whenCreated() override { note("created"); }
    // Without onFrame a frame leaves no trace, so the journals below show frames only for the
    // components a test gave work to.
    void everyFrame() override {
        if (onFrame) onFrame(*this);
    }
    void whenDestroyed() override { note("destroyed"); }

private:
    std::vector<std::string>& journal_;
    std::string tag_;
};

class SceneDirectorTest : public ::testing::Test {
protected:
    // The sink swallows the output, but keepLines lets errorCount() read back what was logged. The
    // builders registered here run later, at each load of their scene, and so write into the
    // journal as it stands then.
    SceneDirectorTest() {
        world.log().setSink([](Log::Level, const std::string&) {});
        world.log().keepLines(true);
        for (const char* name : {"A", "B", "C"}) {
            // name is captured as a pointer, which stays valid after the loop because it points at
            // a string literal.
            scenes().registerScene(name, [this, name](Scene& scene) {
                SceneObject::createIn(scene, std::string(name) + "-root")
                    ->addComponent<Probe>(journal, name);
            });
        }
    }

    SceneDirector& scenes() { return world.scenes(); }
    bool loaded(const std::string& name) const { return world.findScene(name) != nullptr; }
    // Gives null when the scene is not open. For an open one it expects a root called after the
    // scene with "-root" added, as the fixture's builders make it: "A" has "A-root".
    Probe* probeOf(const std::string& scene) {
        Scene* s = world.findScene(scene);
        return s == nullptr ? nullptr : s->findRoot(scene + "-root")->component<Probe>();
    }
    // Counts over all lines kept since the fixture was built, so the tests compare running totals
    // and not the errors of one call.
    std::size_t errorCount() {
        std::size_t n = 0;
        for (const auto& line : world.log().lines()) n += line.level == Log::Level::Error ? 1 : 0;
        return n;
    }

    // Before the world, which writes to it as it goes.
    std::vector<std::string> journal;
    World world;
};

// Two scenes are open before the Single load, which shows that it closes the added one as well as
// the active one. The object marked as kept came from C and must outlive it.
TEST_F(SceneDirectorTest, SingleLoadReplacesEveryOpenSceneButKeptObjectsSurvive) {
    scenes().load("A", SceneLoadMode::Single);
    scenes().load("C", SceneLoadMode::Additive);
    SceneObject* kept = SceneObject::createIn(*world.findScene("C"), "kept");
    kept->keepAcrossScenes();
    // The handle tells afterwards whether the object still exists, which the raw pointer could
    // not.
    Handle<SceneObject> keptHandle = kept;
    // Drops the "created" entries of A and C, so that the list compared below holds only what the
    // load of B causes.
    journal.clear();

    scenes().load("B", SceneLoadMode::Single);

    EXPECT_FALSE(loaded("A"));
    EXPECT_FALSE(loaded("C"));
    EXPECT_FALSE(loaded("Start"));
    ASSERT_TRUE(loaded("B"));
    EXPECT_EQ(&scenes().activeScene(), world.findScene("B"));
    EXPECT_TRUE(keptHandle);
    EXPECT_EQ(world.loadedScenes().size(), 2u);  // the kept scene and B
    // The old scenes go before the new one is built, so a component that clears a static
    // pointer to itself when destroyed never clears its successor's.
    EXPECT_EQ(journal, (std::vector<std::string>{"A:destroyed", "C:destroyed", "B:created"}));
}

TEST_F(SceneDirectorTest,
       AdditiveLoadKeepsTheActiveSceneAndObjectsMadeWhileBuildingLandInTheNewScene) {
    // This builder ignores the scene it is given and creates its object without naming one. The
    // object must land in the scene being built, although A is the active scene during and after
    // the load.
    scenes().registerScene("Overlay", [](Scene&) { SceneObject::create("made-without-a-scene"); });
    scenes().load("A", SceneLoadMode::Single);
    Scene* a = world.findScene("A");

    scenes().load("Overlay", SceneLoadMode::Additive);

    EXPECT_EQ(&scenes().activeScene(), a);
    ASSERT_TRUE(loaded("Overlay"));
    EXPECT_NE(world.findScene("Overlay")->findRoot("made-without-a-scene"), nullptr);
    EXPECT_EQ(a->findRoot("made-without-a-scene"), nullptr);
    EXPECT_NE(probeOf("A"), nullptr);
}

// The load is asked from inside a component's frame hook, where tearing down A at once would
// destroy the caller while it runs. The journal shows the order kept instead: the caller finishes,
// the rest of the frame runs, the old scene goes, then B is built, all within one step.
TEST_F(SceneDirectorTest, LoadAskedDuringAFrameHappensAtItsEnd) {
    scenes().load("A", SceneLoadMode::Single);
    // A second component in A, after the caller in frame order, still runs this frame.
    SceneObject::createIn(*world.findScene("A"), "later")
        ->addComponent<Probe>(journal, "later")
        ->onFrame = [](Probe& p) { p.note("frame"); };
    probeOf("A")->onFrame = [this](Probe& self) {
        scenes().load("B", SceneLoadMode::Single);
        self.note("after-load");  // the caller is still alive here
    };
    journal.clear();

    world.step(0.016f);

    EXPECT_EQ(journal, (std::vector<std::string>{"A:after-load", "later:frame", "later:destroyed",
                                                 "A:destroyed", "B:created"}));
    EXPECT_FALSE(loaded("A"));
    EXPECT_EQ(&scenes().activeScene(), world.findScene("B"));
}

// With 4 frames each step adds 0.9 / 4 = 0.225, so the load reaches 0.9 in the fourth step. Steps
// 5 to 12 show that it then waits there without closing A or building B until activation is
// allowed.
TEST_F(SceneDirectorTest, BackgroundLoadHoldsAtActivationProgressUntilAllowed) {
    scenes().load("A", SceneLoadMode::Single);
    scenes().setBackgroundLoadFrames(4);
    auto op = scenes().loadInBackground("B", SceneLoadMode::Single);
    // Has to come before the stepping: a load over 4 frames that may activate is done in its fifth
    // step.
    op->setAllowActivation(false);
    int completions = 0;
    // A counter and not a flag, so that a callback run twice would show.
    op->whenDone([&completions] { ++completions; });
    EXPECT_EQ(op->progress(), 0.0f);

    std::vector<float> seen;
    for (int i = 0; i < 12; ++i) {
        world.step(0.016f);
        seen.push_back(op->progress());
    }
    const std::vector<float> expected{0.225f, 0.45f, 0.675f, 0.9f, 0.9f, 0.9f,
                                      0.9f,   0.9f,  0.9f,   0.9f, 0.9f, 0.9f};
    ASSERT_EQ(seen.size(), expected.size());
    // The steps are fractions that binary floats cannot hold exactly, hence the comparison with a
    // tolerance.
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_FLOAT_EQ(seen[i], expected[i]) << "frame " << i + 1;
    EXPECT_GE(op->progress(), SceneLoad::kActivationProgress);
    EXPECT_FALSE(op->isDone());
    EXPECT_FALSE(loaded("B"));
    EXPECT_TRUE(loaded("A"));

    // Permission followed by a single step is enough to finish: the scene is swapped, the callback
    // has run once and progress goes from 0.9 to 1.
    op->setAllowActivation(true);
    world.step(0.016f);

    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(loaded("B"));
    EXPECT_FALSE(loaded("A"));
    EXPECT_EQ(&scenes().activeScene(), world.findScene("B"));
}

// A load over n frames needs n steps to reach the activation point and one more to activate: 4
// frames take 5 steps. Zero frames count as one, so 0 and 1 both take 2 steps.
TEST_F(SceneDirectorTest, BackgroundLoadWithActivationAllowedFinishesAFrameAfterReachingIt) {
    struct Case {
        int frames;
        int stepsUntilDone;
    };
    for (const Case c : {Case{1, 2}, Case{2, 3}, Case{4, 5}, Case{0, 2}}) {
        SCOPED_TRACE(c.frames);
        // The Single load also closes the C left by the case before, so finding C open below
        // proves that this case loaded it.
        scenes().load("A", SceneLoadMode::Single);
        scenes().setBackgroundLoadFrames(c.frames);
        auto op = scenes().loadInBackground("C", SceneLoadMode::Additive);
        int steps = 0;
        // The limit of 20 turns a load that never finishes into a failed comparison instead of an
        // endless loop.
        while (!op->isDone() && steps < 20) {
            world.step(0.016f);
            ++steps;
        }
        EXPECT_EQ(steps, c.stepsUntilDone);
        EXPECT_TRUE(loaded("C"));
        EXPECT_EQ(&scenes().activeScene(), world.findScene("A"));  // additive
    }
}

TEST_F(SceneDirectorTest, UnloadInBackgroundTakesEffectNextFrame) {
    scenes().load("A", SceneLoadMode::Single);
    scenes().load("B", SceneLoadMode::Additive);
    scenes().load("C", SceneLoadMode::Additive);

    // One unload is asked by name and one by scene. Both only take effect in the next step, in the
    // order they were asked: B goes before A, although A was loaded first. With the active A gone,
    // the remaining C becomes active.
    auto byName = scenes().unloadInBackground("B");
    auto byScene = scenes().unloadInBackground(*world.findScene("A"));  // the active one
    EXPECT_FALSE(byName->isDone());
    EXPECT_TRUE(loaded("B"));
    journal.clear();

    world.step(0.016f);

    EXPECT_TRUE(byName->isDone());
    EXPECT_TRUE(byScene->isDone());
    EXPECT_FALSE(byName->failed());
    EXPECT_EQ(byName->progress(), 1.0f);
    EXPECT_FALSE(loaded("A"));
    EXPECT_FALSE(loaded("B"));
    EXPECT_EQ(&scenes().activeScene(), world.findScene("C"));
    EXPECT_EQ(journal, (std::vector<std::string>{"B:destroyed", "A:destroyed"}));
}

// The Single load closes A before the unload gets its turn. The operation must still report that
// it is done, or a caller waiting for it would wait for ever, and a scene that is already gone is
// no error.
TEST_F(SceneDirectorTest, UnloadOfASceneAlreadyReplacedFinishesQuietly) {
    scenes().load("A", SceneLoadMode::Single);
    auto op = scenes().unloadInBackground("A");
    scenes().load("B", SceneLoadMode::Single);
    world.step(0.016f);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(loaded("B"));
    EXPECT_EQ(errorCount(), 0u);
}

TEST_F(SceneDirectorTest, UnknownNamesLogAnErrorAndChangeNothing) {
    scenes().load("A", SceneLoadMode::Single);
    Scene* a = world.findScene("A");
    EXPECT_FALSE(scenes().isRegistered("Nowhere"));
    EXPECT_TRUE(scenes().isRegistered("A"));

    scenes().load("Nowhere", SceneLoadMode::Single);
    EXPECT_EQ(errorCount(), 1u);
    EXPECT_EQ(&scenes().activeScene(), a);

    // The refused requests return operations that are already done and failed, not null ones, so
    // callers can ask them as usual. Unloading the scene of the kept objects is refused in the
    // same way. Three more errors on top of the first make 4.
    auto load = scenes().loadInBackground("Nowhere", SceneLoadMode::Single);
    auto unload = scenes().unloadInBackground("Nowhere");
    auto kept = scenes().unloadInBackground(world.keptScene());
    EXPECT_EQ(errorCount(), 4u);
    for (const auto& op : {load, unload, kept}) {
        EXPECT_TRUE(op->isDone());
        EXPECT_TRUE(op->failed());
    }
    // A step would carry out anything still queued, so A being active and intact afterwards shows
    // that the refused requests left nothing behind.
    world.step(0.016f);
    EXPECT_EQ(&scenes().activeScene(), a);
    EXPECT_NE(probeOf("A"), nullptr);
    EXPECT_EQ(world.loadedScenes().size(), 2u);
}

TEST_F(SceneDirectorTest, ALoadingSceneCanWaitForALoadAndUnloadItself) {
    // The pattern of the loading screen: an added scene that loads another one added and
    // then removes itself.
    scenes().registerScene("Loading", [this](Scene& scene) {
        auto* p =
            SceneObject::createIn(scene, "Loading-root")->addComponent<Probe>(journal, "Loading");
        // The operation is not there yet when the hook is made. The outer pointer gives the hook a
        // shared slot to fill in its first frame; a plain captured copy could not be assigned,
        // since the lambda is not mutable.
        auto op = std::make_shared<std::shared_ptr<SceneLoad>>();
        p->onFrame = [this, op](Probe& self) {
            if (!*op) *op = scenes().loadInBackground("C", SceneLoadMode::Additive);
            if ((*op)->isDone()) {
                self.note("done");
                // The unload is asked from a component of the very scene that goes. It waits for
                // the next frame but comes before that frame's hooks, or "done" would be noted a
                // second time.
                scenes().unloadInBackground(self.object().scene());
            }
        };
    });
    scenes().load("A", SceneLoadMode::Single);
    scenes().load("Loading", SceneLoadMode::Additive);
    for (int i = 0; i < 10; ++i) world.step(0.016f);
    EXPECT_FALSE(loaded("Loading"));
    EXPECT_TRUE(loaded("C"));
    EXPECT_TRUE(loaded("A"));
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Loading:done"), 1);
}

}  // namespace
