#pragma once

#include <string>

#include "platform/media/Picture.h"

namespace platform {
class PreferenceStore;
class World;
}  // namespace platform

// The board's high-contrast look, for players who need its squares told apart at a glance:
// flat near-white playable squares and near-black others in place of the board skin, one
// picture per board size. Off unless the player switched it on in the settings.
namespace HighContrastBoard {

// The resource path of the picture of a board of `squares` × `squares`.
std::string picturePath(int squares);

// Whether the player switched it on (the "highContrastBoard" key, 1 = on; off when absent).
bool isOn(const platform::PreferenceStore& prefs);

// The picture a board of `squares` × `squares` shows in place of its skin: the
// high-contrast one while it is switched on, else null (as when the picture is missing, so
// the skin stays).
platform::PictureRef pictureFor(platform::World& world, int squares);

}  // namespace HighContrastBoard
