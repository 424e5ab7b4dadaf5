#pragma once

#include <string>
#include <vector>

#include "platform/core/Colour.h"
#include "platform/media/Picture.h"

namespace platform {

// A rectangle in screen pixels: origin at the bottom left, y up (as input positions).
struct ScreenRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// How much of a picture shows, for progress bars and radial timers.
enum class FillMethod { None, Horizontal, Radial };
enum class TextAlign { Left, Center, Right };

// One thing to draw. Pictures are drawn into `dest` rotated by `rotation` degrees
// (counter-clockwise) about its centre; text is laid out inside `dest`.
struct DrawCommand {
    enum class Kind { Picture, Text, Box };
    Kind kind = Kind::Picture;
    ScreenRect dest;
    Colour colour;
    float rotation = 0;
    // Picture
    PictureRef picture;
    bool flipX = false;
    bool flipY = false;
    FillMethod fill = FillMethod::None;
    float fillAmount = 1;
    // Text
    std::string text;
    int fontSize = 0;
    TextAlign align = TextAlign::Left;
    bool wrap = false;

    // The same drawing: every field alike, a picture the very same loaded one.
    friend bool operator==(const DrawCommand&, const DrawCommand&) = default;
};

// What a frame shows, back to front: the scene's image renderers in drawing order under
// the camera, then the user interface. Backends draw it; tests read it. What a frame shows
// is a function of its list: two equal lists draw the same picture.
class DrawList {
public:
    void clear() { commands_.clear(); }
    void add(DrawCommand c) { commands_.push_back(std::move(c)); }
    const std::vector<DrawCommand>& commands() const { return commands_; }

    friend bool operator==(const DrawList&, const DrawList&) = default;

private:
    std::vector<DrawCommand> commands_;
};

}  // namespace platform
