#pragma once

#include "platform/core/Colour.h"
#include "platform/ui/UiElement.h"

namespace platform {

// Something drawn on the user interface (a picture, a label): its colour, and the tint a
// control lays over it to show its state (normal, highlighted, pressed, disabled). What
// shows is colour x tint, each channel, with the alpha of the fade groups above.
class UiGraphic : public UiElement {
public:
    // The colour it is drawn in (for pictures: the tint the picture is multiplied by).
    Colour colour() const { return colour_; }
    void setColour(Colour c) { colour_ = c; }
    // The colour's opacity, 0 to 1; values outside are clamped.
    float alpha() const { return colour_.a; }
    void setAlpha(float a);

    // The tint of the control that shows its state through this graphic (white: none).
    Colour stateTint() const { return stateTint_; }
    void setStateTint(Colour c) { stateTint_ = c; }
    // colour x state tint, each channel clamped to 0 … 1.
    Colour shownColour() const;

protected:
    explicit UiGraphic(bool catchesPointer) : UiElement(catchesPointer) {}

private:
    Colour colour_;
    Colour stateTint_;
};

}  // namespace platform
