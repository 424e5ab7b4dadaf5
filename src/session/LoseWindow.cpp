/*
 * Brings in the window that ends a lost game and, when it is closed, leads on to the new-game
 * window. show() hides the board, writes the game's time and resets the last look before the
 * tweens start. hide() shows the board again, shrinks the panel and only then asks the host for
 * the next window.
 */
#include "session/LoseWindow.h"

#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/time/Tween.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/UiLabel.h"
#include "session/GameSession.h"
#include "session/LastLook.h"

LoseWindow* LoseWindow::instance = nullptr;

LoseWindow::~LoseWindow() {
    // A newer window may have taken over the pointer, so only its current owner clears it.
    if (instance == this) instance = nullptr;
}

void LoseWindow::whenCreated() {
    instance = this;
}

void LoseWindow::show() {
    GameWindowsHost* game = host.get();
    if (game != nullptr) game->setBoardActive(false);
    if (platform::UiLabel* label = timeTxt.get(); label != nullptr && game != nullptr)
        label->setText(GameSession::FormatTime(game->GameTime()));
    // Passes the host on, since the last look reaches the board only through it.
    if (LastLook* look = component<LastLook>()) look->reset(host);
    platform::FadeGroup* group = popup.get();
    if (group == nullptr) return;
    platform::TweenManager& tweens = world().tweens();
    tweens.fade(*group, 1.0f, 0.3f);
    tweens.scale(group->object(), platform::Vec3{1, 1, 0}, 0.5f);
}

void LoseWindow::hide() {
    if (GameWindowsHost* game = host.get()) game->setBoardActive(true);
    const platform::Handle<LoseWindow> self(this);
    // Deactivates this window before opening the next; without a popup to animate it runs straight
    // away.
    auto whenGone = [self] {
        LoseWindow* window = self.get();
        if (window == nullptr) return;
        window->object().setActive(false);
        if (GameWindowsHost* game = window->host.get()) game->openNewGameWindow();
    };
    platform::FadeGroup* group = popup.get();
    if (group == nullptr) {
        whenGone();
        return;
    }
    platform::TweenManager& tweens = world().tweens();
    tweens.fade(*group, 0.0f, 0.3f);
    // The next step hangs on the 0.5 s scale, not the 0.3 s fade, so the fade is over by then.
    tweens.scale(group->object(), platform::Vec3{0, 0, 0}, 0.5f).whenCompleted(whenGone);
}
