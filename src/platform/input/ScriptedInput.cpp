/*
 * Queues actions separately for each finger, the mouse, the back key and the other keys, and plays
 * them into an input state one frame at a time. The queuing methods check a press or release
 * against the state the source will have once its queue has played, not against what the screen
 * shows, so a whole gesture can be written before any frame runs. fillFrame then drops lifted
 * fingers, advances those still down and lets new ones in, in that order, before it hands over the
 * touches.
 */
#include "platform/input/ScriptedInput.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace platform {

ScriptedInput::FingerScript& ScriptedInput::script(int fingerId) {
    // A finger seen for the first time gets an empty script here.
    return fingers_[fingerId];
}

ScriptedInput::FingerScript& ScriptedInput::scriptDown(int fingerId, const char* what) {
    const auto it = fingers_.find(fingerId);
    // A press that is still queued counts as down, so a move or release may follow it at once.
    // Looking up with find leaves no entry behind for an unknown finger.
    if (it == fingers_.end() || !it->second.downWhenPlayed) {
        throw std::logic_error(std::string(what) + ": finger " + std::to_string(fingerId) +
                               " is not down");
    }
    return it->second;
}

void ScriptedInput::pressFinger(int fingerId, Vec2 at) {
    FingerScript& f = script(fingerId);
    if (f.downWhenPlayed) {
        throw std::logic_error("pressFinger: finger " + std::to_string(fingerId) +
                               " is already down");
    }
    // Only presses take a number, since only presses of different fingers are ever compared.
    f.actions.push_back({Kind::Press, at, ++asked_});
    f.downWhenPlayed = true;
}

void ScriptedInput::moveFinger(int fingerId, Vec2 to) {
    scriptDown(fingerId, "moveFinger").actions.push_back({Kind::Move, to});
}

void ScriptedInput::releaseFinger(int fingerId, std::optional<Vec2> at) {
    FingerScript& f = scriptDown(fingerId, "releaseFinger");
    f.actions.push_back({Kind::Release, at});
    f.downWhenPlayed = false;
}

void ScriptedInput::cancelFinger(int fingerId) {
    FingerScript& f = scriptDown(fingerId, "cancelFinger");
    f.actions.push_back({Kind::Cancel, std::nullopt});
    f.downWhenPlayed = false;
}

void ScriptedInput::tap(Vec2 at, int fingerId) {
    // If the finger is already down this throws before anything is queued, so no half of a tap is
    // left behind.
    pressFinger(fingerId, at);
    releaseFinger(fingerId, at);
}

void ScriptedInput::moveMouse(Vec2 to) {
    mouse_.push_back({Kind::Move, to});
}

void ScriptedInput::pressMouse(Vec2 at) {
    if (mouseDownWhenPlayed_) throw std::logic_error("pressMouse: the button is already down");
    mouse_.push_back({Kind::Press, at});
    mouseDownWhenPlayed_ = true;
}

void ScriptedInput::releaseMouse(std::optional<Vec2> at) {
    if (!mouseDownWhenPlayed_) throw std::logic_error("releaseMouse: the button is not down");
    mouse_.push_back({Kind::Release, at});
    mouseDownWhenPlayed_ = false;
}

void ScriptedInput::click(Vec2 at) {
    pressMouse(at);
    releaseMouse(at);
}

void ScriptedInput::pressBack() {
    ++backPresses_;
}

void ScriptedInput::pressKey(Key key, bool shift) {
    keys_.push_back({key, shift});
}

bool ScriptedInput::pending() const {
    // A finger held down with an empty queue does not count as pending, though it still shows in
    // each frame.
    if (!mouse_.empty() || backPresses_ > 0 || !keys_.empty()) return true;
    return std::any_of(fingers_.begin(), fingers_.end(),
                       [](const auto& f) { return !f.second.actions.empty(); });
}

std::optional<ScriptedInput::Action> ScriptedInput::takeFrame(std::deque<Action>& actions) {
    if (actions.empty()) return std::nullopt;
    Action next = actions.front();
    actions.pop_front();
    if (next.kind == Kind::Move) {
        // Only an unbroken run merges: move to A, move to B, release plays as one move to B, then
        // the release a frame later.
        while (!actions.empty() && actions.front().kind == Kind::Move) {
            next = actions.front();
            actions.pop_front();
        }
    }
    return next;
}

