#pragma once

namespace platform {

class World;
class DrawList;

// Appends the user interface of every enabled canvas to `out`, back to front in the order
// of UiWalk, followed by the open drop-down list (over everything). Rectangles go from
// canvas units to screen pixels through the canvas scale; each element shows where
// UiPlacement puts its UiRect. Pictures (UiImage) fill their rectangle, or the largest
// centred part of it with the picture's proportions when they preserve their aspect; an
// image without a picture is a box of its colour. Labels (UiLabel) are laid out in their
// rectangle with their font size in pixels (canvas size x canvas scale x the placement's
// vertical scale). Colours are the graphic's colour x its control's state tint, with the
// alpha further multiplied by the fade groups above.
void drawUi(World& world, DrawList& out);

}  // namespace platform
