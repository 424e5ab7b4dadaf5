#pragma once

#include <string>
#include <utility>

#include "platform/media/DrawList.h"
#include "platform/ui/UiGraphic.h"

namespace platform {

// A text label, laid out inside its object's UiRect: lines stand in the middle of the
// rectangle's height, aligned left, centred or right. Labels let the pointer through unless
// told to catch it, so a caption never keeps a press from its button (which is reached
// through the label anyway, being its ancestor) nor from the game.
class UiLabel : public UiGraphic {
public:
    UiLabel() : UiGraphic(false) {}

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    // The letters' size in canvas units; 0 lets the drawing pick one from the height.
    int fontSize() const { return fontSize_; }
    void setFontSize(int size) { fontSize_ = size; }
    TextAlign align() const { return align_; }
    void setAlign(TextAlign a) { align_ = a; }
    // Whether long text breaks into lines at the rectangle's width.
    bool wraps() const { return wraps_; }
    void setWraps(bool on) { wraps_ = on; }

private:
    std::string text_;
    int fontSize_ = 0;
    TextAlign align_ = TextAlign::Left;
    bool wraps_ = false;
};

}  // namespace platform
