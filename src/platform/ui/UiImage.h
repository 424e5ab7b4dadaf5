#pragma once

#include <utility>

#include "platform/media/DrawList.h"
#include "platform/media/Picture.h"
#include "platform/ui/UiGraphic.h"

namespace platform {

// A picture on the user interface, drawn into its object's UiRect: which picture, its tint
// (UiGraphic) and how much of it shows. Without a picture it is a plain box of its colour.
// It catches the pointer unless told otherwise.
class UiImage : public UiGraphic {
public:
    // How a partly filled picture is cut: not at all, from the left edge rightwards, or as a
    // slice of a circle growing clockwise from the top.
    using FillMethod = platform::FillMethod;

    UiImage() : UiGraphic(true) {}

    const PictureRef& picture() const { return picture_; }
    void setPicture(PictureRef p) { picture_ = std::move(p); }

    // Whether the picture keeps its width-to-height ratio: it is then drawn as large as fits
    // in the rectangle, centred, instead of stretched over all of it.
    bool preserveAspect() const { return preserveAspect_; }
    void setPreserveAspect(bool on) { preserveAspect_ = on; }

    // How much of the picture shows, 0 to 1, when it has a fill method; clamped.
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount);
    FillMethod fillMethod() const { return fillMethod_; }
    void setFillMethod(FillMethod m) { fillMethod_ = m; }

private:
    PictureRef picture_;
    bool preserveAspect_ = false;
    float fillAmount_ = 1;
    FillMethod fillMethod_ = FillMethod::None;
};

}  // namespace platform
