#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/InputState.h"

namespace platform {
class WindowInput;
}

// Input played into the game at given frames, for `checkers --input FILE` (smoke runs,
// reproducing a bug). One action a line:
//
//   frame N click X Y           left button down in frame N, up in the next
//   frame N mouse-down X Y      left button down (mouse-up X Y, mouse-move X Y likewise)
//   frame N tap X Y             a finger touches and lifts (Began in frame N, Ended next)
//   frame N touch-down F X Y    finger F (any whole number) touches; touch-move F X Y and
//                               touch-up F X Y move and lift it
//   frame N key back            the back key (Escape)
//   frame N key NAME            a key: left, right, up, down, enter, space, tab, shift-tab,
//                               u or h
//   frame N quit                the window is closed after frame N
//
// X and Y are window points with the origin at the top-left corner, as on a screenshot of
// the window; they go through the letterbox exactly as a real pointer would. Frames count
// from 1; an action's frame is when it is queued, and like real input a release queued in
// the same frame as its press shows a frame later. Blank lines and lines starting with '#'
// are skipped.
class InputScript {
public:
    struct Action {
        enum class Kind {
            Click,
            MouseDown,
            MouseUp,
            MouseMove,
            Tap,
            TouchDown,
            TouchMove,
            TouchUp,
            Back,
            Key,
            Quit
        };
        std::int64_t frame = 0;
        Kind kind = Kind::Click;
        int finger = 0;
        platform::Vec2 at;
        // The key of a Key action, and whether Shift is held with it.
        platform::Key key = platform::Key::Enter;
        bool shift = false;
        int line = 0;
    };

    // The largest script file read (1 MB): far more than any run needs.
    static constexpr std::size_t kLargestFile = std::size_t{1} << 20;

    // Reads a script; nothing, with "line N: what is wrong" in `error`, when a line is bad.
    // Coordinates are finite numbers ("nan" and "inf" are refused).
    static std::optional<InputScript> parse(std::string_view text, std::string* error = nullptr);
    // Reads the script in `file`, which must be a regular file of at most kLargestFile bytes
    // (not a device, a pipe or a folder); nothing, with the reason in `error`, otherwise.
    static std::optional<InputScript> load(const std::string& file, std::string* error = nullptr);

    // Queues the actions of `frame` into `input`; true when one of them closes the window.
    bool play(std::int64_t frame, platform::WindowInput& input);
    // The actions in the order they play.
    const std::vector<Action>& actions() const { return actions_; }

private:
    std::vector<Action> actions_;
    std::size_t next_ = 0;
};
