/*
 * Passes a press to the linked board once TakePress accepts it.
 */
#include "board/Tile.h"

#include "board/CheckerBoard.h"

void Tile::MyOnMouseDown() {
    CheckerBoard* board = checkerBoard.get();
    if (board == nullptr || !board->TakePress()) return;
    board->GiveMeFakeRaycast(x, y);
}
