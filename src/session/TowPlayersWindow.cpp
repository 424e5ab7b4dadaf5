/*
 * Opens and closes the result window of a two-player game. Show takes the board out of play, asks
 * for an advert, brings the content in and fills the texts. Hide gives the board back and, once
 * the content has shrunk, has the host make a new one. Both reach their parts through handles, and
 * an empty one skips only its own step.
 */
#include "session/TowPlayersWindow.h"

#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/time/Tween.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/UiLabel.h"
#include "session/GameSession.h"
#include "session/LastLook.h"
#include "shell/AdManager.h"

TowPlayersWindow* TowPlayersWindow::instance = nullptr;

TowPlayersWindow::~TowPlayersWindow() {
    // A newer window may have taken over the pointer, and its entry must survive this one's end.
    if (instance == this) instance = nullptr;
}

void TowPlayersWindow::whenCreated() {
    instance = this;
}

void TowPlayersWindow::Show(int typeWin) {
    if (GameWindowsHost* game = host.get()) game->setBoardActive(false);
    if (AdManager::instance != nullptr) AdManager::instance->ShowInt();
    if (platform::FadeGroup* group = popup.get()) {
        platform::TweenManager& tweens = world().tweens();
        tweens.fade(*group, 1.0f, 0.3f);
        tweens.scale(group->object(), 1.0f, 0.5f);
    }
    if (platform::UiLabel* label = Top.get())
        label->setMessage(typeWin != 0 ? kPlayerOneWins : kPlayerOneLoses);
    if (platform::UiLabel* label = timeTxt.get(); label != nullptr && host.get() != nullptr)
        label->setText(GameSession::FormatTime(host.get()->GameTime()));
    if (LastLook* look = component<LastLook>()) look->reset(host);
}

void TowPlayersWindow::Hide() {
    if (GameWindowsHost* game = host.get()) game->setBoardActive(true);
    // The window can be destroyed before the tween ends, so the callback looks it up again through
    // a handle.
    const platform::Handle<TowPlayersWindow> self(this);
    auto whenGone = [self] {
        TowPlayersWindow* window = self.get();
        if (window == nullptr) return;
        if (GameWindowsHost* game = window->host.get()) game->RegenBoard();
        window->object().setActive(false);
    };
    platform::FadeGroup* group = popup.get();
    // Without content there is no tween to wait for, so the closing steps run at once.
    if (group == nullptr) {
        whenGone();
        return;
    }
    platform::TweenManager& tweens = world().tweens();
    tweens.fade(*group, 0.0f, 0.3f);
    tweens.scale(group->object(), 0.0f, 0.25f).whenCompleted(whenGone);
}
