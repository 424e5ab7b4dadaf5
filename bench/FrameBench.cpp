// One frame of the engine with a busy scene: 1,000 objects with a small every-frame
// component, 200 running tweens and 100 routines waiting on the clock.
#include <benchmark/benchmark.h>

#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/TweenManager.h"
#include "platform/World.h"

using namespace platform;

namespace {

// A component with the kind of work a piece view does every frame: read its transform.
class Bobber : public Component {
public:
    float sum = 0;

protected:
    void everyFrame() override { sum += transform().localPosition().y; }
};

Routine waitLong() {
    for (;;) co_await waitSeconds(1000.0f);
}

void BM_FrameBusyScene(benchmark::State& state) {
    World world;
    SceneObject* root = SceneObject::create("board");
    std::vector<SceneObject*> objects;
    for (int i = 0; i < 1000; ++i) {
        SceneObject* o = SceneObject::create("piece", root);
        o->transform().setLocalPosition({static_cast<float>(i % 10), static_cast<float>(i / 10), 0});
        auto* b = o->addComponent<Bobber>();
        if (i < 100) b->startRoutine(waitLong());
        objects.push_back(o);
    }
    for (int i = 0; i < 200; ++i) {
        world.tweens().moveLocal(*objects[static_cast<std::size_t>(i)], {5, 5, 0}, 0.4f).loopsYoyo();
    }
    world.step(1.0f / 60);  // first frames are special: every component starts
    for (auto _ : state) world.step(1.0f / 60);
    state.counters["tweens"] = static_cast<double>(world.tweens().count());
}

}  // namespace

BENCHMARK(BM_FrameBusyScene)->Unit(benchmark::kMicrosecond);
