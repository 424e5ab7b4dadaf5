#pragma once

#include <memory>
#include <string>

namespace platform {

// A picture loaded by resource path: where its file is and how big it is. The drawing
// backend turns it into whatever it draws with, keyed by `file`.
struct Picture {
    // The resource path it was loaded by ("skin/piece/0").
    std::string path;
    // The file on disk.
    std::string file;
    int width = 0;
    int height = 0;
};

using PictureRef = std::shared_ptr<const Picture>;

}  // namespace platform
