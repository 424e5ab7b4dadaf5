#pragma once

#include <string>

#include "platform/core/Handle.h"
#include "platform/objects/Component.h"

namespace platform {
class SceneObject;
class UiLabel;
}  // namespace platform

// One short line shown over a screen for a moment, then gone: what the game says when
// something a player pressed could not be done (a web page that cannot be opened here). A
// new line starts the moment again. Its panel lets the pointer through, so it never stands
// in the way of the next press; the component sits on an object that stays shown, and
// shows and hides the panel.
class NoticeLine : public platform::Component {
public:
    // Seconds of real time a line stays shown.
    static constexpr double kShownSeconds = 3.0;

    // The line's panel, hidden while no line is shown, and its text.
    platform::Handle<platform::SceneObject> panel;
    platform::Handle<platform::UiLabel> text;

    // Shows `line` for kShownSeconds.
    void Show(const std::string& line);
    // Whether a line is shown now.
    bool Showing() const { return showing; }

protected:
    void beforeFirstFrame() override;
    void everyFrame() override;

private:
    double shownAt = 0;
    bool showing = false;
};
