#pragma once

#include <optional>

#include "base/Translation.h"
#include "platform/core/Handle.h"
#include "platform/objects/Component.h"
#include "session/GameWindowsHost.h"

namespace platform {
class FadeGroup;
class SceneObject;
class UiImage;
}  // namespace platform

// The last look at the board from a window that closes a game (win, lose, two players):
// its "Board" button fades the window out and shows the board as the game ended, and the
// next press anywhere brings the window back. The board stays stopped all the while.
class LastLook : public platform::Component {
public:
    // The button's caption.
    static constexpr const char* kCaption = checkers::trMark("Board");
    // Seconds the window takes to fade out or back in.
    static constexpr float kFadeSeconds = 0.3f;

    // The window's content, its dimmed backdrop, and the full-screen catcher of the press
    // that ends the look (hidden until then).
    platform::Handle<platform::FadeGroup> popup;
    platform::Handle<platform::UiImage> backdrop;
    platform::Handle<platform::SceneObject> catcher;

    // The button: the window fades out and the board shows.
    void look();
    // The press while looking: the board goes and the window fades back in.
    void back();
    // Whether the board is being looked at.
    bool looking() const;
    // The window opens (again) over `game`, whose board the look shows: no look under way,
    // the backdrop dimmed as laid out.
    void reset(platform::Handle<GameWindowsHost> game);

private:
    // The game the window stands over, handed on by the window when it opens.
    platform::Handle<GameWindowsHost> host;
    // The backdrop's opacity as laid out, taken at the first look.
    std::optional<float> backdropAlpha;
};
