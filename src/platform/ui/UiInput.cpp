/*
 * Turns mouse and touch state into enter, exit, press, click and drag calls on user-interface
 * elements. dispatch first records what lies under each pointer, then picks a single pointer
 * through readPointer and gives it either to the open drop-down list or to the hit object and its
 * ancestors. A press lives across frames in pressed_, dragged_, pressHeld_ and dragging_ until it
 * is released or abandoned. Objects are kept between frames as handles because listeners may
 * destroy them.
 */
#include "platform/ui/UiInput.h"

#include <algorithm>

#include "platform/input/InputState.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiDropDown.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiWalk.h"

namespace platform {

namespace {

bool live(const Component& c) {
    return c.isActiveAndEnabled();
}

// Half-open, so neighbours sharing an edge do not both hold a point, and empty rectangles
// (a dialog scaled to nothing) hold none.
bool holds(const CanvasRect& r, Vec2 p) {
    return r.width > 0 && r.height > 0 && p.x >= r.x && p.x < r.x + r.width && p.y >= r.y &&
           p.y < r.y + r.height;
}

template <typename Pred>
bool anyElement(const SceneObject& o, Pred pred) {
    // Elements that are disabled or on inactive objects do not count, so they neither catch the
    // pointer nor take a press or drag.
    for (UiElement* e : o.components<UiElement>()) {
        if (live(*e) && pred(*e)) return true;
    }
    return false;
}

bool contains(const std::vector<SceneObject*>& chain, const SceneObject* o) {
    return o != nullptr && std::find(chain.begin(), chain.end(), o) != chain.end();
}

// The hit object first, then its ancestors.
std::vector<SceneObject*> chainFrom(SceneObject* hit) {
    std::vector<SceneObject*> chain;
    for (SceneObject* o = hit; o != nullptr; o = o->parent()) chain.push_back(o);
    return chain;
}

}  // namespace

UiInput::UiInput(World& world) : world_(&world) {
    // The query captures this object, so the destructor has to replace it with an empty one, and
    // the world must still exist at that point.
    world.input().setPointerOverUiQuery(
        [this](std::optional<int> fingerId) { return pointerOverUi(fingerId); });
}

UiInput::~UiInput() {
    world_->input().setPointerOverUiQuery({});
}

SceneObject* UiInput::objectAt(Vec2 canvasPoint) const {
    SceneObject* top = nullptr;
    // Nodes come back to front, so a later hit replaces an earlier one and the last one is on top.
    // The walk therefore must not stop at the first hit.
    UiWalk::visit(*world_, [&top, canvasPoint](const UiNode& n) {
        if (!n.blocksInput || !holds(n.shown, canvasPoint)) return;
        if (anyElement(*n.object, [](const UiElement& e) { return e.catchesPointer(); }))
            top = n.object;
    });
    return top;
}

bool UiInput::overUiAt(Vec2 canvasPoint) const {
    // An open list takes the pointer everywhere, so the whole screen counts as user interface
    // meanwhile.
    return openList_.get() != nullptr || objectAt(canvasPoint) != nullptr;
}

SceneObject* UiInput::hovered() const {
    return hovered_.empty() ? nullptr : hovered_.front().get();
}

bool UiInput::pointerOverUi(std::optional<int> fingerId) const {
    // Once dispatch has recorded this frame's answers, they hold to the frame's end. If a click
    // closes a dialog, a later question in that frame still hears that the pointer was over it, so
    // the same click does not also reach the game. A finger not recorded gives false.
    if (world_->inFrame() && answeredFrame_ == world_->clock().frameCount()) {
        if (!fingerId) return pointerAnswer_;
        for (const auto& [id, over] : fingerAnswers_) {
            if (id == *fingerId) return over;
        }
        return false;
    }
    const float factor = Canvas::scaleFactorFor(world_->screen());
    const InputState& in = world_->input();
    if (!fingerId) {
        // Without a finger id the first touch stands for the pointer, as in the answer dispatch
        // records.
        const Vec2 at = in.touchCount() > 0 ? in.touch(0).position : in.mousePosition();
        return overUiAt(at * (1 / factor));
    }
    for (const Touch& t : in.touches()) {
        if (t.fingerId == *fingerId) return overUiAt(t.position * (1 / factor));
    }
    return false;
}

void UiInput::listOpened(UiDropDown& list) {
    UiDropDown* old = openList_.get();
    // The new list is stored before the old one closes: the old one's call to listClosed then
    // finds a different list here and leaves it alone.
    openList_ = Handle<UiDropDown>(&list);
    pressedRow_.reset();
    if (old != nullptr && old != &list) old->close();
}

void UiInput::listClosed(UiDropDown& list) {
    if (openList_.get() == &list) {
        openList_.reset();
        pressedRow_.reset();
    }
}

UiInput::Pointer UiInput::readPointer() {
    const InputState& in = world_->input();
    const float factor = Canvas::scaleFactorFor(world_->screen());
    Pointer p;
    if (in.touchCount() > 0) {
        // The mouse the system moves along with a finger must not hover on its own once the
        // finger lifts; it counts again when it moves or clicks.
        mouseHovers_ = false;
        lastMouse_ = in.mousePosition();
        const Touch* t = nullptr;
        if (trackedFinger_) {
            for (const Touch& candidate : in.touches()) {
                if (candidate.fingerId == *trackedFinger_) t = &candidate;
            }
        }
        // The finger already followed is kept while it is still listed, so a second finger does
        // not take over its press; otherwise the first touch is used.
        if (t == nullptr) t = &in.touch(0);
        // The position in the touch array lets dispatch find the object it has already looked up
        // for this finger.
        p.touchIndex = static_cast<std::size_t>(t - in.touches().data());
        p.position = t->position * (1 / factor);
        p.touch = true;
        p.fingerId = t->fingerId;
        p.down = t->phase == TouchPhase::Began;
        // A cancelled touch ends the press like a lift, but the separate cancelled flag keeps it
        // from clicking or choosing a row.
        p.up = t->phase == TouchPhase::Ended || t->phase == TouchPhase::Cancelled;
        p.cancelled = t->phase == TouchPhase::Cancelled;
        return p;
    }
    if (!mouseHovers_ && (in.mousePosition() != lastMouse_ || in.mouseDown() || in.mouseUp()))
        mouseHovers_ = true;
    lastMouse_ = in.mousePosition();
    // A mouse that does not count yet is reported as absent, so dispatch gives it an empty chain
    // and nothing is hovered.
    p.present = mouseHovers_;
    p.position = in.mousePosition() * (1 / factor);
    p.down = in.mouseDown() && mouseHovers_;
    p.up = in.mouseUp() && mouseHovers_;
    return p;
}

PointerEvent UiInput::eventFor(const Pointer& p) const {
    PointerEvent e;
    e.position = p.position;
    // While a press is held its starting point is reported; otherwise both positions are the same.
    e.pressPosition = pressHeld_ ? pressPosition_ : p.position;
    e.delta = p.position - lastPosition_;
    e.fingerId = p.fingerId;
    return e;
}

void UiInput::send(SceneObject* object, Hook hook, const PointerEvent& e) {
    if (object == nullptr) return;
    // Handles, because a listener may take components (or the object) away.
    std::vector<Handle<UiElement>> hearers;
    for (UiElement* el : object->components<UiElement>()) hearers.emplace_back(el);
    for (const auto& h : hearers) {
        // Checked just before each call, because an earlier hearer may have destroyed or disabled
        // this one.
        if (UiElement* el = h.get(); el != nullptr && live(*el)) (el->*hook)(e);
    }
}

void UiInput::updateHover(const std::vector<SceneObject*>& chain, const PointerEvent& e) {
    const std::vector<Handle<SceneObject>> old = hovered_;
    // The new chain is stored before any hook runs, so hovered() asked from a listener already
    // gives the new object. The copy above is what the two loops compare against.
    hovered_.clear();
    for (SceneObject* o : chain) hovered_.emplace_back(o);
    // Leaving runs from the innermost object outwards, entering from the outermost inwards.
    for (const auto& h : old) {
        SceneObject* o = h.get();
        if (o != nullptr && !contains(chain, o)) send(o, &UiElement::whenPointerExits, e);
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        // Ancestors shared by the old and new chains hear nothing. Moving from one button to
        // another on the same panel sends an exit to the first and an enter to the second, while
        // the panel stays entered.
        const bool wasOver =
            std::any_of(old.begin(), old.end(), [o = *it](const auto& h) { return h.get() == o; });
        if (!wasOver) send(*it, &UiElement::whenPointerEnters, e);
    }
}

void UiInput::clearPress() {
    pressed_.reset();
    dragged_.reset();
    pressHeld_ = false;
    dragging_ = false;
}

void UiInput::abandonPress(const PointerEvent& e) {
    // Ends a press without a click: the pressed object hears the release, then a running drag
    // hears its end. Both handles are read again because the first hook may destroy the drag's
    // object.
    if (pressed_.get() != nullptr) send(pressed_.get(), &UiElement::whenPointerUp, e);
    if (dragging_ && dragged_.get() != nullptr) send(dragged_.get(), &UiElement::whenDragEnds, e);
    clearPress();
}

void UiInput::handleOpenList(UiDropDown& list, const Pointer& p, const PointerEvent& e) {
    // Nothing beneath the list hears the pointer meanwhile.
    if (pressHeld_) abandonPress(e);
    // The empty chain makes every object that was under the pointer hear an exit.
    updateHover({}, e);
    const std::optional<int> row = list.rowAt(p.position);
    list.setHoveredRow(row.value_or(-1));
    if (p.down) {
        pressedRow_ = row;
        if (!row) {
            // A press outside the list only closes it; the rest of that press is ignored.
            list.close();
            // The rest of the press is ignored until its release, so it cannot press what lay
            // beneath the list. If it was released in the same frame, nothing is left to ignore.
            swallowing_ = !p.up;
            return;
        }
    }
    if (p.up) {
        const std::optional<int> chosen = pressedRow_;
        pressedRow_.reset();
        // Press and release must fall on the same row: pressing row 2 and releasing on row 3
        // leaves the selection alone and the list open. The release that opened the list chooses
        // nothing either, as no row was pressed.
        if (chosen && row == chosen && !p.cancelled) {
            list.setValue(*chosen);
            list.close();
        }
    }
}

void UiInput::dispatch() {
    World& w = *world_;
    // The keys first: a button clicked from the keyboard is one the pointer could press.
    keyFocus_.update(w);
    if (UiDropDown* list = openList_.get();
        list != nullptr && (!list->isActiveAndEnabled() || !list->isInteractable())) {
        // Closed before the answers are recorded, so a list that can no longer be used does not
        // cover the screen this frame.
        list->close();
    }
    if (openList_.expired()) openList_.reset();

    // The answers for the game's questions this frame, before anything reacts.
    const float factor = Canvas::scaleFactorFor(w.screen());
    const InputState& in = w.input();
    // What lies under the mouse and under each finger, found once (no need while a list is
    // open): the pointer below is one of them, at the same point.
    answeredFrame_ = w.clock().frameCount();
    fingerAnswers_.clear();
    std::vector<SceneObject*> underFingers;
    underFingers.reserve(in.touchCount());
    const bool listOpen = openList_.get() != nullptr;
    for (const Touch& t : in.touches()) {
        // One entry is added for each touch in order, including null ones, so the touch index
        // picks the right object later.
        underFingers.push_back(listOpen ? nullptr : objectAt(t.position * (1 / factor)));
        fingerAnswers_.emplace_back(t.fingerId, listOpen || underFingers.back() != nullptr);
    }
    SceneObject* underMouse = nullptr;
    if (in.touchCount() > 0) {
        pointerAnswer_ = fingerAnswers_.front().second;
    } else {
        underMouse = listOpen ? nullptr : objectAt(in.mousePosition() * (1 / factor));
        pointerAnswer_ = listOpen || underMouse != nullptr;
    }

    const Pointer p = readPointer();
    // Listeners may change the user interface, and then the pointer's object is looked up
    // afresh.
    bool listenersRan = false;
    // A new touch also counts as a change, since trackedFinger_ is empty between touches.
    if (p.touch != trackedFinger_.has_value() || (trackedFinger_ && p.fingerId != trackedFinger_)) {
        // The pointer changed hands (mouse and finger, or another finger): whatever the old
        // one held ends without a click.
        if (pressHeld_) {
            abandonPress(eventFor(p));
            listenersRan = true;
        }
        // Without this, the first delta of the new pointer would be the jump from where the old
        // one was.
        lastPosition_ = p.position;
        swallowing_ = false;
    }
    // A lifted finger is forgotten at once, so the next touch starts afresh even if it has the
    // same id.
    trackedFinger_ = p.touch && !p.up ? p.fingerId : std::nullopt;
    const PointerEvent e = eventFor(p);

    // The list is read again because listeners of an abandoned press may have opened or closed
    // one.
    if (UiDropDown* list = openList_.get()) {
        handleOpenList(*list, p, e);
    } else {
        std::vector<SceneObject*> chain;
        if (p.present) {
            // The earlier lookup is reused unless listeners have run since, or a list was open
            // then and no lookup was made.
            SceneObject* hit = listenersRan || listOpen ? objectAt(p.position)
                               : p.touch                ? underFingers[p.touchIndex]
                                                        : underMouse;
            chain = chainFrom(hit);
        }
        updateHover(chain, e);
        if (p.down && !swallowing_) {
            if (pressHeld_) abandonPress(e);
            // Searches from the hit object outwards. Press and drag targets are found separately,
            // so a button inside a scrolling panel can take the press while the panel takes the
            // drag.
            auto nearest = [&chain](auto pred) -> SceneObject* {
                for (SceneObject* o : chain) {
                    if (anyElement(*o, pred)) return o;
                }
                return nullptr;
            };
            pressed_ =
                Handle<SceneObject>(nearest([](const UiElement& el) { return el.takesPresses(); }));
            dragged_ =
                Handle<SceneObject>(nearest([](const UiElement& el) { return el.takesDrags(); }));
            pressHeld_ = true;
            dragging_ = false;
            pressPosition_ = p.position;
            // Built after pressHeld_ and pressPosition_ are set, so the event reports this press's
            // own starting point.
            const PointerEvent pressed = eventFor(p);
            send(pressed_.get(), &UiElement::whenPointerDown, pressed);
        }
        if (pressHeld_) {
            const PointerEvent held = eventFor(p);
            bool startedNow = false;
            if (SceneObject* d = dragged_.get(); d != nullptr && !dragging_) {
                // Starting from the default, elements can lower the threshold but not raise it:
                // with 4 and 25 on the same object the result is 4.
                float threshold = UiElement::kDragThreshold;
                for (UiElement* el : d->components<UiElement>()) {
                    if (live(*el) && el->takesDrags())
                        threshold = std::min(threshold, el->dragThreshold());
                }
                const Vec2 moved = p.position - pressPosition_;
                // The distance must exceed the threshold: at 10, a move of (6, 8) has length 10
                // and does not start a drag, while (6, 9) does.
                if (Vec3(moved.x, moved.y).length() > threshold) {
                    dragging_ = true;
                    startedNow = true;
                    send(d, &UiElement::whenDragStarts, held);
                    // When another object takes the drag, the pressed one hears its release now
                    // and is dropped, so it gets no click later. An object that takes both keeps
                    // its press and can still be clicked.
                    if (pressed_.get() != d) {
                        send(pressed_.get(), &UiElement::whenPointerUp, held);
                        pressed_.reset();
                    }
                }
            }
            // The frame that starts a drag also sends its first movement; later frames send one
            // only when the pointer has moved.
            if (dragging_ && (startedNow || held.delta != Vec2{}))
                send(dragged_.get(), &UiElement::whenDragged, held);
        }
        if (p.up) {
            if (pressHeld_) {
                const PointerEvent released = eventFor(p);
                SceneObject* target = pressed_.get();
                const bool dragged = dragging_;
                SceneObject* dragTarget = dragged_.get();
                // The targets are copied out first because this drops them; the press is already
                // over by the time the hooks below run.
                clearPress();
                send(target, &UiElement::whenPointerUp, released);
                // The chain holds the hit object and its ancestors, so a release over a child of
                // the pressed object still clicks it. A null target is never in the chain.
                if (!p.cancelled && contains(chain, target))
                    send(target, &UiElement::whenClicked, released);
                if (dragged) send(dragTarget, &UiElement::whenDragEnds, released);
            }
            swallowing_ = false;
        }
    }
    // A lifted finger hovers over nothing, so everything it was over hears an exit, after the
    // release and click. A mouse stays where it is and keeps its hover.
    if (p.touch && p.up) updateHover({}, e);
    if (p.up) swallowing_ = false;
    // Updated last, because the events above measure their delta from the previous frame's
    // position.
    lastPosition_ = p.position;
}

}  // namespace platform
