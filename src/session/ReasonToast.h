#pragma once

#include <string>

#include "platform/core/Handle.h"
#include "platform/objects/Component.h"
#include "rules/WhyNot.h"

namespace platform {
class SceneObject;
class UiLabel;
}  // namespace platform
class CheckerBoard;
class GameManager;

// The line on the game screen that says why the board refused a press. It listens to the
// board of the session manager (a new game brings a new board), shows the reason for two
// seconds of real time and then hides; a new refusal starts the two seconds again. The
// pieces the reason is about are marked on the board for as long as the line shows, and the
// line words them as "the marked piece"; a turn played or taken back ends both at once,
// since the reason was about the position before it. It is laid outside the board and lets
// the pointer through, so it never stands in the way of the next press. The settings switch
// "Why not" turns it off.
class ReasonToast : public platform::Component {
public:
    // Seconds a reason stays shown.
    static constexpr double kShownSeconds = 2.0;

    // The session manager whose board is heard.
    platform::Handle<GameManager> manager;
    // The toast's panel, hidden while no reason is shown, and its text.
    platform::Handle<platform::SceneObject> panel;
    platform::Handle<platform::UiLabel> text;

    // Shows the reason for `verdict` for kShownSeconds and marks its pieces on the board
    // heard, when the switch is on.
    void Show(const Assets::Script::PressVerdict& verdict);
    // The line shown for `verdict`, in the language in use: in English the board's own
    // description (Assets::Script::DescribeVerdictForBoard).
    static std::string Describe(const Assets::Script::PressVerdict& verdict);
    // Whether a reason is shown now.
    bool Showing() const;
    // Hides the reason and takes its marks off the board.
    void Hide();

protected:
    void beforeFirstFrame() override;
    void everyFrame() override;

private:
    void hearBoard();

    platform::Handle<CheckerBoard> heard;
    double shownAt = 0;
    bool showing = false;
    // The reason shown has marked pieces on the board heard.
    bool pointing = false;
};
