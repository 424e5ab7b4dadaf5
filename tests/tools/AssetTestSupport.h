#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "assetgen/AssetTable.h"

namespace assetgen_test {

// The rows of the real asset table with at least one file whose path starts with one of the
// prefixes, so a test generates only what it looks at.
std::vector<assetgen::PictureAsset> picturesUnder(const std::vector<std::string>& prefixes);
std::vector<assetgen::SoundAsset> soundsUnder(const std::vector<std::string>& prefixes);

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A PNG loaded through SDL2_image and converted to RGBA bytes; empty when it does not load.
Surface loadRgba(const std::filesystem::path& file);

// One pixel of an RGBA surface from loadRgba, channels 0 … 255.
struct Pixel {
    int r, g, b, a;
};
Pixel pixelAt(const SDL_Surface& surface, int x, int y);

// The whole content of a file.
std::string readFile(const std::filesystem::path& file);

}  // namespace assetgen_test
