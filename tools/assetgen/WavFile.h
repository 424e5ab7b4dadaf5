#pragma once

#include <filesystem>
#include <string>

#include "assetgen/Sound.h"

namespace assetgen {

// Writes sounds as RIFF WAVE files: 16-bit PCM, mono, 44.1 kHz.
class WavFile {
public:
    // Writes the sound to path. Returns false with a message on failure.
    static bool write(const Sound& sound, const std::filesystem::path& path, std::string& error);
};

}  // namespace assetgen
