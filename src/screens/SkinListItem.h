#pragma once

#include <cstdint>

#include "platform/core/Handle.h"
#include "platform/media/Picture.h"
#include "platform/objects/Component.h"

namespace platform {
class UiImage;
}
class GameController;
class SkinListPopup;

// One icon of an icon-list dialog: picking it stores its number in the settings record,
// saves the record and closes the dialog.
class SkinListItem : public platform::Component {
public:
    // The icon's number.
    std::int32_t id = 0;
    // The dialog the item belongs to.
    platform::Handle<SkinListPopup> dialog;
    // The application controller that keeps the pick, set by the item's template; never
    // null.
    GameController* app = nullptr;

    // Remembers `vid` and shows icon `vid` on `image`.
    void UpdateData(platform::UiImage* image, int vid);
    // The item was picked.
    void onSelectackGround();

protected:
    // The icon picture of number `vid`.
    virtual platform::PictureRef iconOf(int vid) const = 0;
    // Stores the pick in the settings record of `controller`.
    virtual void choose(GameController& controller) const = 0;
};
