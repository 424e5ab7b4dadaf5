#pragma once

#include <vector>

#include "platform/core/Handle.h"

namespace platform {

class SceneObject;
class UiControl;
class World;

// Moving through the controls of the current screen from the keyboard: Tab goes to the
// next button, switch or list, Shift+Tab to the previous one, from the top of the screen
// down and left to right in a row, round at the ends; Enter or Space then works the focused
// control (a button is clicked, a switch flips, a list selects its next option, round at
// the end) and is taken from the frame's keys, so nothing else reads it. The controls of
// the current screen are those the pointer could press now: shown, usable, and the topmost
// object under their middle (a window's backdrop hides the screen behind it). The focused
// control wears an outline frame over it, made the first time it is focused. An arrow key drops the
// focus, handing Enter back to the game's board.
class UiKeyFocus {
public:
    // The outline's picture and the name of its object, a child of the focused button.
    static constexpr const char* kFramePicture = "UI/Select_Frame";
    static constexpr const char* kFrameName = "Key Focus Frame";

    // This frame's keys; called by UiInput::dispatch before the pointer is handed out.
    void update(World& world);

    // The focused control, or null (none yet, or it went away).
    UiControl* focused() const { return focused_.get(); }
    // The controls Tab goes through now, in its order.
    static std::vector<UiControl*> reachable(World& world);
    // Works a control as Enter does; false for a kind Tab does not stop at.
    static bool activate(UiControl& control);

private:
    void focus(World& world, UiControl* control);

    Handle<UiControl> focused_;
    Handle<SceneObject> frame_;
};

}  // namespace platform
