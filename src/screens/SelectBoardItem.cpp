#include "screens/SelectBoardItem.h"

#include "shell/GameController.h"
#include "shell/Miscs.h"

platform::PictureRef SelectBoardItem::iconOf(int vid) const {
    return Miscs::getSkinBoardIcon(vid);
}

void SelectBoardItem::choose(GameController& controller) const {
    // The same choice as the board picture window's, kept in the record and its key.
    controller.ChooseBoard(id);
}
