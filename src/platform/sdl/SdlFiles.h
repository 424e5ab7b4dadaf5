#pragma once

#include <string>

struct SDL_RWops;

namespace platform {

// Streams for SDL's loaders and writers over files from outside the game (pictures, fonts,
// sounds, screenshots), opened as every such file is: see base/OutsideFile.h.

// A stream reading the regular file at `path`, never blocking on whatever else is there;
// null with the reason, naming the path, in `why`. The stream closes the file.
SDL_RWops* openSdlReading(const std::string& path, std::string& why);

// A stream writing over the regular file at `path` (emptied first) or a new file there; null
// with the reason in `why` when anything else is there, a link included, which is left as
// it is. Close it with SDL_RWclose, whose result says whether everything reached the file.
SDL_RWops* openSdlWriting(const std::string& path, std::string& why);

}  // namespace platform
