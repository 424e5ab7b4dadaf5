#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// A temporary asset folder for one test, removed again when the test ends, and small but
// valid picture and sound files to put in it.
class TempAssets {
public:
    TempAssets();
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;
    ~TempAssets();

    const std::filesystem::path& root() const { return root_; }
    // The path of `relative` in the folder, as text (for code that takes file names).
    std::string file(const std::string& relative) const { return (root_ / relative).string(); }

    // Writes a `width` x `height` RGBA PNG at `relative` (folders made as needed).
    std::filesystem::path writePng(const std::string& relative, int width, int height) const;
    // Writes a 16-bit PCM WAVE file of `frames` sample frames.
    std::filesystem::path writeWav(const std::string& relative, int frames, int rate = 8000,
                                   int channels = 1) const;
    // Writes the given bytes as they are.
    std::filesystem::path writeBytes(const std::string& relative,
                                     const std::vector<std::uint8_t>& bytes) const;
    // Writes the characters of `text` as they are, as bytes.
    std::filesystem::path writeText(const std::string& relative, const std::string& text) const;

    // A complete PNG file: signature, IHDR, one stored-deflate IDAT, IEND, with CRCs.
    static std::vector<std::uint8_t> png(int width, int height);
    // A WAVE file's bytes: RIFF header, "fmt " chunk, the chunks in `extra` (already framed),
    // then the data chunk.
    static std::vector<std::uint8_t> wav(int frames, int rate, int channels,
                                         const std::vector<std::uint8_t>& extra = {});

private:
    std::filesystem::path root_;
};
