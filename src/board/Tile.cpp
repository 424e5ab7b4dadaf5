#include "board/Tile.h"

// The tile carries data only so far; its press handling joins the board's input.
