#pragma once

#include "assetgen/Image.h"

namespace assetgen {

// The white glyphs laid on round buttons.
enum class Icon {
    Home,
    Settings,
    Undo,
    SoundOn,
    SoundOff,
    Close,
    ArrowLeft,
    ArrowRight,
    Play,
    Hint
};

// Draws the glyphs with a soft shadow so they read on any button colour.
class IconArt {
public:
    // One glyph in a size × size picture.
    static Image icon(Icon icon, int size);
};

}  // namespace assetgen