void ScriptedInput::fillFrame(InputState& input) {
    // Fingers lifted last frame are gone now, and so is the script of one that has nothing
    // left to play.
    std::erase_if(onScreen_, [this](const FingerOnScreen& f) {
        if (f.phase != TouchPhase::Ended && f.phase != TouchPhase::Cancelled) return false;
        // A finger with another press queued keeps its script, or the second of two taps would be
        // lost.
        if (auto it = fingers_.find(f.fingerId);
            it != fingers_.end() && it->second.actions.empty() && !it->second.downWhenPlayed)
            fingers_.erase(it);
        return true;
    });

    // Fingers already down take their next action, or stay where they are.
    for (FingerOnScreen& f : onScreen_) {
        std::optional<Action> a = takeFrame(script(f.fingerId).actions);
        if (!a) {
            f.phase = TouchPhase::Stationary;
            continue;
        }
        // A release or move can carry a new position; without one the finger stays where it was.
        const Vec2 to = a->at.value_or(f.at);
        switch (a->kind) {
            case Kind::Move:
                f.phase = to == f.at ? TouchPhase::Stationary : TouchPhase::Moved;
                break;
            case Kind::Release:
                f.phase = TouchPhase::Ended;
                break;
            case Kind::Cancel:
                f.phase = TouchPhase::Cancelled;
                break;
            case Kind::Press:
                break;  // scripting refuses a press of a finger that is down
        }
        f.at = to;
    }

    // Fingers that go down this frame, after those already down and in the order asked,
    // as many as there is room for; the others wait for a later frame.
    std::vector<std::pair<int, FingerScript*>> goingDown;
    for (auto& [id, s] : fingers_) {
        if (s.actions.empty() || s.actions.front().kind != Kind::Press) continue;
        // A finger that lifted in this very frame is still listed, so its next press waits. Two
        // taps of one finger therefore show Began, Ended, Began, Ended over four frames.
        const bool alreadyDown =
            std::any_of(onScreen_.begin(), onScreen_.end(),
                        [id](const FingerOnScreen& f) { return f.fingerId == id; });
        if (!alreadyDown) goingDown.emplace_back(id, &s);
    }
    // Fingers shown as Ended or Cancelled still take a place: with ten listed, one of them
    // lifting, the room is 0 now and 1 in the next frame. The inner minimum keeps the unsigned
    // subtraction from wrapping.
    const std::size_t room =
        InputState::kMaxTouches - std::min(onScreen_.size(), InputState::kMaxTouches);
    const auto byOrder = [](const auto& a, const auto& b) {
        return a.second->actions.front().order < b.second->actions.front().order;
    };
    // The map yields fingers in no set order, so the earliest presses are picked out before the
    // rest are cut off.
    if (goingDown.size() > room) {
        std::nth_element(goingDown.begin(), goingDown.begin() + static_cast<std::ptrdiff_t>(room),
                         goingDown.end(), byOrder);
        goingDown.resize(room);
    }
    std::sort(goingDown.begin(), goingDown.end(), byOrder);
    // The pointers into the map stay valid because this loop neither adds nor removes scripts.
    for (auto& [id, s] : goingDown) {
        const Action a = s->actions.front();
        s->actions.pop_front();
        onScreen_.push_back(FingerOnScreen{id, a.at.value_or(Vec2{}), TouchPhase::Began});
    }

    std::vector<Touch> touches;
    touches.reserve(onScreen_.size());
    for (const FingerOnScreen& f : onScreen_) touches.push_back(Touch{f.fingerId, f.at, f.phase});
    // This replaces the whole list each frame; InputState::endFrame leaves touches alone.
    input.setTouches(std::move(touches));

    // The mouse and the back key.
    if (std::optional<Action> a = takeFrame(mouse_)) {
        const Vec2 at = a->at.value_or(input.mousePosition());
        switch (a->kind) {
            case Kind::Move:
                input.setMousePosition(at);
                break;
            case Kind::Press:
                input.pressMouse(at);
                break;
            case Kind::Release:
                input.releaseMouse(at);
                break;
            case Kind::Cancel:
                break;
        }
    }
    if (backPresses_ > 0) {
        // One press per frame, because the input state holds a single flag and two presses in one
        // frame would look like one.
        --backPresses_;
        input.pressBack();
    }
    if (!keys_.empty()) {
        input.pressKey(keys_.front().key, keys_.front().shift);
        keys_.pop_front();
    }
}

}  // namespace platform
