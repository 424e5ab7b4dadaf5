/*
 * Supplies the board icon for an id and stores the picked id through SkinBoard.
 */
#include "screens/SelectBoardItem.h"

#include "persistence/GameInfo.h"
#include "shell/Miscs.h"

platform::PictureRef SelectBoardItem::iconOf(int vid) const {
    return Miscs::getSkinBoardIcon(vid);
}

void SelectBoardItem::choose(GameInfo& info) const {
    info.SkinBoard(id);
}
