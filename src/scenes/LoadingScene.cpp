#include "scenes/LoadingScene.h"

#include "base/Translation.h"
#include "platform/objects/Scene.h"
#include "platform/objects/SceneDirector.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSlider.h"
#include "scenes/SceneLayout.h"
#include "shell/Loading.h"

using namespace platform;
using checkers::trMark;
using SceneLayout::element;
using SceneLayout::image;
using SceneLayout::label;
using SceneLayout::stretched;

void LoadingScene::registerScene(SceneDirector& scenes) {
    scenes.registerScene(Loading::kSceneName, build);
}

void LoadingScene::build(Scene& scene) {
    World& world = scene.world();
    SceneObject* canvas = SceneObject::createIn(scene, "Canvas");
    canvas->addComponent<Canvas>();

    // Dims and blocks the screen below while the next one loads.
    image(world, stretched("Shade", canvas), nullptr, {0, 0, 0, 0.7f})->setCatchesPointer(true);

    label(element("Loading Text", canvas, {540, 1040}, {900, 100}), trMark("Loading..."), 64,
          {0.98f, 0.95f, 0.86f, 1});

    // The progress slider: a track, a fill area, and a fill stretched by the slider.
    SceneObject* sliderObject = element("Progress", canvas, {540, 920}, {760, 56});
    image(world, sliderObject, "UI/Bar_Back");
    SceneObject* fillArea = stretched("Fill Area", sliderObject);
    SceneObject* fillObject = stretched("Fill", fillArea);
    image(world, fillObject, "UI/Bar_Fill");
    auto* slider = sliderObject->addComponent<UiSlider>();
    slider->setFillRect(fillObject->component<UiRect>());
    // Shows progress only; the player cannot drag it.
    slider->setInteractable(false);
    slider->setValueQuietly(0);

    auto* loading = canvas->addComponent<Loading>();
    loading->progressBar = slider;
}
