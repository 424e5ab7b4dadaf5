#pragma once

#include "base/Translation.h"
#include "platform/core/Handle.h"
#include "platform/objects/Component.h"
#include "session/GameWindowsHost.h"

namespace platform {
class FadeGroup;
class UiLabel;
}  // namespace platform

// The window of a finished two-player game: who won, and a button for the next game.
class TowPlayersWindow : public platform::Component {
public:
    // The result lines.
    static constexpr const char* kPlayerOneWins = checkers::trMark("Player One Win !");
    static constexpr const char* kPlayerOneLoses = checkers::trMark("Player One Lose !");

    // The live instance, set when the component is created.
    static TowPlayersWindow* instance;

    // The result line.
    platform::Handle<platform::UiLabel> Top;
    // The window's content.
    platform::Handle<platform::FadeGroup> popup;
    // The game's time as the clock showed it when the game ended.
    platform::Handle<platform::UiLabel> timeTxt;
    // The game the window stands over, handed over by the session manager; nothing is asked
    // of a game while none is.
    platform::Handle<GameWindowsHost> host;

    ~TowPlayersWindow() override;

    // Opens the window; `typeWin` is not 0 when player one (the red pieces) won.
    void Show(int typeWin);
    // The window's button: the window goes and a new game starts.
    void Hide();

protected:
    void whenCreated() override;
};
