#pragma once

#include "screens/SkinListItem.h"

// One board icon of the board dialog; picking it chooses that board picture
// (the record's SkinBoard and the "Board" key).
class SelectBoardItem : public SkinListItem {
protected:
    platform::PictureRef iconOf(int vid) const override;
    void choose(GameController& controller) const override;
};
