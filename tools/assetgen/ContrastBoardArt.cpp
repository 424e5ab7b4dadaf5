#include "assetgen/ContrastBoardArt.h"

#include <algorithm>

#include "assetgen/Paint.h"

namespace assetgen {

Image ContrastBoardArt::board(int squares, int size) {
    const float squarePx = static_cast<float>(size) / static_cast<float>(squares);
    Image image(size, size);
    shadeAll(image, [&](Vec2 p) {
        const int column = std::min(static_cast<int>(p.x / squarePx), squares - 1);
        const int row = std::min(static_cast<int>(p.y / squarePx), squares - 1);
        // Rows count from the top of the picture: for the even sizes the board's squares
        // with x + y even are those with column + row odd here, as on the skins.
        return (column + row) % 2 == 1 ? playable() : other();
    });
    return image;
}

}  // namespace assetgen
