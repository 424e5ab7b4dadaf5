#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "persistence/PrefsKeys.h"
#include "platform/core/Log.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/media/Resources.h"
#include "platform/objects/Scene.h"
#include "platform/objects/SceneDirector.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/services/RecordingAdvertising.h"
#include "platform/services/RecordingQuit.h"
#include "platform/services/Services.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiPlacement.h"
#include "platform/ui/UiRect.h"
#include "scenes/SceneRegistry.h"
#include "shell/AdManager.h"
#include "shell/GameController.h"
#include "shell/MessageEventMgr.h"
#include "shell/SoundController.h"
#include "support/TempAssets.h"

// A headless world with every scene registered and a small asset folder: the click sound,
// and background, board and piece pictures told apart by their widths (backgrounds 300 + i,
// boards 100 + i). "GameScene" and "Menu" are stand-ins that only make a root object named
// after themselves, so a test sees which one opened. The advertising object of the whole
// run exists, with a cool-down long enough that a second advert in a test is refused.
class ScreensFixture : public ::testing::Test {
public:
    ScreensFixture() {
        GameController::DestroyInstanceForTests();
        SoundController::resetApplicationQuitForTests();
        for (const char* name :
             {"click", "lose", "winmaster", "slide", "queen2", "win", "eat", "king", "error"})
            assets.writeWav(std::string("Sounds/") + name + ".wav", 800);
        for (int i = 0; i < 3; ++i) {
            assets.writePng("skin/Backgrounds/" + std::to_string(i) + ".png", 300 + i, 100);
            assets.writePng("skin/board/" + std::to_string(i) + ".png", 100 + i, 100);
            assets.writePng("skin/piece/" + std::to_string(i) + ".png", 50 + i, 50);
        }
        backend = std::make_unique<platform::HeadlessBackend>();
        backend->setScreenSize(1080, 1920);
        world().log().setSink([](platform::Log::Level, const std::string&) {});
        world().log().keepLines(true);
        world().resources().setRoot(assets.root());
        Scenes::registerAll(world());
        for (const char* name : {kGameScene, kSettingsScene}) {
            const std::string root = std::string(name) + " root";
            world().scenes().registerScene(
                name, [root](platform::Scene& s) { platform::SceneObject::createIn(s, root); });
        }
        world().scenes().setBackgroundLoadFrames(1);
        platform::SceneObject* ads = platform::SceneObject::create("AdManager");
        auto* manager = ads->addComponent<AdManager>();
        manager->MinimumToShowInt = 100;
        manager->MaxmumToShowInt = 1000;
        backend->step();
    }
    ~ScreensFixture() override {
        backend.reset();
        MessageEvent::MessageEventMgr::Default().DestroyInstance();
        GameController::DestroyInstanceForTests();
    }

    static constexpr const char* kGameScene = "GameScene";
    static constexpr const char* kSettingsScene = "Menu";

    platform::World& world() { return backend->world(); }
    platform::PreferenceStore& prefs() { return world().prefs(); }
    GameController& controller() { return GameController::Instance(); }
    platform::RecordingAdvertising& ads() {
        return dynamic_cast<platform::RecordingAdvertising&>(world().services().advertising());
    }
    platform::RecordingQuit& quit() {
        return dynamic_cast<platform::RecordingQuit&>(world().services().quit());
    }
    int clicks() { return backend->audio().playCount("click"); }

    // Whether the scene `name` is open.
    bool open(const std::string& name) { return world().findScene(name) != nullptr; }
    // Whether one of the stand-in scenes is open.
    bool gameOpen() { return open(kGameScene); }

    // Opens `sceneName` at once, as a scene change does, and runs its first frame.
    void enter(const std::string& sceneName) {
        world().scenes().load(sceneName);
        backend->step();
    }
    // Frames of 1/60 s until `seconds` have passed.
    void run(double seconds) { backend->run(seconds); }

    // The object named `name` anywhere in the open scenes, or null.
    platform::SceneObject* find(const std::string& name) {
        for (const auto& s : world().loadedScenes())
            if (platform::SceneObject* o = s->find(name)) return o;
        return nullptr;
    }
    // The object named `name` under `parent` (any depth), or null.
    static platform::SceneObject* under(platform::SceneObject* parent, const std::string& name) {
        if (parent == nullptr) return nullptr;
        for (std::size_t i = 0; i < parent->childCount(); ++i) {
            platform::SceneObject* c = parent->child(i);
            if (c->name() == name) return c;
            if (platform::SceneObject* deeper = under(c, name)) return deeper;
        }
        return nullptr;
    }

    // A real click (press and release frames) in the middle of where `o` shows.
    void clickOn(platform::SceneObject* o) {
        ASSERT_NE(o, nullptr);
        const auto* rect = o->component<platform::UiRect>();
        ASSERT_NE(rect, nullptr);
        const platform::Vec2 at = platform::UiPlacement::shownRect(*rect).center();
        const float factor = static_cast<float>(world().screen().height) / 1920.0f;
        backend->click(at * factor);
        backend->stepFrames(2);
    }

    TempAssets assets;
    std::unique_ptr<platform::HeadlessBackend> backend;
};
