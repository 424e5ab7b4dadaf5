#pragma once

#include "assetgen/Color.h"
#include "assetgen/Image.h"

namespace assetgen {

// The pictures of the screens: stage cards, stars, page dots, buttons, panels, the
// progress bar, the selection marker and the confetti particle.
class UiArt {
public:
    // A stage card, unlocked (light, for coloured text) or locked (dark, for white text).
    static Image stageBox(bool unlocked, int width, int height);

    // A rating star, lit or empty.
    static Image star(bool filled, int size);

    // A page dot: the empty dot of every page or the marker of the current page.
    static Image dot(bool current, int size);

    // A glossy pill-shaped button face in the given colour (stretchable by nine slices).
    static Image button(Rgba colour, int width, int height);

    // A glossy round button face for icon buttons.
    static Image roundButton(Rgba colour, int size);

    // A window panel: light and rounded, or dark and translucent.
    static Image panel(bool dark, int size);

    // The empty track and the fill of a progress bar.
    static Image bar(bool fill, int width, int height);

    // A rounded highlight frame that marks the chosen item of a picker.
    static Image selectFrame(int size);

    // An opaque white square, tinted by the screens for fades and covers.
    static Image white(int size);

    // A white paper strip with a fold, tinted per particle by the effect.
    static Image confetti(int width, int height);
};

}  // namespace assetgen
