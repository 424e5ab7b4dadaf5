#pragma once

#include <functional>
#include <string>
#include <vector>

#include "assetgen/Image.h"
#include "assetgen/SoundArt.h"

namespace assetgen {

// One picture file: its resource path (the file is the path plus ".png") and the factor by
// which the drawing is shrunk for it (icons are box-filtered from the full drawing).
struct PictureFile {
    std::string path;
    int shrink = 1;
};

// A drawing and the picture files made from it.
struct PictureAsset {
    std::vector<PictureFile> files;
    int width = 0;  // size of the drawing, before any shrink
    int height = 0;
    std::function<Image()> draw;
    // Whether its own grain hides small colour shifts (see Image::savePng).
    Image::Detail detail = Image::Detail::Smooth;
};

// One sound file: its resource path (plus ".wav") and the effect synthesised into it.
struct SoundAsset {
    std::string path;
    SoundEffect effect;
};

// Everything the generator produces, in one place: add a row here to add an asset.
class AssetTable {
public:
    // Every drawing with its files.
    static const std::vector<PictureAsset>& pictures();
    // Every sound.
    static const std::vector<SoundAsset>& sounds();
    // Every file written, relative to the output folder, with its extension.
    static std::vector<std::string> files();
    // The files of any table of drawings and sounds (the whole table or a part of it).
    static std::vector<std::string> files(const std::vector<PictureAsset>& pictures,
                                          const std::vector<SoundAsset>& sounds);
};

}  // namespace assetgen
