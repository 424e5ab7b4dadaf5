#pragma once

#include "platform/objects/Component.h"
#include "platform/ui/PointerEvent.h"

namespace platform {

class UiInput;

// Anything on the user interface that the pointer can reach. An object is hit where its
// UiRect shows when one of its elements catches the pointer; the hit object and every
// ancestor then count as under the pointer and their elements hear enter and exit. A press
// goes to the nearest of those objects (the hit one first) with an element that takes
// presses, a drag to the nearest with one that takes drags; every element on that object
// hears it. Elements hear the pointer only while active and enabled.
class UiElement : public Component {
public:
    // Movement, in canvas units, after which a held press becomes a drag.
    static constexpr float kDragThreshold = 10;

    // Whether the pointer stops at this element's object (and, with it, does not reach the
    // game beneath: InputState::pointerOverUi answers true there).
    bool catchesPointer() const { return catchesPointer_; }
    void setCatchesPointer(bool on) { catchesPointer_ = on; }

protected:
    explicit UiElement(bool catchesPointer = true) : catchesPointer_(catchesPointer) {}

    // Whether presses (down, up, click) stop at this element's object.
    virtual bool takesPresses() const { return false; }
    // Whether drags stop at this element's object.
    virtual bool takesDrags() const { return false; }
    // How far a held press must move before it is a drag of this element.
    virtual float dragThreshold() const { return kDragThreshold; }

    // The pointer came over this element's object or one of its descendants.
    virtual void whenPointerEnters(const PointerEvent&) {}
    // The pointer left it (for touches: also when the finger lifts).
    virtual void whenPointerExits(const PointerEvent&) {}
    // A press began on it.
    virtual void whenPointerDown(const PointerEvent&) {}
    // The press that began on it ended (wherever the pointer is now).
    virtual void whenPointerUp(const PointerEvent&) {}
    // The press ended over the object it began on.
    virtual void whenClicked(const PointerEvent&) {}
    virtual void whenDragStarts(const PointerEvent&) {}
    virtual void whenDragged(const PointerEvent&) {}
    virtual void whenDragEnds(const PointerEvent&) {}

private:
    friend class UiInput;

    bool catchesPointer_;
};

}  // namespace platform
