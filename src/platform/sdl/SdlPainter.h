#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/Colour.h"
#include "platform/DrawList.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/SdlText.h"

namespace platform {

class Log;

// Draws a frame's draw list with an SDL renderer. Draw lists are in game screen pixels
// with the origin at the bottom left and y up; the painter puts them into the letterbox
// rectangle of the output, y flipped. Pictures become textures loaded once per file
// (SDL_image); a file that cannot be loaded is logged once and then skipped.
class SdlPainter {
public:
    SdlPainter(SDL_Renderer* renderer, std::string fontFile, Log& log);
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;
    ~SdlPainter();

    // Clears the output (black bars, the game's rectangle in `background`) and draws `list`
    // into `box`, back to front.
    void paint(const DrawList& list, const Letterbox& box, Colour background);

private:
    SDL_Texture* texture(const Picture& picture);
    void drawPicture(const DrawCommand& c, float screenHeight);
    void drawRadial(const DrawCommand& c, SDL_Texture* texture, const SDL_FRect& dest);
    void drawText(const DrawCommand& c, float screenHeight);
    void drawBox(const DrawCommand& c, float screenHeight);

    SDL_Renderer* renderer_;
    Log* log_;
    SdlText text_;
    // Null for files that could not be loaded (so they are tried and logged only once).
    std::unordered_map<std::string, SDL_Texture*> textures_;
};

}  // namespace platform
