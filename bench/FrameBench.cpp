// One frame of the engine with a busy scene: 1,000 objects with a small every-frame
// component, 200 running tweens and 100 routines waiting on the clock. And the drawing of a
// frame: a board's worth of pictures and a win's confetti turned into the draw list.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/media/DrawList.h"
#include "platform/objects/Routine.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/time/TweenManager.h"
#include "platform/view/Camera.h"
#include "platform/view/FrameDrawing.h"
#include "platform/view/ImageRenderer.h"
#include "platform/view/ParticleEffect.h"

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
        o->transform().setLocalPosition(
            {static_cast<float>(i % 10), static_cast<float>(i / 10), 0});
        auto* b = o->addComponent<Bobber>();
        if (i < 100) b->startRoutine(waitLong());
        objects.push_back(o);
    }
    for (int i = 0; i < 200; ++i) {
        world.tweens()
            .moveLocal(*objects[static_cast<std::size_t>(i)], {5, 5, 0}, 0.4f)
            .loopsYoyo();
    }
    world.step(1.0f / 60);  // first frames are special: every component starts
    for (auto _ : state) world.step(1.0f / 60);
    state.counters["tweens"] = static_cast<double>(world.tweens().count());
}

// The scene part of a frame's draw list: 100 squares and 24 pieces under a board object
// (their world places go through the board), and confetti of `state.range(0)` particles.
void BM_DrawScene(benchmark::State& state) {
    World world;
    world.screen() = ScreenSize{1080, 1920};
    SceneObject* cam = SceneObject::create("Main Camera");
    cam->transform().setPosition({0, 0, -10});
    auto* camera = cam->addComponent<Camera>();
    camera->setOrthographicSize(8);
    camera->setMain(true);

    const auto square = std::make_shared<const Picture>(Picture{"square", "square.png", 64, 64});
    const auto piece = std::make_shared<const Picture>(Picture{"piece", "piece.png", 56, 56});
    SceneObject* board = SceneObject::create("board");
    board->transform().setPosition({-4.5f, -4.5f, 0});
    for (int i = 0; i < 124; ++i) {
        SceneObject* o = SceneObject::create(i < 100 ? "square" : "piece", board);
        const int at = i < 100 ? i : (i - 100) * 2;
        o->transform().setLocalPosition(
            {static_cast<float>(at % 10), static_cast<float>(at / 10), 0});
        auto* r = o->addComponent<ImageRenderer>();
        r->setPicture(i < 100 ? square : piece);
        r->setDrawingOrder(i < 100 ? 0 : 1);
    }

    SceneObject* burst = SceneObject::create("confetti");
    auto* confetti = burst->addComponent<ParticleEffect>();
    confetti->setPicture(std::make_shared<const Picture>(Picture{"bit", "bit.png", 8, 4}));
    confetti->setMaxParticles(static_cast<int>(state.range(0)));
    confetti->setBurstCount(static_cast<int>(state.range(0)));
    confetti->setLifetime({100, 100});
    confetti->setSpawnArea({8, 8});
    confetti->setStartRotation({0, 360});
    confetti->setDrawingOrder(2);
    confetti->setSeed(7);
    world.step(1.0f / 60);
    confetti->play();
    world.step(1.0f / 60);

    DrawList list;
    for (auto _ : state) {
        list.clear();
        FrameDrawing::appendScene(world, list);
        benchmark::DoNotOptimize(list.commands().data());
    }
    state.counters["drawn"] = static_cast<double>(list.commands().size());
}

}  // namespace

BENCHMARK(BM_FrameBusyScene)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawScene)->Arg(0)->Arg(500)->Unit(benchmark::kMicrosecond);
