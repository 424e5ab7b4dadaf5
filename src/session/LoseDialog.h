#pragma once

#include "platform/objects/Component.h"

namespace platform {
class SceneObject;
}

// A lost game's dialog made on demand from the template "prefabs/LoseWindow"; its buttons
// tell the listening screens through the message bus.
class LoseDialog : public platform::Component {
public:
    // The template's resource path.
    static constexpr const char* kTemplate = "prefabs/LoseWindow";

    // Makes the dialog under `parantLayout` and spreads it over it; null without the template.
    static LoseDialog* show(platform::SceneObject* parantLayout);
    void onMenuClick();
    void onPlayAgain();
    void onClosePopup();
    // Shrinks the dialog away, then OnDismissDialog.
    virtual void DismissAnimation();
    // Deactivates and destroys the dialog.
    void OnDismissDialog();
};
