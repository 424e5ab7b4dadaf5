#pragma once

#include <deque>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/InputState.h"

namespace platform {

// Input written ahead as a script of actions and played into the input state one frame at a
// time: tests script it on the headless backend, and the window's event pump queues real
// events in one so they follow the same rules. Every action shows in a frame of its own, in
// the order it was asked for; moves of one finger (or of the mouse) asked for one after
// another merge into one frame.
// A finger pressed shows Began, then Stationary each frame it is left alone (Moved in the
// frame of a move), then Ended or Cancelled, and is gone the frame after. At most
// InputState::kMaxTouches fingers are on the screen at once: a finger pressed while that
// many are there waits, with what follows its press, until one has gone. Positions are
// screen pixels, origin bottom left, y up.
class ScriptedInput {
public:
    // A finger goes down at `at`. Throws std::logic_error if that finger is already down.
    void pressFinger(int fingerId, Vec2 at);
    // A finger that is down slides to `to`. Throws std::logic_error if it is not down.
    void moveFinger(int fingerId, Vec2 to);
    // A finger that is down lifts (at `at`, or where it was). Throws if it is not down.
    void releaseFinger(int fingerId, std::optional<Vec2> at = std::nullopt);
    // The system takes a finger away (Cancelled instead of Ended). Throws if it is not down.
    void cancelFinger(int fingerId);
    // A finger pressed and lifted at one point: Began in one frame, Ended in the next.
    void tap(Vec2 at, int fingerId = 0);

    // The mouse pointer moves to `to`.
    void moveMouse(Vec2 to);
    // The primary button goes down at `at`. Throws std::logic_error if it is already down.
    void pressMouse(Vec2 at);
    // The primary button goes up (at `at`, or where the pointer is). Throws if it is not down.
    void releaseMouse(std::optional<Vec2> at = std::nullopt);
    // The primary button pressed and released at one point: down in one frame, up in the next.
    void click(Vec2 at);

    // The back key is pressed (down in one frame only).
    void pressBack();
    // A key goes down (in one frame only); keys asked for one after another show in frames
    // of their own, in order.
    void pressKey(Key key, bool shift = false);

    // Whether actions wait to be played.
    bool pending() const;
    // Plays the next frame's actions into `input`; called by the backend before each frame.
    void fillFrame(InputState& input);

private:
    enum class Kind { Press, Move, Release, Cancel };
    struct Action {
        Kind kind;
        // None: where the finger or pointer is when the action plays.
        std::optional<Vec2> at;
        // Order of asking, so fingers pressed in one frame go down in the order asked.
        unsigned long long order = 0;
    };
    // A finger's queued actions, and whether it is down once they have all been played.
    struct FingerScript {
        std::deque<Action> actions;
        bool downWhenPlayed = false;
    };
    // A finger on the screen as the frames have shown it so far.
    struct FingerOnScreen {
        int fingerId;
        Vec2 at;
        TouchPhase phase;
    };

    FingerScript& script(int fingerId);
    FingerScript& scriptDown(int fingerId, const char* what);
    // Takes the next frame's action from `actions`, merging a run of moves into one.
    static std::optional<Action> takeFrame(std::deque<Action>& actions);

    // By finger id; a finger's entry goes once it is up and has nothing left to play.
    std::unordered_map<int, FingerScript> fingers_;
    // At most InputState::kMaxTouches, in the order they went down.
    std::vector<FingerOnScreen> onScreen_;
    std::deque<Action> mouse_;
    bool mouseDownWhenPlayed_ = false;
    int backPresses_ = 0;
    std::deque<KeyPress> keys_;
    unsigned long long asked_ = 0;
};

}  // namespace platform
