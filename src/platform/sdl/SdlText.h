#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "platform/media/DrawList.h"

namespace platform {

class Log;

// Text pictures for the SDL painter: one font object per pixel size, and the rendered
// strings kept as white textures (tinted when drawn) so a label that does not change costs
// one texture copy a frame. Strings not drawn for a while are dropped.
class SdlText {
public:
    // A rendered string.
    struct Rendered {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        std::int64_t lastUsed = 0;
    };

    SdlText(SDL_Renderer* renderer, std::string fontFile, Log& log);
    SdlText(const SdlText&) = delete;
    SdlText& operator=(const SdlText&) = delete;
    ~SdlText();

    // The texture of `text` at `pixelSize`; wrapped at `wrapWidth` pixels (0: one line per
    // line of the text) and aligned line by line. Null when nothing can be drawn.
    const Rendered* render(const std::string& text, int pixelSize, int wrapWidth, TextAlign align);
    // The width in pixels of the widest word of `text` at `pixelSize` (0 without a font).
    int widestWord(const std::string& text, int pixelSize);
    // `text` rendered to keep inside a box of `boxWidth` × `boxHeight` pixels: a line too
    // wide, wrapped lines too tall, or a word too long to wrap without cutting it, shrink
    // the letters from `pixelSize` until it fits, down to a half. `fits` says whether it
    // then does.
    struct Fitted {
        const Rendered* rendered = nullptr;
        int pixelSize = 0;
        bool fits = false;
    };
    // The characters of `text` (UTF-8) the font has no picture for, in order.
    std::u32string missingGlyphs(const std::string& text);
    Fitted fitted(const std::string& text, int pixelSize, bool wraps, float boxWidth,
                  float boxHeight, TextAlign align);
    // Marks the end of a frame: strings unused for a while go when the cache is large.
    void endFrame();
    // How many strings are kept as textures.
    std::size_t count() const { return strings_.size(); }

private:
    TTF_Font* font(int pixelSize);

    SDL_Renderer* renderer_;
    std::string fontFile_;
    Log* log_;
    bool fontFailed_ = false;
    std::map<int, TTF_Font*> fonts_;
    std::unordered_map<std::string, Rendered> strings_;
    std::int64_t frame_ = 0;
};

}  // namespace platform
