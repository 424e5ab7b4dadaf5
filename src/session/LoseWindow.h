#pragma once

#include "platform/core/Handle.h"
#include "platform/objects/Component.h"
#include "session/GameWindowsHost.h"

namespace platform {
class FadeGroup;
class UiLabel;
}  // namespace platform

// The window of a game lost to the computer; closing it opens the new-game window.
class LoseWindow : public platform::Component {
public:
    // The live instance, set when the component is created.
    static LoseWindow* instance;

    // The window's content.
    platform::Handle<platform::FadeGroup> popup;
    // The game's time as the clock showed it when the game ended.
    platform::Handle<platform::UiLabel> timeTxt;
    // The game the window stands over, handed over by the session manager; nothing is asked
    // of a game while none is.
    platform::Handle<GameWindowsHost> host;

    ~LoseWindow() override;

    // Hides the board and brings the window in, with the game's time.
    void show();
    // The window's button: the window goes, then the new-game window opens.
    void hide();

protected:
    void whenCreated() override;
};
