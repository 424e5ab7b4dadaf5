#pragma once

#include <memory>
#include <string>

namespace platform {

// A sound loaded by resource path.
struct AudioClip {
    // The resource path it was loaded by ("Sounds/click"), and its file name's stem.
    std::string path;
    std::string name;
    // The file on disk.
    std::string file;
    float seconds = 0;
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace platform
