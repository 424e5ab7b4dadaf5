#pragma once

#include <cstdint>
#include <map>

#include "platform/core/Math.h"
#include "platform/input/InputState.h"
#include "platform/input/ScriptedInput.h"
#include "platform/sdl/Letterbox.h"

namespace platform {

// Turns what happens at the window (mouse buttons, fingers, the back key, in window
// coordinates: points, origin top left) into the game's input, one frame at a time. It
// maps points through the letterbox onto the game screen and queues them in a
// ScriptedInput, so real events and scripted ones follow the same rules: each press and
// release shows in a frame of its own (a click quicker than a frame still shows down, then
// up), moves in between merge, and touches go Began, Moved or Stationary, Ended. Events
// that would break those rules (a release with nothing down, a second press of a held
// button) are dropped; presses on the black bars are ignored, and so are fingers beyond
// InputState::kMaxTouches down at once (with their moves and their lifting).
class WindowInput {
public:
    // The window's size in points and the letterbox of its drawing area (pixels); the two
    // differ on high-density screens.
    void setMapping(const Letterbox& box, int windowWidth, int windowHeight);
    // A window point as a game screen point (pixels, origin bottom left, y up).
    Vec2 toScreen(Vec2 windowPoint) const;
    // A point given as fractions of the window (how touch events come) in window points.
    Vec2 fromNormalised(float x, float y) const;

    void mouseDown(Vec2 windowPoint);
    void mouseUp(Vec2 windowPoint);
    void mouseMove(Vec2 windowPoint);
    // `finger` is the system's id for the finger; the game sees small ids from 0, the
    // lowest free one for each new finger (so below InputState::kMaxTouches).
    void fingerDown(std::int64_t finger, Vec2 windowPoint);
    void fingerMove(std::int64_t finger, Vec2 windowPoint);
    void fingerUp(std::int64_t finger, Vec2 windowPoint);
    // The window lost the pointer (focus gone): fingers are cancelled, the button released.
    void cancelAll();
    void back();
    // A key the game reads went down (Shift held or not).
    void key(Key key, bool shift);

    bool mouseIsDown() const { return mouseDown_; }
    std::size_t fingersDown() const { return fingers_.size(); }
    // Plays the next frame's input into `input`; the backend calls it before each frame.
    void fillFrame(InputState& input) { queue_.fillFrame(input); }

private:
    // A window point as a point of the drawing area (pixels, origin top left, y down), the
    // letterbox's own terms.
    Vec2 toOutput(Vec2 windowPoint) const;

    Letterbox box_;
    int windowWidth_ = 0;
    int windowHeight_ = 0;
    ScriptedInput queue_;
    bool mouseDown_ = false;
    Vec2 mouseAt_;
    // System finger id -> the game's finger id; at most InputState::kMaxTouches of them.
    std::map<std::int64_t, int> fingers_;
    // The game's finger ids in use, one bit each.
    std::uint32_t idsTaken_ = 0;
};

}  // namespace platform
