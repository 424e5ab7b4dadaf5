#include "session/LoseWindow.h"

#include "platform/FadeGroup.h"
#include "platform/SceneObject.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "platform/ui/UiLabel.h"
#include "session/GameManager.h"
#include "session/LastLook.h"
#include "session/NewGameWindow.h"

LoseWindow* LoseWindow::instance = nullptr;

LoseWindow::~LoseWindow() {
    if (instance == this) instance = nullptr;
}

void LoseWindow::whenCreated() {
    instance = this;
}

void LoseWindow::show() {
    if (GameManager::instnace != nullptr) GameManager::instnace->setBoardActive(false);
    if (platform::UiLabel* label = timeTxt.get(); label != nullptr && GameManager::instnace)
        label->setText(GameManager::FormatTime(GameManager::instnace->GameTime()));
    if (LastLook* look = component<LastLook>()) look->reset();
    platform::FadeGroup* group = popup.get();
    if (group == nullptr) return;
    platform::TweenManager& tweens = world().tweens();
    tweens.fade(*group, 1.0f, 0.3f);
    tweens.scale(group->object(), platform::Vec3{1, 1, 0}, 0.5f);
}

void LoseWindow::hide() {
    if (GameManager::instnace != nullptr) GameManager::instnace->setBoardActive(true);
    const platform::Handle<LoseWindow> self(this);
    auto whenGone = [self] {
        LoseWindow* window = self.get();
        if (window == nullptr) return;
        window->object().setActive(false);
        GameManager* manager = GameManager::instnace;
        if (manager != nullptr && manager->Window.size() > GameManager::kNewGameWindow) {
            if (platform::SceneObject* next = manager->Window[GameManager::kNewGameWindow].get())
                next->setActive(true);
        }
        if (NewGameWindow::instnace != nullptr) NewGameWindow::instnace->Show();
    };
    platform::FadeGroup* group = popup.get();
    if (group == nullptr) {
        whenGone();
        return;
    }
    platform::TweenManager& tweens = world().tweens();
    tweens.fade(*group, 0.0f, 0.3f);
    tweens.scale(group->object(), platform::Vec3{0, 0, 0}, 0.5f).whenCompleted(whenGone);
}
