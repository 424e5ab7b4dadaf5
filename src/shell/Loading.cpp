#include "shell/Loading.h"

#include <memory>

#include "platform/objects/World.h"
#include "platform/ui/UiSlider.h"

std::string Loading::sceneNameToLoad;
platform::SceneLoadMode Loading::loadSceneMode = platform::SceneLoadMode::Single;

void Loading::beforeFirstFrame() {
    startRoutine(loadRequested());
}

platform::Routine Loading::loadRequested() {
    platform::SceneDirector& scenes = world().scenes();
    const std::shared_ptr<platform::SceneLoad> load =
        scenes.loadInBackground(sceneNameToLoad, loadSceneMode);
    for (;;) {
        // A single load has already replaced this scene (and ended this routine); an added
        // one leaves it open, so it closes itself.
        if (load->isDone()) {
            scenes.unloadInBackground(kSceneName);
            co_return;
        }
        if (progressBar != nullptr) progressBar->setValue(load->progress());
        co_await platform::nextFrame();
    }
}
