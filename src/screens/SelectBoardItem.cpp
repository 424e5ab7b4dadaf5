#include "screens/SelectBoardItem.h"

#include "persistence/GameInfo.h"
#include "shell/GameController.h"
#include "shell/Miscs.h"

platform::PictureRef SelectBoardItem::iconOf(int vid) const {
    return Miscs::getSkinBoardIcon(vid);
}

void SelectBoardItem::choose(GameInfo& /*info*/) const {
    // The same choice as the board picture window's, kept in the record and its key.
    GameController::Instance().ChooseBoard(id);
}
