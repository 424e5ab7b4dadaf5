#include "session/HighContrastBoard.h"

#include "persistence/PrefsKeys.h"
#include "platform/media/Resources.h"
#include "platform/objects/World.h"
#include "platform/store/PreferenceStore.h"

namespace HighContrastBoard {

std::string picturePath(int squares) {
    return "skin/board_contrast/" + std::to_string(squares);
}

bool isOn(const platform::PreferenceStore& prefs) {
    return prefs.getInt(PrefsKeys::highContrastBoard, 0) == 1;
}

platform::PictureRef pictureFor(platform::World& world, int squares) {
    // Loaded only once asked for, so that a game that never uses it never looks for it.
    if (!isOn(world.prefs())) return nullptr;
    return world.resources().loadPicture(picturePath(squares));
}

}  // namespace HighContrastBoard
