#include "screens/SelectBackgroundItem.h"

#include "shell/GameController.h"
#include "shell/Miscs.h"

platform::PictureRef SelectBackgroundItem::iconOf(int vid) const {
    return Miscs::getSkinSpriteBackroundIcon(vid);
}

void SelectBackgroundItem::choose(GameController& controller) const {
    // The same choice as the background picture window's, kept in the record and its key.
    controller.ChooseBackground(id);
}
