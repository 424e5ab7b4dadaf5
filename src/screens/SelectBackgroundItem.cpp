/*
 * Supplies the background icon for an id and writes the chosen id into the record.
 */
#include "screens/SelectBackgroundItem.h"

#include "persistence/GameInfo.h"
#include "shell/Miscs.h"

platform::PictureRef SelectBackgroundItem::iconOf(int vid) const {
    return Miscs::getSkinSpriteBackroundIcon(vid);
}

void SelectBackgroundItem::choose(GameInfo& info) const {
    info.SkinId(id);
}
