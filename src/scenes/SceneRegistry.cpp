/*
 * Hands the game's scene builders to the world's scene director and its object templates to the
 * template library. It has to run before the first of those scenes or templates is asked for.
 */
#include "scenes/SceneRegistry.h"

#include "platform/objects/World.h"
#include "scenes/AdManagerTemplate.h"
#include "scenes/BoardTemplates.h"
#include "scenes/GameScene.h"
#include "scenes/LoadingScene.h"
#include "scenes/MenuLayerScene.h"
#include "scenes/MenuScene.h"
#include "scenes/SaveNoticeTemplate.h"
#include "scenes/SessionTemplates.h"
#include "scenes/SettingsLayout.h"
#include "scenes/SplashScene.h"

namespace Scenes {

void registerAll(platform::World& world) {
    SplashScene::registerScene(world.scenes());
    LoadingScene::registerScene(world.scenes());
    GameScene::registerScene(world.scenes());
    MenuScene::registerScene(world.scenes());
    MenuLayerScene::registerScene(world.scenes());
    // SettingsLayout registers twice: a preview among the scenes here, and its templates with the
    // library below.
    SettingsLayout::registerPreview(world.scenes());
    AdManagerTemplate::registerWith(world.templates());
    SaveNoticeTemplate::registerWith(world.templates());
    BoardTemplates::registerWith(world.templates());
    SessionTemplates::registerWith(world.templates());
    SettingsLayout::registerTemplates(world.templates());
}

}  // namespace Scenes
