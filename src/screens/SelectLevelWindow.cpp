/*
 * Slides a window's panel in and out and, on the way out, can start a game. show() records the
 * panel's x in startedPos and hide() slides back to it, so show() has to come first. What follows
 * a hide waits until the slide ends.
 */
#include "screens/SelectLevelWindow.h"

#include "persistence/PrefsKeys.h"
#include "platform/objects/SceneDirector.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/Transform.h"
#include "platform/objects/World.h"
#include "platform/store/PreferenceStore.h"
#include "platform/time/Tween.h"
#include "platform/ui/FadeGroup.h"

namespace {

constexpr const char* kGameScene = "GameScene";

}  // namespace

void SelectLevelWindow::show() {
    object().setActive(true);
    platform::FadeGroup* group = popup.get();
    if (group == nullptr) return;
    platform::TweenManager& tweens = world().tweens();
    tweens.fade(*group, 1.0f, kShowFadeSeconds);
    platform::SceneObject& panel = group->object();
    // Read before the slide moves the panel: from x = -900, say, it goes to 0 here and hide()
    // returns it to -900.
    startedPos = panel.transform().localPosition().x;
    tweens.moveLocalAxis(panel, platform::TweenManager::Axis::X, 0.0f, kShowSlideSeconds);
}

void SelectLevelWindow::hide(const std::string& lvl) {
    platform::FadeGroup* group = popup.get();
    const platform::Handle<SelectLevelWindow> self(this);
    // This can run after hide() has returned, so it holds copies: the word, and a handle checked
    // in case the window is gone.
    auto finish = [self, lvl] {
        SelectLevelWindow* window = self.get();
        if (window == nullptr) return;
        platform::World& w = window->world();
        if (lvl == "Close") {
            window->object().setActive(false);
            return;
        }
        w.prefs().setString(PrefsKeys::GameType, lvl);
        window->object().setActive(false);
        w.tweens().stopAll();
        w.scenes().load(kGameScene);
    };
    if (group == nullptr) {
        finish();
        return;
    }
    platform::TweenManager& tweens = world().tweens();
    tweens.fade(*group, 0.0f, kHideFadeSeconds);
    // Tied to the slide because it outlasts the fade, 0.5 s against 0.3 s.
    tweens
        .moveLocalAxis(group->object(), platform::TweenManager::Axis::X, startedPos,
                       kHideSlideSeconds)
        .whenCompleted(finish);
}
