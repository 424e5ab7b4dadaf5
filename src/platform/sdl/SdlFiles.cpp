/*
 * Opens files through base/OutsideFile.h and hands them on as SDL streams. The checked open gives
 * a handle, then streamOver() wraps it first in a FILE and then in an SDL_RWops. Ownership moves
 * outwards with each wrapping, and a failure at any step gives null with the reason in `why`.
 */
#include "platform/sdl/SdlFiles.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <utility>

#include "base/OutsideFile.h"

namespace platform {

namespace {

// A stream over `handle`, which it takes over (and closes) once it exists.
SDL_RWops* streamOver(checkers::FileHandle handle, const char* mode, const std::string& path,
                      std::string& why) {
    std::FILE* file = ::fdopen(handle.get(), mode);
    if (file == nullptr) {
        why = "cannot open " + path + ": " + checkers::systemReason(errno);
        return nullptr;
    }
    // The FILE now owns the descriptor, so the handle lets go of it here; keeping both would close
    // it twice.
    handle.release();
    SDL_RWops* stream = SDL_RWFromFP(file, SDL_TRUE);
    if (stream == nullptr) {
        why = "cannot open " + path + ": " + SDL_GetError();
        std::fclose(file);
    }
    return stream;
}

}  // namespace

SDL_RWops* openSdlReading(const std::string& path, std::string& why) {
    auto opened = checkers::openForReading(path);
    if (!opened) {
        why = opened.error().message;
        return nullptr;
    }
    return streamOver(std::move(opened->handle), "rb", path, why);
}

SDL_RWops* openSdlWriting(const std::string& path, std::string& why) {
    auto opened = checkers::openForWriting(path);
    if (!opened) {
        why = opened.error().message;
        return nullptr;
    }
    return streamOver(std::move(*opened), "wb", path, why);
}

}  // namespace platform
