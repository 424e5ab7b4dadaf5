#pragma once

#include <string>
#include <utility>

#include "base/Translation.h"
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

    // The text shown: a message in the language in use at the time of asking, or the text
    // given as it is.
    std::string text() const {
        if (!isMessage_) return text_;
        return context_.empty() ? checkers::tr(text_)
                                : checkers::trc(context_.c_str(), text_.c_str());
    }
    // Shows `text` as it is (a number, or a text already in the player's language).
    void setText(std::string text) {
        text_ = std::move(text);
        context_.clear();
        isMessage_ = false;
    }
    // Shows the English message `text` (with `context`, if it has one) in the language in
    // use, so the label follows a change of language by itself.
    void setMessage(std::string text, std::string context = {}) {
        text_ = std::move(text);
        context_ = std::move(context);
        isMessage_ = true;
    }
    void setMessage(checkers::MarkedText marked) { setMessage(marked.text, marked.context); }
    // The English message (or the text as given).
    const std::string& message() const { return text_; }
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
    std::string context_;
    bool isMessage_ = false;
    int fontSize_ = 0;
    TextAlign align_ = TextAlign::Left;
    bool wraps_ = false;
};

}  // namespace platform
