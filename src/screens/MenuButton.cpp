#include "screens/MenuButton.h"

#include "platform/objects/SceneObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiLabel.h"

using platform::Colour;

void MenuButton::beforeFirstFrame() {
    // The label (among the children, not the button's own object), its colour, and
    // the button with its state.
    for (std::size_t i = 0; i < object().childCount() && txt == nullptr; ++i) {
        txt = object().child(i)->componentInChildren<platform::UiLabel>(true);
    }
    // Tints multiply this stored colour, not the label's current one, so repeated state changes do
    // not compound.
    if (txt != nullptr) baseColor = txt->colour();
    btn = component<platform::UiButton>();
    interactableDelay = usable();
}

void MenuButton::everyFrame() {
    // The button was switched on or off since the previous frame.
    const bool now = usable();
    // Acts only on a change, so a pointer colour set by the handlers is not overwritten every
    // frame.
    if (now != interactableDelay && btn != nullptr) {
        setLabel(tinted(now ? btn->colours().normal : btn->colours().disabled));
    }
    interactableDelay = now;
}

void MenuButton::whenPointerEnters(const platform::PointerEvent&) {
    setLabel(kPointerColour);
}

void MenuButton::whenPointerDown(const platform::PointerEvent&) {
    setLabel(kPointerColour);
}

void MenuButton::whenPointerUp(const platform::PointerEvent&) {
    if (btn == nullptr) return;
    setLabel(tinted(usable() ? btn->colours().highlighted : btn->colours().disabled));
}

void MenuButton::whenPointerExits(const platform::PointerEvent&) {
    rest();
}

void MenuButton::whenDisabled() {
    // Its page or window went away, with the pointer over it or pressing it: no exit or
    // release will come from the pointer.
    rest();
}

void MenuButton::rest() {
    if (btn == nullptr) return;
    setLabel(tinted(usable() ? btn->colours().normal : btn->colours().disabled));
}

Colour MenuButton::tinted(Colour state) const {
    const Colour mixed{baseColor.r * state.r, baseColor.g * state.g, baseColor.b * state.b,
                       baseColor.a * state.a};
    return btn != nullptr ? btn->colours().scaled(mixed) : mixed;
}

void MenuButton::setLabel(Colour c) {
    if (txt != nullptr) txt->setColour(c);
}

bool MenuButton::usable() const {
    return btn != nullptr && btn->interactable();
}
