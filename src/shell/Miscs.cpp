/*
 * Loads numbered skin pictures from the current world's resources, and tells the local time of day
 * in milliseconds.
 */
#include "shell/Miscs.h"

#include <chrono>
#include <ctime>
#include <string>

#include "platform/media/Resources.h"
#include "platform/objects/World.h"

namespace {

// The number is appended to the prefix as it is, without padding or a range check: getSkinBoard(3)
// asks for "skin/board/img/board_3".
platform::PictureRef load(const char* prefix, int id) {
    return platform::World::current().resources().loadPicture(prefix + std::to_string(id));
}

}  // namespace

platform::PictureRef Miscs::getSkinSpriteBackroundIcon(int id) {
    return load("skin/background/icon/bg_", id);
}

platform::PictureRef Miscs::getSkinSpriteBackround(int id) {
    return load("skin/background/img/img_", id);
}

platform::PictureRef Miscs::getSkinSpritePiceIcon(int id) {
    return load("skin/pice/icon/pice_", id);
}

platform::PictureRef Miscs::getSkinSpritePice(int id) {
    return load("skin/pice/img/pice_", id);
}

platform::PictureRef Miscs::getSkinBoardIcon(int id) {
    return load("skin/board/icon/board_", id);
}

platform::PictureRef Miscs::getSkinBoard(int id) {
    return load("skin/board/img/board_", id);
}

// The result starts again from 0 at midnight, so two readings can be compared only within one day.
// At 01:02:03.045 it is 3600000 + 120000 + 3000 + 45 = 3723045.
std::int64_t Miscs::getCurrentMilisecond() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    return static_cast<std::int64_t>(local.tm_hour) * 3600000 +
           static_cast<std::int64_t>(local.tm_min) * 60000 +
           static_cast<std::int64_t>(local.tm_sec) * 1000 + millis;
}
