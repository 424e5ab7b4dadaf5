#pragma once

#include <string>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/objects/Component.h"
#include "session/GameWindowsHost.h"

namespace platform {
class FadeGroup;
class SceneObject;
}  // namespace platform

// The gameplay scene's window that starts a new game in a chosen mode without leaving the
// scene (opened when the lose window closes).
class NewGameWindow : public platform::Component {
public:
    // The last one created.
    static NewGameWindow* instnace;

    // The window's panel.
    platform::Handle<platform::FadeGroup> popup;
    // The mode buttons, scaled in after the panel.
    std::vector<platform::Handle<platform::SceneObject>> buttons;
    // The game the window stands over, handed over by the session manager; nothing is asked
    // of a game while none is.
    platform::Handle<GameWindowsHost> host;

    // Hides the board and brings the window in.
    void Show();
    // Shows the board and takes the window away.
    void Hide();
    // A mode button ("EASY" ... "TWOPLAYER" set the mode and write it as "GameType"; any
    // other command keeps both), then a new game and the window goes.
    void MenuBtns(const std::string& btn);

protected:
    void whenCreated() override;
};
