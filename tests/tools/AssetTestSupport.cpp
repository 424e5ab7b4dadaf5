/*
 * Picks rows of the asset table by path prefix, so a test can generate just a few files, and reads
 * generated files back as pixels or raw bytes.
 */
#include "tools/AssetTestSupport.h"

#include <SDL_image.h>

#include <fstream>
#include <sstream>

namespace assetgen_test {

namespace fs = std::filesystem;

namespace {

bool startsWithAny(const std::string& path, const std::vector<std::string>& prefixes) {
    for (const std::string& prefix : prefixes) {
        if (path.rfind(prefix, 0) == 0) return true;
    }
    return false;
}

}  // namespace

std::vector<assetgen::PictureAsset> picturesUnder(const std::vector<std::string>& prefixes) {
    std::vector<assetgen::PictureAsset> rows;
    for (const assetgen::PictureAsset& row : assetgen::AssetTable::pictures()) {
        // One matching file brings in the whole row, including files outside the prefixes. The
        // break keeps a row with several matches from being added twice.
        for (const assetgen::PictureFile& file : row.files) {
            if (startsWithAny(file.path, prefixes)) {
                rows.push_back(row);
                break;
            }
        }
    }
    return rows;
}

std::vector<assetgen::SoundAsset> soundsUnder(const std::vector<std::string>& prefixes) {
    std::vector<assetgen::SoundAsset> rows;
    for (const assetgen::SoundAsset& row : assetgen::AssetTable::sounds()) {
        if (startsWithAny(row.path, prefixes)) rows.push_back(row);
    }
    return rows;
}

Surface loadRgba(const fs::path& file) {
    Surface loaded(IMG_Load(file.string().c_str()));
    if (!loaded) return nullptr;
    // Puts the bytes in the order R, G, B, A on any host, which pixelAt relies on.
    return Surface(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

Pixel pixelAt(const SDL_Surface& surface, int x, int y) {
    // Rows lie pitch bytes apart, which can be more than 4 * w. The position is not checked, so it
    // must be inside the picture.
    const auto* p = static_cast<const Uint8*>(surface.pixels) + y * surface.pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

}  // namespace assetgen_test
