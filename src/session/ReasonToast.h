#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace platform {
class SceneObject;
class UiLabel;
}  // namespace platform
class CheckerBoard;
class GameManager;

// The line on the game screen that says why the board refused a press. It listens to the
// board of the session manager (a new game brings a new board), shows the reason for two
// seconds of real time and then hides; a new refusal starts the two seconds again. It is
// laid outside the board and lets the pointer through, so it never stands in the way of the
// next press. The settings switch "Why not" turns it off.
class ReasonToast : public platform::Component {
public:
    // Seconds a reason stays shown.
    static constexpr double kShownSeconds = 2.0;

    // The session manager whose board is heard.
    platform::Handle<GameManager> manager;
    // The toast's panel, hidden while no reason is shown, and its text.
    platform::Handle<platform::SceneObject> panel;
    platform::Handle<platform::UiLabel> text;

    // Shows `reason` for kShownSeconds, when the switch is on.
    void Show(const std::string& reason);
    // Whether a reason is shown now.
    bool Showing() const;

protected:
    void beforeFirstFrame() override;
    void everyFrame() override;

private:
    void hearBoard();

    platform::Handle<CheckerBoard> heard;
    double shownAt = 0;
    bool showing = false;
};
