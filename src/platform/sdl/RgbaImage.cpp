/*
 * Moves pictures between files and a plain byte array by way of SDL surfaces. Loading opens a
 * stream, checks the file, decodes it, converts the result to one byte order and copies it row by
 * row into the array; saving lends the array to a surface and encodes that. Both report failure
 * through the return value and put the reason in `why` when the caller passed one.
 */
#include "platform/sdl/RgbaImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <unordered_set>

#include "platform/media/Resources.h"
#include "platform/sdl/SdlFiles.h"

namespace platform {

std::array<std::uint8_t, 4> RgbaImage::at(int x, int y) const {
    // The caller keeps x below width and y below height. In a picture 10 pixels wide, x = 3 and y
    // = 2 give (2 * 10 + 3) * 4 = 92, the index of the red byte.
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

void RgbaImage::set(int x, int y, std::array<std::uint8_t, 4> rgba) {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    std::memcpy(&pixels[i], rgba.data(), 4);
}

std::size_t RgbaImage::distinctColours(std::size_t limit) const {
    std::unordered_set<std::uint32_t> seen;
    // Alpha counts too: the same red, green and blue with two alphas are two colours. An empty
    // picture gives 0, and the result does not exceed `limit`.
    for (std::size_t i = 0; i + 3 < pixels.size() && seen.size() < limit; i += 4) {
        std::uint32_t v = 0;
        std::memcpy(&v, &pixels[i], 4);
        seen.insert(v);
    }
    return seen.size();
}

std::optional<RgbaImage> RgbaImage::load(const std::string& file, std::string* why) {
    std::string problem;
    SDL_RWops* stream = openSdlReading(file, problem);
    if (stream == nullptr) {
        if (why != nullptr) *why = problem;
        return std::nullopt;
    }
    // The decoder trusts the size in the header: check it first.
    if (problem = Resources::checkPictureFile(file); !problem.empty()) {
        // The loader has not taken the stream over yet, so it is closed here.
        SDL_RWclose(stream);
        if (why != nullptr) *why = file + ": " + problem;
        return std::nullopt;
    }
    // The 1 hands the stream to the loader, which closes it on failure as well.
    SDL_Surface* loaded = IMG_Load_RW(stream, 1);
    if (loaded == nullptr) {
        if (why != nullptr) *why = IMG_GetError();
        return std::nullopt;
    }
    // ABGR8888 is R, G, B, A in memory order on a little-endian machine; RGBA32 names that
    // byte order on any machine.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        if (why != nullptr) *why = SDL_GetError();
        return std::nullopt;
    }
    RgbaImage image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // A surface may pad its rows (pitch above width * 4) while the array has no padding, so
        // one copy of the whole block could shear the picture.
        std::memcpy(&image.pixels[static_cast<std::size_t>(y) * image.width * 4],
                    static_cast<const std::uint8_t*>(rgba->pixels) +
                        static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(image.width) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

bool RgbaImage::savePng(const std::string& file, std::string* why) const {
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels.data()), width, height,
                                           32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (s == nullptr) {
        if (why != nullptr) *why = SDL_GetError();
        return false;
    }
    std::string problem;
    SDL_RWops* stream = openSdlWriting(file, problem);
    // The 0 leaves the stream open, so that the result of closing it can be checked below.
    bool ok = stream != nullptr && IMG_SavePNG_RW(s, stream, 0) == 0;
    if (stream != nullptr && problem.empty() && !ok) problem = IMG_GetError();
    // Closing flushes the last bytes: a full disk may only show here.
    if (stream != nullptr && SDL_RWclose(stream) != 0 && ok) {
        ok = false;
        problem = "cannot write " + file + ": " + SDL_GetError();
    }
    if (!ok && why != nullptr) *why = problem;
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace platform
