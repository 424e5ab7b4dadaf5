#pragma once

#include <string>

#include "platform/objects/Component.h"

// The scrolling list inside an icon-list dialog: one item per icon, made from an item
// template and laid out along x.
class SkinListView : public platform::Component {
public:
    // The object template of one item.
    std::string skinItem;
    // The distance between neighbouring items' centres, in canvas units.
    float itemSpacing = 0;

    // Makes items 0 … total − 1, shows them and gives each its icon and number.
    void genMap(int total);
};
