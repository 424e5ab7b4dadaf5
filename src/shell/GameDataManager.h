#pragma once

#include <vector>

#include "platform/media/Picture.h"

// A data asset listing background pictures; the gameplay screen keeps one.
struct GameDataManager {
    // Background pictures.
    std::vector<platform::PictureRef> Bg;
};
