#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/media/Picture.h"

namespace platform {

class Log;

// The painter's pictures as textures. Each file is loaded once (SDL_image), kept as 32-bit
// pixels with alpha, and turned into a texture at its own size. Scaling a large picture
// while drawing it is what a frame under the software renderer spends nearly all its time
// on, so a picture drawn at one size in consecutive frames also gets a copy scaled once to
// exactly that size, drawn pixel for pixel from then on. Sizes that change every frame (a
// button growing, a captured piece shrinking) are drawn from the picture itself until they
// settle. Scaled copies are bounded in bytes: the least recently drawn go first (never one
// drawn in the last two frames: a full budget leaves further pictures scaled on the fly),
// and one not drawn for a while goes anyway. A new letterbox (a resized window) drops them
// all.
class SdlPictures {
public:
    // What to draw a picture with: a texture and its size in pixels.
    struct Drawable {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        // Every pixel fully opaque: drawn without blending when its tint is opaque too.
        bool opaque = false;
    };

    // How the cache stands, for the frame figures.
    struct Stats {
        std::size_t pictures = 0;     // files loaded
        std::size_t scaled = 0;       // scaled copies held
        std::size_t scaledBytes = 0;  // their pixels
        std::int64_t scalings = 0;    // scaled copies made since the start
    };

    // Scaled copies kept at most, in bytes of pixels, by default.
    static constexpr std::size_t kDefaultBudget = std::size_t{64} << 20;
    // Frames a size must be drawn in, one after another, before it gets its scaled copy.
    static constexpr int kSettleFrames = 2;
    // A scaled copy not drawn for this many frames goes.
    static constexpr std::int64_t kKeepFrames = 600;

    SdlPictures(SDL_Renderer* renderer, Log& log, std::size_t budgetBytes = kDefaultBudget);
    SdlPictures(const SdlPictures&) = delete;
    SdlPictures& operator=(const SdlPictures&) = delete;
    ~SdlPictures();

    // The picture at its own size; a null texture when its file cannot be loaded (logged
    // once).
    Drawable original(const Picture& picture);
    // The picture to be drawn into a width x height pixel rectangle: the copy scaled to that
    // size once it has settled, else the picture itself (the renderer scales it).
    Drawable sized(const Picture& picture, int width, int height);
    // Marks the end of a frame: copies unused for kKeepFrames go.
    void endFrame();
    // Drops every scaled copy (the sizes pictures are drawn at have all changed).
    void forgetSizes();
    Stats stats() const;

private:
    struct Size {
        int width = 0;
        int height = 0;
        SDL_Texture* texture = nullptr;
        std::int64_t lastUsed = -1;
        int streak = 0;
    };
    struct Entry {
        // Null when the file could not be loaded: it is tried and logged only once.
        SDL_Surface* pixels = nullptr;
        SDL_Texture* texture = nullptr;
        bool opaque = false;
        std::vector<Size> sizes;
    };

    Entry& entry(const Picture& picture);
    SDL_Texture* scale(const Entry& e, int width, int height);
    // Drops copies until `bytes` more fit the budget; false when they cannot.
    bool makeRoom(std::size_t bytes);
    void drop(Size& s);

    SDL_Renderer* renderer_;
    Log* log_;
    std::size_t budget_;
    std::unordered_map<std::string, Entry> entries_;
    std::int64_t frame_ = 0;
    std::size_t scaledBytes_ = 0;
    std::size_t scaledCount_ = 0;
    std::int64_t scalings_ = 0;
};

}  // namespace platform
