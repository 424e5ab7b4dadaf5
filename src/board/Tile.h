#pragma once

#include <cstdint>

#include "platform/core/Handle.h"
#include "platform/objects/Component.h"

class CheckerBoard;

// A square of the optional 3D input path: which board and which square a tile stands for.
// Set in the scene.
class Tile : public platform::Component {
public:
    // The board the tile belongs to.
    platform::Handle<CheckerBoard> checkerBoard;
    // The square's column.
    std::int32_t x = 0;
    // The square's row.
    std::int32_t y = 0;

    // A press on this tile: presses its square on the board, when the board takes presses
    // now and this frame's press has not already been judged through the board's hit area.
    void MyOnMouseDown();
};
