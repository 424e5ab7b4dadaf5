#pragma once

#include <cstdint>

#include "platform/media/Picture.h"

// Loads single skin pictures by number, for the skin pickers; each returns null when the
// picture does not exist.
class Miscs {
public:
    Miscs() = delete;

    // Background number `id`, as a small icon and at full size.
    static platform::PictureRef getSkinSpriteBackroundIcon(int id);
    static platform::PictureRef getSkinSpriteBackround(int id);
    // Piece number `id`, as a small icon and at full size.
    static platform::PictureRef getSkinSpritePiceIcon(int id);
    static platform::PictureRef getSkinSpritePice(int id);
    // Board number `id`, as a small icon and at full size.
    static platform::PictureRef getSkinBoardIcon(int id);
    static platform::PictureRef getSkinBoard(int id);

    // Milliseconds since local midnight.
    static std::int64_t getCurrentMilisecond();
};
