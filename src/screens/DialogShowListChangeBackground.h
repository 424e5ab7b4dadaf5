#pragma once

#include "screens/SkinListDialog.h"

namespace platform {
class SceneObject;
}

// The dialog that lists the backgrounds' icons; picking one stores it in the settings record.
class DialogShowListChangeBackground : public SkinListDialog {
public:
    // The dialog's object template.
    static constexpr const char* kTemplate = "prefabs/ListViewChangeBackground";

    // True while a dialog of this kind is open.
    static bool isShow;

    // Opens a dialog under `parantLayout` unless one is open already; returns it (null when
    // none was opened).
    static DialogShowListChangeBackground* show(platform::SceneObject* parantLayout);

protected:
    bool& shownFlag() override { return isShow; }
};
