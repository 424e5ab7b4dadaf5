#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

// The phase of a touch in the current frame.
enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// One finger on the screen, in screen pixels (origin bottom left, y up).
struct Touch {
    int fingerId = 0;
    Vec2 position;
    TouchPhase phase = TouchPhase::Began;
};

// A key of the keyboard the game reads besides the back key: the arrows, Enter, Space,
// Tab and two letters (U undoes, H opens the help).
enum class Key { Left, Right, Up, Down, Enter, Space, Tab, U, H };

// One key going down, with whether Shift was held at that moment.
struct KeyPress {
    Key key = Key::Enter;
    bool shift = false;
};

// What the player did this frame, as plain data: the backend fills it before the frame,
// components query it during the frame, and the world clears the one-frame parts after.
class InputState {
public:
    // The most fingers the game follows at once; touches beyond them are left out where
    // input comes in (see WindowInput and ScriptedInput), so no frame holds more and what
    // looks a finger up takes a bounded time, whatever the screen reports.
    static constexpr std::size_t kMaxTouches = 10;

    // Touches of this frame, in the order the fingers went down.
    const std::vector<Touch>& touches() const { return touches_; }
    std::size_t touchCount() const { return touches_.size(); }
    // The i-th touch of this frame (i < touchCount()).
    const Touch& touch(std::size_t i) const { return touches_[i]; }

    // The primary mouse button: pressed this frame, held, released this frame.
    bool mouseDown() const { return mouseDown_; }
    bool mouseHeld() const { return mouseHeld_; }
    bool mouseUp() const { return mouseUp_; }
    Vec2 mousePosition() const { return mousePosition_; }

    // The back key (Escape, or a phone's back button) was pressed this frame.
    bool backPressed() const { return backPressed_; }

    // The keys that went down this frame, in the order they did.
    const std::vector<KeyPress>& keyPresses() const { return keys_; }
    // Whether `key` went down this frame (with or without Shift).
    bool keyPressed(Key key) const {
        for (const KeyPress& k : keys_)
            if (k.key == key) return true;
        return false;
    }

    // Whether the pointer (no finger id) or the given finger is over a user-interface
    // element; answered by the UI layer, false while it has not set its query.
    bool pointerOverUi(std::optional<int> fingerId = std::nullopt) const {
        return overUi_ ? overUi_(fingerId) : false;
    }
    void setPointerOverUiQuery(std::function<bool(std::optional<int>)> query) {
        overUi_ = std::move(query);
    }

    // Filled by the backend.
    void setTouches(std::vector<Touch> touches) { touches_ = std::move(touches); }
    void setMousePosition(Vec2 p) { mousePosition_ = p; }
    void pressMouse(Vec2 p) {
        mousePosition_ = p;
        mouseDown_ = true;
        mouseHeld_ = true;
    }
    void releaseMouse(Vec2 p) {
        mousePosition_ = p;
        mouseUp_ = true;
        mouseHeld_ = false;
    }
    void pressBack() { backPressed_ = true; }
    void pressKey(Key key, bool shift = false) { keys_.push_back({key, shift}); }
    // Replaces this frame's keys: the user interface takes the keys it used.
    void setKeyPresses(std::vector<KeyPress> keys) { keys_ = std::move(keys); }

    // Clears what happened only in this frame.
    void endFrame() {
        mouseDown_ = false;
        mouseUp_ = false;
        backPressed_ = false;
        keys_.clear();
    }

private:
    std::vector<Touch> touches_;
    bool mouseDown_ = false;
    bool mouseHeld_ = false;
    bool mouseUp_ = false;
    Vec2 mousePosition_;
    bool backPressed_ = false;
    std::vector<KeyPress> keys_;
    std::function<bool(std::optional<int>)> overUi_;
};

}  // namespace platform
