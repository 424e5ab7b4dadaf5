#pragma once

#include "platform/Colour.h"
#include "platform/Component.h"

namespace platform {

// A picture on the user interface: its tint and how much of it shows. Only the data lives
// here; drawing reads it.
class UiImage : public Component {
public:
    // How a partly filled picture is cut: not at all, from the left edge rightwards, or as a
    // slice of a circle growing clockwise from the top.
    enum class FillMethod { None, Horizontal, Radial };

    // The tint the picture is multiplied by (white: as drawn).
    Colour colour() const { return colour_; }
    void setColour(Colour c) { colour_ = c; }
    // The tint's opacity, 0 to 1; values outside are clamped.
    float alpha() const { return colour_.a; }
    void setAlpha(float a);

    // How much of the picture shows, 0 to 1, when it has a fill method; clamped.
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount);
    FillMethod fillMethod() const { return fillMethod_; }
    void setFillMethod(FillMethod m) { fillMethod_ = m; }

private:
    Colour colour_;
    float fillAmount_ = 1;
    FillMethod fillMethod_ = FillMethod::None;
};

}  // namespace platform
