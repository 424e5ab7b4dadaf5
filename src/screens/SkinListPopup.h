#pragma once

#include "platform/objects/Component.h"

// An icon-list dialog as its list and icons see it: the component they find above them and
// close once an icon is picked. The dialog itself (SkinListDialog) makes the list, so the
// list and its icons know it only by this.
class SkinListPopup : public platform::Component {
public:
    // Closes the dialog: it shrinks and fades away, and its kind may open again.
    virtual void onClosePopup() = 0;
};
