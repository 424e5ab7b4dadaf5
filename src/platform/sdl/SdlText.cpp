/*
 * Text is turned into textures on demand: fitted() picks a letter size by calling render()
 * repeatedly, render() looks a string up by text, size, wrapping and alignment, and on a miss
 * draws it with the font that font() opens for that size. Strings that fail to draw are cached as
 * well, so they are not attempted again while their record lasts. The frame counter advanced by
 * endFrame() dates each use. A Rendered pointer points into the cache, so it holds only until an
 * endFrame() call drops that string.
 */
#include "platform/sdl/SdlText.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/sdl/SdlFiles.h"

namespace platform {

namespace {

// Past this many strings, those unused for kKeepFrames frames are dropped.
constexpr std::size_t kCacheSoftLimit = 256;
// A string last used in frame 10 goes when the counter reaches 131, the first difference above
// 120, provided the cache is still over the soft limit.
constexpr std::int64_t kKeepFrames = 120;
// Fonts much larger than the tallest phone screen make no sense; this bounds the cache.
constexpr int kLargestSize = 512;

}  // namespace

SdlText::SdlText(SDL_Renderer* renderer, std::string fontFile, Log& log)
    : renderer_(renderer), fontFile_(std::move(fontFile)), log_(&log) {}

// Textures and fonts are released by hand, so the renderer and SDL_ttf must still be running when
// this object goes.
SdlText::~SdlText() {
    for (auto& [key, r] : strings_) SDL_DestroyTexture(r.texture);
    for (auto& [size, f] : fonts_) TTF_CloseFont(f);
}

// Opens each size on first request and keeps it until destruction. Sizes outside 1 to kLargestSize
// share the font of the nearest bound.
TTF_Font* SdlText::font(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kLargestSize);
    if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
    // One failure stops further opening at every size, while sizes opened earlier are still served
    // by the lookup above.
    if (fontFailed_) return nullptr;
    std::string why;
    SDL_RWops* stream = openSdlReading(fontFile_, why);
    // The 1 hands the stream to SDL_ttf, which closes it even when opening fails, so it must not
    // be closed here.
    TTF_Font* f = stream != nullptr ? TTF_OpenFontRW(stream, 1, pixelSize) : nullptr;
    if (f == nullptr) {
        // Once: a missing font would otherwise log every frame.
        log_->error("cannot open the font " + fontFile_ + ": " +
                    (stream != nullptr ? std::string(TTF_GetError()) : why) +
                    "; text will not show");
        fontFailed_ = true;
        return nullptr;
    }
    fonts_.emplace(pixelSize, f);
    return f;
}

// Splits at spaces and line breaks and measures each piece without drawing it. Pieces that cannot
// be measured are passed over.
int SdlText::widestWord(const std::string& text, int pixelSize) {
    TTF_Font* f = font(pixelSize);
    if (f == nullptr) return 0;
    int widest = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of(" \n", start);
        if (end == std::string::npos) end = text.size();
        if (end > start) {
            int w = 0;
            int h = 0;
            if (TTF_SizeUTF8(f, text.substr(start, end - start).c_str(), &w, &h) == 0)
                widest = std::max(widest, w);
        }
        start = end + 1;
    }
    return widest;
}

std::u32string SdlText::missingGlyphs(const std::string& text) {
    std::u32string missing;
    TTF_Font* f = font(20);
    // Without a font nothing can be checked, so the answer is a non-empty placeholder, not an
    // empty string that would read as full coverage.
    if (f == nullptr) return U"?";
    // UTF-8 by hand: the lead byte's count of ones is the sequence's length.
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The mask keeps the payload bits of the lead byte: for a two-byte sequence 0x3F >> 1 is
        // 0x1F, so C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
        char32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += length;
        if (code == '\n') continue;
        if (TTF_GlyphIsProvided32(f, static_cast<Uint32>(code)) == 0) missing += code;
    }
    return missing;
}

SdlText::Fitted SdlText::fitted(const std::string& text, int pixelSize, bool wraps, float boxWidth,
                                float boxHeight, TextAlign align) {
    // Rounded down for wrapping, while the limits below are rounded up with a pixel to spare: a
    // box 100.4 wide wraps at 100 and accepts an unwrapped line of up to 102.
    const int wrap = wraps ? std::max(1, static_cast<int>(boxWidth)) : 0;
    const auto width = static_cast<int>(std::ceil(boxWidth)) + 1;
    const auto height = static_cast<int>(std::ceil(boxHeight)) + 1;
    const int smallest = std::max(1, pixelSize / 2);
    for (int tried = pixelSize;;) {
        Fitted f{render(text, tried, wrap, align), tried, false};
        if (f.rendered == nullptr) return f;
        // A wrapped word fits only within the width the lines are broken at, or the
        // wrapping cuts it.
        f.fits = wraps ? f.rendered->height <= height && widestWord(text, tried) <= wrap
                       : f.rendered->width <= width;
        if (f.fits || tried <= smallest) return f;
        // An unwrapped line jumps by proportion: 300 pixels wide at size 40 with a limit of 201
        // gives 26. Wrapped height does not follow size so simply, so it steps down by a tenth:
        // 40, 36, 32, 28 and so on.
        const int next =
            wraps ? tried * 9 / 10
                  : static_cast<int>(static_cast<float>(tried) * static_cast<float>(width) /
                                     static_cast<float>(f.rendered->width));
        // Taking at most tried - 1 makes every pass smaller, so the loop ends, at the latest at
        // the smallest size.
        tried = std::max(smallest, std::min(next, tried - 1));
    }
}

const SdlText::Rendered* SdlText::render(const std::string& text, int pixelSize, int wrapWidth,
                                         TextAlign align) {
    if (text.empty() || pixelSize <= 0) return nullptr;
    std::string key = text;
    // The separator keeps text and numbers apart: "Level 1" at 20 and "Level " at 120 would
    // otherwise both begin "Level 120".
    key += '\x1f';
    key += std::to_string(pixelSize) + ',' + std::to_string(wrapWidth) + ',' +
           std::to_string(static_cast<int>(align));
    if (auto it = strings_.find(key); it != strings_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture ? &it->second : nullptr;
    }
    TTF_Font* f = font(pixelSize);
    if (f == nullptr) return nullptr;
    // Alignment is a setting of the shared font object, so it is set before each drawing.
    TTF_SetFontWrappedAlign(f, align == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                               : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                           : TTF_WRAPPED_ALIGN_LEFT);
    const SDL_Color white{255, 255, 255, 255};
    // The wrapped renderer also breaks at '\n', so multi-line labels go through it too.
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(
        f, text.c_str(), white, static_cast<Uint32>(std::max(wrapWidth, 0)));
    Rendered r;
    r.lastUsed = frame_;
    if (surface != nullptr) {
        r.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        r.width = surface->w;
        r.height = surface->h;
        SDL_FreeSurface(surface);
        if (r.texture != nullptr) SDL_SetTextureBlendMode(r.texture, SDL_BLENDMODE_BLEND);
    }
    // Stored even without a texture, which is how a failure is remembered. Map elements keep their
    // address when others are added, so pointers returned earlier stay good.
    auto [it, inserted] = strings_.emplace(std::move(key), r);
    return it->second.texture ? &it->second : nullptr;
}

void SdlText::endFrame() {
    ++frame_;
    if (strings_.size() <= kCacheSoftLimit) return;
    for (auto it = strings_.begin(); it != strings_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = strings_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform
