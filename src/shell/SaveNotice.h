#pragma once

#include <deque>
#include <string>

#include "platform/core/Handle.h"
#include "platform/objects/Component.h"

namespace platform {
class SceneObject;
class UiLabel;
}  // namespace platform

// The line that tells the player a save failed ("Could not save the game: the disk is
// full"), over whatever screen is open. It lives across scene changes, takes the lines of
// the world's SaveProblems as they come and shows each for kShownSeconds of real time, one
// after another; it lets the pointer through, so play goes on under it.
class SaveNotice : public platform::Component {
public:
    // Seconds a line stays shown.
    static constexpr double kShownSeconds = 4.0;

    // The notice's panel, hidden while no line is shown, and its text.
    platform::Handle<platform::SceneObject> panel;
    platform::Handle<platform::UiLabel> text;

    // The line shown now; empty while none is.
    const std::string& Shown() const { return shown; }

protected:
    void beforeFirstFrame() override;
    void everyFrame() override;

private:
    void show(std::string line);
    void hide();

    // Lines still to show, oldest first.
    std::deque<std::string> waiting;
    std::string shown;
    double shownAt = 0;
};
