#pragma once

#include "assetgen/Image.h"

namespace assetgen {

// The settings screen's on/off switch: a rounded track with a knob, green with the knob at
// the right when on, grey with the knob at the left when off.
class SwitchArt {
public:
    static Image switchFace(bool on, int width, int height);
};

}  // namespace assetgen
