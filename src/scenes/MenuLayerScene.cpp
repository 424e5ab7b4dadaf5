/*
 * Registers one builder for two screens. The controller's scene name must already be set when
 * build runs: Settings picks the settings screen, any other name the stage screen.
 */
#include "scenes/MenuLayerScene.h"

#include "platform/objects/SceneDirector.h"
#include "scenes/SettingsLayout.h"
#include "scenes/StageScreenLayout.h"
#include "shell/GameController.h"
#include "shell/ScenceName.h"

void MenuLayerScene::registerScene(platform::SceneDirector& scenes) {
    scenes.registerScene(kSceneName, build);
}

void MenuLayerScene::build(platform::Scene& scene) {
    GameController& app = GameController::Instance();
    if (app.CurrentSceneName() == ScenceName::Settings) {
        Scenes::SettingsLayout::build(scene, app);
    } else {
        Scenes::StageScreenLayout::build(scene, app);
    }
}
