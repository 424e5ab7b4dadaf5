#pragma once

#include "screens/SkinListDialog.h"

namespace platform {
class SceneObject;
}

// The dialog that lists the boards' icons; picking one stores it in the settings record.
class DialogShowListChangeBoard : public SkinListDialog {
public:
    // The dialog's object template.
    static constexpr const char* kTemplate = "prefabs/ListViewChangeBoard";

    // True while a dialog of this kind is open.
    static bool isShow;

    // Opens a dialog under `parantLayout` unless one is open already; returns it (null when
    // none was opened).
    static DialogShowListChangeBoard* show(platform::SceneObject* parantLayout);

protected:
    bool& shownFlag() override { return isShow; }
};
