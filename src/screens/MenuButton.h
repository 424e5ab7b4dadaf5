#pragma once

#include "platform/core/Colour.h"
#include "platform/ui/UiElement.h"

namespace platform {
class UiButton;
class UiLabel;
}  // namespace platform

// Tints the text label of a menu button by the pointer: the highlight colour while the
// pointer is over it or pressing it, the button's own state colours otherwise, and the
// disabled colour as soon as the button can no longer be used, and its resting colour when
// it goes out of sight (the pointer hears nothing from a hidden button, so it cannot be over
// it when it shows again). Sits on the button's object; the label is one of its children.
class MenuButton : public platform::UiElement {
public:
    // The colour the label takes under the pointer ("#3cb4c2").
    static constexpr platform::Colour kPointerColour{60.0f / 255.0f, 180.0f / 255.0f,
                                                     194.0f / 255.0f, 1.0f};

    MenuButton() : platform::UiElement(false) {}

    // The first text label among the button's children (found when the component first ran).
    platform::UiLabel* txt = nullptr;
    // The label's colour when the component first ran.
    platform::Colour baseColor;
    // The button on the same scene object.
    platform::UiButton* btn = nullptr;
    // The button's interactable state seen in the previous frame.
    bool interactableDelay = true;

protected:
    bool takesPresses() const override { return true; }
    void beforeFirstFrame() override;
    void everyFrame() override;
    void whenDisabled() override;
    void whenPointerEnters(const platform::PointerEvent&) override;
    void whenPointerExits(const platform::PointerEvent&) override;
    void whenPointerDown(const platform::PointerEvent&) override;
    void whenPointerUp(const platform::PointerEvent&) override;

private:
    // The label's base colour x `state`, then x the button's colour multiplier.
    platform::Colour tinted(platform::Colour state) const;
    void setLabel(platform::Colour c);
    // The label as no pointer touches it: the normal state colour, or the disabled one.
    void rest();
    bool usable() const;
};
