#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/media/AudioClip.h"
#include "platform/media/Picture.h"

namespace platform {

class Log;

// Pictures and sounds by resource path: "skin/piece/0" is the file skin/piece/0.png under
// the asset folder, "Sounds/click" the file Sounds/click.wav. Only the headers are read
// here (a picture's size, a sound's length); the backend loads the pixels and samples
// itself from Picture::file and AudioClip::file.
//
// A missing or broken file loads as nothing: the call returns null (or leaves the picture
// out of a folder), never throws, and logs one warning per path however often it is asked
// for. Everything loaded is kept by path, so the same path gives the same object until
// the cache is cleared or the asset folder changes.
class Resources {
public:
    explicit Resources(Log& log);

    // The asset folder resource paths are relative to ("assets" in the working folder
    // until the application sets it).
    const std::filesystem::path& root() const { return root_; }
    // Changes the asset folder; forgets everything loaded from the old one.
    void setRoot(std::filesystem::path root);

    // The picture at `path` (without ".png"), or null.
    PictureRef loadPicture(const std::string& path);
    // Every picture directly inside the folder `path` (sub-folders are not entered), in
    // the order of naturalLess on their file names; empty when the folder is missing.
    std::vector<PictureRef> loadPictures(const std::string& path);
    // The sound at `path` (without ".wav"), or null.
    AudioClipRef loadAudio(const std::string& path);

    // Forgets every loaded picture and sound, and which failures were logged.
    void clearCache();

    // File-name order with runs of digits compared by value: "2" < "10", "a2" < "a10";
    // names equal that way (leading zeros: "01" and "1") fall back to plain text order.
    static bool naturalLess(std::string_view a, std::string_view b);
    // The widest and tallest picture loaded. A picture's header is read before anything
    // decodes it, and one claiming more pixels a side is refused: a file of a few bytes could
    // otherwise ask for gigabytes.
    static constexpr int kLargestPictureSide = 8192;

    // Width and height from a PNG file's header; nothing when it is not a PNG.
    static std::optional<std::pair<int, int>> readPngSize(const std::filesystem::path& file);
    // Width and height from a PNG or BMP file's header; nothing when it is neither.
    static std::optional<std::pair<int, int>> readPictureSize(const std::filesystem::path& file);
    // Why the picture in `file` must not be handed to a decoder (not a PNG or BMP file, or
    // larger than kLargestPictureSide a side), or "" when it may.
    static std::string checkPictureFile(const std::filesystem::path& file);
    // The length in seconds of a RIFF WAVE file's sound; nothing when it is not one.
    static std::optional<float> readWavSeconds(const std::filesystem::path& file);

private:
    std::filesystem::path fileFor(const std::string& path, const char* extension) const;
    // The picture cached under `path`, else the one read from `file`, cached (a failure too).
    PictureRef pictureFromFile(const std::string& path, const std::filesystem::path& file);
    void warnOnce(const std::string& path, const std::string& text);

    Log* log_;
    std::filesystem::path root_ = "assets";
    std::map<std::string, PictureRef, std::less<>> pictures_;
    std::map<std::string, AudioClipRef, std::less<>> sounds_;
    std::set<std::string, std::less<>> warned_;
};

}  // namespace platform
