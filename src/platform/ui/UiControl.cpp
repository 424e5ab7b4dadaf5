/*
 * Derives a control's look from its interactable flag, the fade groups above it, and whether the
 * pointer is inside or holding a press. The setters and pointer hooks change one of these inputs
 * and then call refreshLook, which works out the state and lays its tint on the target graphic.
 * The state is computed afresh on each call, so a change in a fade group shows at the next
 * refresh.
 */
#include "platform/ui/UiControl.h"

#include "platform/objects/SceneObject.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/UiGraphic.h"

namespace platform {

void UiControl::setInteractable(bool on) {
    interactable_ = on;
    refreshLook();
}

bool UiControl::isInteractable() const {
    return interactable_ && FadeGroup::interactableOf(object());
}

void UiControl::setColours(const ColourBlock& c) {
    colours_ = c;
    refreshLook();
}

UiGraphic* UiControl::targetGraphic() const {
    // A target that was set wins even when it is null: the object's own graphic is then no longer
    // used.
    if (targetSet_) return target_.get();
    return component<UiGraphic>();
}

void UiControl::setTargetGraphic(UiGraphic* graphic) {
    // The old graphic gets the neutral tint back, or it would keep the last state's tint for good.
    if (UiGraphic* old = targetGraphic(); old != nullptr && old != graphic)
        old->setStateTint(Colour{});
    target_ = Handle<UiGraphic>(graphic);
    targetSet_ = true;
    refreshLook();
}

UiControl::State UiControl::state() const {
    // The order gives the precedence: a control both held and hovered is Pressed, and one that
    // cannot be used is Disabled wherever the pointer is.
    if (!isInteractable()) return State::Disabled;
    if (held_) return State::Pressed;
    if (inside_) return State::Highlighted;
    return State::Normal;
}

Colour UiControl::stateColour() const {
    switch (state()) {
        case State::Normal:
            return colours_.scaled(colours_.normal);
        case State::Highlighted:
            return colours_.scaled(colours_.highlighted);
        case State::Pressed:
            return colours_.scaled(colours_.pressed);
        case State::Disabled:
            return colours_.scaled(colours_.disabled);
    }
    return colours_.normal;
}

void UiControl::refreshLook() {
    if (UiGraphic* g = targetGraphic()) g->setStateTint(stateColour());
}

void UiControl::whenPointerEnters(const PointerEvent&) {
    inside_ = true;
    refreshLook();
}

void UiControl::whenPointerExits(const PointerEvent&) {
    inside_ = false;
    refreshLook();
}

void UiControl::whenPointerDown(const PointerEvent&) {
    // A press that begins while the control cannot be used does not count as held, even if the
    // control becomes usable before the release.
    held_ = isInteractable();
    refreshLook();
}

void UiControl::whenPointerUp(const PointerEvent&) {
    held_ = false;
    refreshLook();
}

void UiControl::whenDisabled() {
    // A control that comes back starts afresh, as if the pointer were elsewhere.
    inside_ = false;
    held_ = false;
    // The normal tint is set directly because stateColour would give the disabled one when the
    // control is not interactable.
    if (UiGraphic* g = targetGraphic()) g->setStateTint(colours_.scaled(colours_.normal));
}

}  // namespace platform
