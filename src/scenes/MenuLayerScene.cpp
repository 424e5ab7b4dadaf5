/*
 * Picks the screen when the scene is built, not when it is registered: the settings screen if the
 * controller's current name is Settings, the stage screen for any other name.
 */
#include "scenes/MenuLayerScene.h"

#include "platform/SceneDirector.h"
#include "scenes/SettingsLayout.h"
#include "scenes/StageScreenLayout.h"
#include "shell/GameController.h"
#include "shell/ScenceName.h"

void MenuLayerScene::registerScene(platform::SceneDirector& scenes) {
    scenes.registerScene(kSceneName, build);
}

void MenuLayerScene::build(platform::Scene& scene) {
    if (GameController::Instance().CurrentSceneName() == ScenceName::Settings) {
        Scenes::SettingsLayout::build(scene);
    } else {
        Scenes::StageScreenLayout::build(scene);
    }
}
