/*
 * Turns the frame's key presses into movement between controls and work done on them. Each Tab
 * gathers the reachable controls afresh, finds the focused one among them and passes its neighbour
 * to the focus step, which also shows the outline frame. Enter and Space gather them again before
 * working the control. Presses used here are left out of a second list, which replaces the input's
 * own at the end, so code that reads the keys later sees just the rest.
 */
#include "platform/ui/UiKeyFocus.h"

#include <algorithm>
#include <cmath>

#include "platform/input/InputState.h"
#include "platform/media/Resources.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiDropDown.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiPlacement.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiToggle.h"

namespace platform {

namespace {

// The focus frame's colour, the same as the board's keyboard focus.
constexpr Colour kFrameColour{1.0f, 0.37f, 0.82f, 1.0f};

// An object counts as within itself; a null start, as when a hit test finds nothing, gives false.
bool isWithin(const SceneObject* o, const SceneObject& ancestor) {
    for (; o != nullptr; o = o->parent())
        if (o == &ancestor) return true;
    return false;
}

// Keep these kinds in step with activate: a control that Tab reached but activate did not know
// would swallow Enter and do nothing.
bool kindTabStopsAt(const UiControl& c) {
    return dynamic_cast<const UiButton*>(&c) != nullptr ||
           dynamic_cast<const UiToggle*>(&c) != nullptr ||
           dynamic_cast<const UiDropDown*>(&c) != nullptr;
}

}  // namespace

bool UiKeyFocus::activate(UiControl& control) {
    if (!control.isActiveAndEnabled() || !control.interactable()) return false;
    if (auto* button = dynamic_cast<UiButton*>(&control)) {
        button->click();
        return true;
    }
    if (auto* toggle = dynamic_cast<UiToggle*>(&control)) {
        toggle->setIsOn(!toggle->isOn());
        return true;
    }
    if (auto* list = dynamic_cast<UiDropDown*>(&control)) {
        const int count = static_cast<int>(list->options().size());
        // With three options, value 2 goes to (2 + 1) % 3 = 0. An empty list skips the modulo by
        // zero and still counts as worked.
        if (count > 0) list->setValue((list->value() + 1) % count);
        return true;
    }
    return false;
}

std::vector<UiControl*> UiKeyFocus::reachable(World& world) {
    struct Entry {
        UiControl* button;
        Vec2 centre;
    };
    std::vector<Entry> entries;
    for (UiControl* b : world.findComponents<UiControl>()) {
        if (!b->isActiveAndEnabled() || !b->interactable() || !kindTabStopsAt(*b)) continue;
        const auto* rect = b->object().component<UiRect>();
        if (rect == nullptr) continue;
        const CanvasRect shown = UiPlacement::shownRect(*rect);
        // A control scaled to nothing, or laid out empty, has no area to press.
        if (shown.width <= 0 || shown.height <= 0) continue;
        const Vec2 centre = shown.center();
        // The hit may be a child of the control, such as a picture on it, so any object inside it
        // will do; a hit on something else means the middle is covered.
        if (!isWithin(world.uiInput().objectAt(centre), b->object())) continue;
        entries.push_back({b, centre});
    }
    // Rows from the top down (centres within a few units count as one row), then left to
    // right.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (std::fabs(a.centre.y - b.centre.y) > 8) return a.centre.y > b.centre.y;
        return a.centre.x < b.centre.x;
    });
    std::vector<UiControl*> out;
    out.reserve(entries.size());
    for (const Entry& e : entries) out.push_back(e.button);
    return out;
}

// Moves the focus and its outline to the given control; null drops both. The old outline is only
// made inactive, so it stays a child of its control and is found by name when the focus returns.
void UiKeyFocus::focus(World& world, UiControl* button) {
    if (SceneObject* old = frame_.get()) old->setActive(false);
    focused_ = button;
    frame_ = Handle<SceneObject>();
    if (button == nullptr) return;
    SceneObject* frame = nullptr;
    for (std::size_t i = 0; i < button->object().childCount(); ++i)
        if (button->object().child(i)->name() == kFrameName) frame = button->object().child(i);
    if (frame == nullptr) {
        frame = SceneObject::create(kFrameName, &button->object());
        auto* r = frame->addComponent<UiRect>();
        // Anchors on opposite corners with no size delta keep the frame exactly as large as the
        // control, even when that is resized.
        r->setAnchorMin({0, 0});
        r->setAnchorMax({1, 1});
        auto* image = frame->addComponent<UiImage>();
        image->setPicture(world.resources().loadPicture(kFramePicture));
        image->setColour(kFrameColour);
        // The frame lies over the control, so it must let the pointer through.
        image->setCatchesPointer(false);
    }
    frame->setActive(true);
    frame_ = frame;
}

void UiKeyFocus::update(World& world) {
    InputState& input = world.input();
    if (input.keyPresses().empty()) return;
    std::vector<KeyPress> kept;
    for (const KeyPress& press : input.keyPresses()) {
        if (press.key == Key::Tab) {
            const std::vector<UiControl*> buttons = reachable(world);
            // With nothing to reach the focus is dropped, yet the Tab is still used up.
            if (buttons.empty()) {
                focus(world, nullptr);
                continue;
            }
            const auto at = std::find(buttons.begin(), buttons.end(), focused_.get());
            const auto n = static_cast<std::ptrdiff_t>(buttons.size());
            std::ptrdiff_t next = 0;
            if (at != buttons.end()) {
                const std::ptrdiff_t i = at - buttons.begin();
                // Adding n before the second modulo keeps a step back from the first control in
                // range: with n = 3 and i = 0, -1 % 3 is -1, then (-1 + 3) % 3 = 2.
                next = ((press.shift ? i - 1 : i + 1) % n + n) % n;
            } else if (press.shift) {
                next = n - 1;
            }
            focus(world, buttons[static_cast<std::size_t>(next)]);
            continue;
        }
        if (press.key == Key::Left || press.key == Key::Right || press.key == Key::Up ||
            press.key == Key::Down) {
            // The arrows belong to the board: Enter presses its square again.
            if (focused_.get() != nullptr) focus(world, nullptr);
        } else if (press.key == Key::Enter || press.key == Key::Space) {
            UiControl* button = focused_.get();
            // Gathered anew for each press, since an earlier key in the same frame may have hidden
            // or covered the control.
            const std::vector<UiControl*> buttons =
                button != nullptr ? reachable(world) : std::vector<UiControl*>{};
            if (button != nullptr &&
                std::find(buttons.begin(), buttons.end(), button) != buttons.end()) {
                activate(*button);
                continue;  // the key is the control's
            }
            // The focused button is gone or hidden: the key goes on to the game.
            if (button != nullptr) focus(world, nullptr);
        }
        kept.push_back(press);
    }
    input.setKeyPresses(std::move(kept));
}

}  // namespace platform
