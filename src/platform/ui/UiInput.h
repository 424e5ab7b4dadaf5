#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/UiKeyFocus.h"

namespace platform {

class SceneObject;
class UiDropDown;
class UiElement;
class World;

// Hands the pointer to the user interface once a frame, before the components' frame
// work (World::step calls dispatch). The pointer is the first touch while fingers are on
// the screen, else the mouse. It reaches the topmost object that catches it (see UiWalk
// for the order, UiElement for who hears what), and nothing at all but the open list while
// a drop-down list is open. Within a frame, in order: enter and exit, then a press (down),
// then a drag starting or moving, then a release (up, click when the press ended over the
// object it began on, end of drag). A drag that starts on behalf of an object other than
// the pressed one (a scroll view behind a button) ends the press there without a click. A
// finger that lifts also leaves everything it was over; the mouse stays where it is (but
// after fingers used the screen it hovers again only once it moves or clicks).
//
// It also answers InputState::pointerOverUi: whether an element that catches the pointer
// (and is not under a fade group that lets input through), or an open drop-down list, lies
// under the pointer or the given finger. During a frame the answer is the one from the
// start of the frame, before any control reacted, so a press that a control took (or that
// only closed a list) stays the user interface's even if the control then hides itself.
class UiInput {
public:
    explicit UiInput(World& world);
    UiInput(const UiInput&) = delete;
    UiInput& operator=(const UiInput&) = delete;
    ~UiInput();

    // This frame's pointer input to the user interface.
    void dispatch();

    // See above; no finger means the pointer.
    bool pointerOverUi(std::optional<int> fingerId = std::nullopt) const;
    // The topmost object that catches the pointer at a point in canvas units, or null.
    SceneObject* objectAt(Vec2 canvasPoint) const;
    // The object the pointer is over (as of the last dispatch), or null.
    SceneObject* hovered() const;

    // Tab and Shift+Tab through the buttons of the current screen, Enter to click.
    UiKeyFocus& keyFocus() { return keyFocus_; }

    // The drop-down list that is open, or null.
    UiDropDown* openList() const { return openList_.get(); }
    // Kept up to date by the drop-down lists themselves.
    void listOpened(UiDropDown& list);
    void listClosed(UiDropDown& list);

private:
    struct Pointer {
        Vec2 position;
        bool down = false;
        bool up = false;
        bool cancelled = false;
        bool touch = false;
        // False for a mouse that has not moved since a finger last used the screen.
        bool present = true;
        std::optional<int> fingerId;
        // Which of this frame's touches it is, for a finger.
        std::size_t touchIndex = 0;
    };
    using Hook = void (UiElement::*)(const PointerEvent&);

    Pointer readPointer();
    bool overUiAt(Vec2 canvasPoint) const;
    void updateHover(const std::vector<SceneObject*>& chain, const PointerEvent& e);
    void handleOpenList(UiDropDown& list, const Pointer& p, const PointerEvent& e);
    // Ends a held press and drag without a click.
    void abandonPress(const PointerEvent& e);
    void clearPress();
    static void send(SceneObject* object, Hook hook, const PointerEvent& e);
    PointerEvent eventFor(const Pointer& p) const;

    World* world_;
    // The answers of this frame's start, for the pointer and for each finger.
    std::int64_t answeredFrame_ = -1;
    bool pointerAnswer_ = false;
    std::vector<std::pair<int, bool>> fingerAnswers_;

    std::vector<Handle<SceneObject>> hovered_;  // the hit object first, then its ancestors
    Handle<SceneObject> pressed_;
    Handle<SceneObject> dragged_;
    bool pressHeld_ = false;
    bool dragging_ = false;
    // A press that only closed a list: the rest of it is ignored.
    bool swallowing_ = false;
    Vec2 pressPosition_;
    Vec2 lastPosition_;
    std::optional<int> trackedFinger_;
    Handle<UiDropDown> openList_;
    UiKeyFocus keyFocus_;
    std::optional<int> pressedRow_;
    bool mouseHovers_ = true;
    Vec2 lastMouse_;
};

}  // namespace platform
