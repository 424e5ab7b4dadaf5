#pragma once

#include "screens/SkinListItem.h"

// One background icon of the background dialog; picking it chooses that
// background (the record's SkinId and the "Bg" key).
class SelectBackgroundItem : public SkinListItem {
protected:
    platform::PictureRef iconOf(int vid) const override;
    void choose(GameController& controller) const override;
};
