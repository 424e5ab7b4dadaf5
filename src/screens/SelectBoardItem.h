#pragma once

#include "screens/SkinListItem.h"

// One board icon of the board dialog; picking it sets the record's SkinBoard.
class SelectBoardItem : public SkinListItem {
protected:
    platform::PictureRef iconOf(int vid) const override;
    void choose(GameInfo& info) const override;
};
