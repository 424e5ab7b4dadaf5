#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// A picture as 8-bit red, green, blue, alpha, top row first: what screenshots are checked
// with, and how tests make small picture files.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    RgbaImage() = default;
    RgbaImage(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 4, 0) {}

    // The pixel at column x, row y (row 0 at the top).
    std::array<std::uint8_t, 4> at(int x, int y) const;
    void set(int x, int y, std::array<std::uint8_t, 4> rgba);
    // How many different colours it has (stops counting at `limit`).
    std::size_t distinctColours(std::size_t limit = 1u << 20) const;

    // Reads a PNG (or any file SDL_image knows); nothing, with the reason in `why`, on failure.
    static std::optional<RgbaImage> load(const std::string& file, std::string* why = nullptr);
    // Writes it as a PNG.
    bool savePng(const std::string& file, std::string* why = nullptr) const;
};

}  // namespace platform
