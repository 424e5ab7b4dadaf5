#include "platform/sdl/SdlPictures.h"

#include <SDL_image.h>

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/media/Resources.h"
#include "platform/sdl/SdlFiles.h"

namespace platform {

namespace {

// Pictures are kept, scaled and drawn in the one format every renderer blends fastest.
constexpr Uint32 kFormat = SDL_PIXELFORMAT_ARGB8888;

std::size_t bytesOf(int width, int height) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

bool everyPixelOpaque(SDL_Surface* s) {
    SDL_LockSurface(s);
    bool opaque = true;
    for (int y = 0; y < s->h && opaque; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            if ((row[x] & 0xff000000u) != 0xff000000u) {
                opaque = false;
                break;
            }
        }
    }
    SDL_UnlockSurface(s);
    return opaque;
}

}  // namespace

SdlPictures::SdlPictures(SDL_Renderer* renderer, Log& log, std::size_t budgetBytes)
    : renderer_(renderer), log_(&log), budget_(budgetBytes) {}

SdlPictures::~SdlPictures() {
    for (auto& [file, e] : entries_) {
        for (Size& s : e.sizes) drop(s);
        if (e.texture != nullptr) SDL_DestroyTexture(e.texture);
        if (e.pixels != nullptr) SDL_FreeSurface(e.pixels);
    }
}

SdlPictures::Entry& SdlPictures::entry(const Picture& picture) {
    if (auto it = entries_.find(picture.file); it != entries_.end()) return it->second;
    Entry e;
    // The decoder trusts the size in the header: check it first (the file may not be the
    // one the picture was made from).
    std::string why;
    SDL_RWops* stream = openSdlReading(picture.file, why);
    if (stream != nullptr) why = Resources::checkPictureFile(picture.file);
    if (stream != nullptr && !why.empty()) {
        SDL_RWclose(stream);
        stream = nullptr;
    }
    if (stream != nullptr) {
        if (SDL_Surface* loaded = IMG_Load_RW(stream, 1)) {
            e.pixels = SDL_ConvertSurfaceFormat(loaded, kFormat, 0);
            SDL_FreeSurface(loaded);
            if (e.pixels == nullptr) why = SDL_GetError();
        } else {
            why = IMG_GetError();
        }
    }
    if (e.pixels != nullptr) {
        e.texture = SDL_CreateTextureFromSurface(renderer_, e.pixels);
        if (e.texture == nullptr) {
            why = SDL_GetError();
            SDL_FreeSurface(e.pixels);
            e.pixels = nullptr;
        }
    }
    if (e.texture != nullptr) {
        SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
        e.opaque = everyPixelOpaque(e.pixels);
    } else {
        log_->error("cannot load the picture " + picture.path + " (" + picture.file + "): " + why);
    }
    return entries_.emplace(picture.file, std::move(e)).first->second;
}

SdlPictures::Drawable SdlPictures::original(const Picture& picture) {
    const Entry& e = entry(picture);
    if (e.texture == nullptr) return {};
    return {e.texture, e.pixels->w, e.pixels->h, e.opaque};
}

SdlPictures::Drawable SdlPictures::sized(const Picture& picture, int width, int height) {
    Entry& e = entry(picture);
    if (e.texture == nullptr) return {};
    const Drawable whole{e.texture, e.pixels->w, e.pixels->h, e.opaque};
    if (width <= 0 || height <= 0 || (width == whole.width && height == whole.height)) return whole;
    // A copy larger than the whole budget's share would push out everything else.
    if (bytesOf(width, height) > budget_ / 4) return whole;

    auto it = std::find_if(e.sizes.begin(), e.sizes.end(),
                           [&](const Size& s) { return s.width == width && s.height == height; });
    if (it == e.sizes.end()) {
        e.sizes.push_back(Size{width, height});
        it = std::prev(e.sizes.end());
    }
    Size& s = *it;
    if (s.lastUsed != frame_) s.streak = s.lastUsed == frame_ - 1 ? s.streak + 1 : 1;
    s.lastUsed = frame_;
    if (s.texture == nullptr && s.streak >= kSettleFrames) {
        if (makeRoom(bytesOf(width, height))) s.texture = scale(e, width, height);
        if (s.texture != nullptr) {
            scaledBytes_ += bytesOf(width, height);
            ++scaledCount_;
            ++scalings_;
        }
    }
    if (s.texture == nullptr) return whole;
    return {s.texture, width, height, e.opaque};
}

SDL_Texture* SdlPictures::scale(const Entry& e, int width, int height) {
    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kFormat);
    if (scaled == nullptr) return nullptr;
    SDL_Texture* t = nullptr;
    // The same filter the software renderer scales with while drawing, so the copy looks
    // exactly like the picture scaled on the fly.
    if (SDL_SoftStretchLinear(e.pixels, nullptr, scaled, nullptr) == 0)
        t = SDL_CreateTextureFromSurface(renderer_, scaled);
    SDL_FreeSurface(scaled);
    if (t == nullptr) {
        log_->warning(std::string("cannot scale a picture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

bool SdlPictures::makeRoom(std::size_t bytes) {
    while (scaledBytes_ + bytes > budget_) {
        // Only copies the last frames did without may go: pushing out one still on screen
        // for another would scale both again every frame.
        Size* oldest = nullptr;
        for (auto& [file, e] : entries_) {
            for (Size& s : e.sizes) {
                if (s.texture != nullptr && s.lastUsed < frame_ - 1 &&
                    (oldest == nullptr || s.lastUsed < oldest->lastUsed))
                    oldest = &s;
            }
        }
        if (oldest == nullptr) return false;
        drop(*oldest);
    }
    return true;
}

void SdlPictures::drop(Size& s) {
    if (s.texture == nullptr) return;
    SDL_DestroyTexture(s.texture);
    s.texture = nullptr;
    scaledBytes_ -= bytesOf(s.width, s.height);
    --scaledCount_;
}

void SdlPictures::endFrame() {
    // Sizes seen in neither this frame nor the last have lost their streak: their records
    // go at once, so a picture that grows for a second leaves no trail.
    for (auto& [file, e] : entries_) {
        std::erase_if(e.sizes, [&](Size& s) {
            const bool stale = s.texture != nullptr ? frame_ - s.lastUsed >= kKeepFrames
                                                    : frame_ - s.lastUsed >= 1;
            if (stale) drop(s);
            return stale;
        });
    }
    ++frame_;
}

void SdlPictures::forgetSizes() {
    for (auto& [file, e] : entries_) {
        for (Size& s : e.sizes) drop(s);
        e.sizes.clear();
    }
}

SdlPictures::Stats SdlPictures::stats() const {
    Stats st;
    for (const auto& [file, e] : entries_) st.pictures += e.texture != nullptr ? 1 : 0;
    st.scaled = scaledCount_;
    st.scaledBytes = scaledBytes_;
    st.scalings = scalings_;
    return st;
}

}  // namespace platform
