#include "session/NewGameWindow.h"

#include "persistence/GameTypes.h"
#include "persistence/PrefsKeys.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/store/PreferenceStore.h"
#include "platform/time/Tween.h"
#include "platform/ui/FadeGroup.h"
#include "shell/AdManager.h"
#include "shell/GameController.h"

NewGameWindow* NewGameWindow::instnace = nullptr;

void NewGameWindow::whenCreated() {
    instnace = this;
}

void NewGameWindow::Show() {
    if (GameWindowsHost* game = host.get()) game->setBoardActive(false);
    object().setActive(true);
    platform::FadeGroup* group = popup.get();
    if (group == nullptr) return;
    platform::TweenManager& tweens = world().tweens();
    tweens.fade(*group, 1.0f, 0.3f);
    platform::SceneObject& panel = group->object();
    panel.transform().setLocalScale({0, 0, 0});
    const platform::Handle<NewGameWindow> self(this);
    tweens.scale(panel, 1.0f, 0.5f).ease(platform::Ease::OutBack).whenCompleted([self] {
        NewGameWindow* window = self.get();
        if (window == nullptr) return;
        for (const auto& button : window->buttons) {
            if (platform::SceneObject* b = button.get())
                window->world().tweens().scale(*b, 1.0f, 0.25f);
        }
    });
}

void NewGameWindow::Hide() {
    if (GameWindowsHost* game = host.get()) game->setBoardActive(true);
    platform::TweenManager& tweens = world().tweens();
    for (const auto& button : buttons) {
        if (platform::SceneObject* b = button.get()) tweens.scale(*b, 0.0f, 0.1f);
    }
    platform::FadeGroup* group = popup.get();
    if (group == nullptr) {
        object().setActive(false);
        return;
    }
    tweens.fade(*group, 0.0f, 0.3f);
    const platform::Handle<NewGameWindow> self(this);
    tweens.scale(group->object(), 0.0f, 0.2f).whenCompleted([self] {
        if (NewGameWindow* window = self.get()) window->object().setActive(false);
    });
}

void NewGameWindow::MenuBtns(const std::string& btn) {
    if (const auto mode = ParseGameModeType(btn)) {
        GameController::Instance().setCurrentMode(*mode);
        // Written as the menu writes it: Continue, and the game screen's next start, come
        // back to the level chosen here, whose game is saved as it is played.
        platform::PreferenceStore& prefs = world().prefs();
        prefs.setString(PrefsKeys::GameType, btn);
        prefs.save();
    }
    // The new board also forgets the last game's snapshot, so that leaving before the new
    // game's first turn cannot save the old game under the new mode.
    if (GameWindowsHost* game = host.get()) game->startChosenGame();
    if (AdManager::instance != nullptr) AdManager::instance->ShowInt();
    world().prefs().setString(PrefsKeys::Mode, btn);
    Hide();
}
