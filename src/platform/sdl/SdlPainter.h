#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/core/Colour.h"
#include "platform/media/DrawList.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/SdlPictures.h"
#include "platform/sdl/SdlText.h"

namespace platform {

class Log;

// Draws a frame's draw list with an SDL renderer. Draw lists are in game screen pixels
// with the origin at the bottom left and y up; the painter puts them into the letterbox
// rectangle of the output, y flipped. Pictures become textures loaded once per file
// (SDL_image); a file that cannot be loaded is logged once and then skipped. With
// `scaleOnce` (the software renderer, which scales slowly), a picture drawn at one size
// frame after frame is drawn from a copy scaled once to that size (see SdlPictures).
class SdlPainter {
public:
    SdlPainter(SDL_Renderer* renderer, std::string fontFile, Log& log, bool scaleOnce,
               std::size_t scaledBudget = SdlPictures::kDefaultBudget);
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;
    ~SdlPainter();

    // Clears the output (black bars, the game's rectangle in `background`) and draws `list`
    // into `box`, back to front.
    void paint(const DrawList& list, const Letterbox& box, Colour background);
    // The letterbox changed: every picture is drawn at new sizes, so the scaled copies go.
    void letterboxChanged();
    SdlPictures::Stats pictureStats() const { return pictures_.stats(); }
    std::size_t textCount() const { return text_.count(); }
    // The width and height in pixels the text of a text command is drawn at, its lines
    // broken as drawing breaks them; (0, 0) when it draws nothing.
    Vec2 textSize(const DrawCommand& c);
    // Whether the text of a text command keeps inside its box as drawn (shrunk as far as
    // drawing shrinks it).
    bool textFits(const DrawCommand& c);
    // The characters of `text` the font has no picture for.
    std::u32string missingGlyphs(const std::string& text) { return text_.missingGlyphs(text); }

private:
    // The text of a text command as drawing renders it, or null.
    const SdlText::Rendered* renderedText(const DrawCommand& c);
    void drawPicture(const DrawCommand& c, float screenHeight);
    void drawRadial(const DrawCommand& c, SDL_Texture* texture, const SDL_FRect& dest);
    void drawText(const DrawCommand& c, float screenHeight);
    void drawBox(const DrawCommand& c, float screenHeight);

    SDL_Renderer* renderer_;
    bool scaleOnce_;
    SdlText text_;
    SdlPictures pictures_;
};

}  // namespace platform
