#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Colour.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/sdl/Letterbox.h"

namespace platform {

struct DrawCommand;
class DrawList;
class WindowInput;
class World;

// How the SDL backend starts.
struct SdlBackendOptions {
    // The longest side a window may have, in points, when asked for and when resized: a 4K
    // screen's width either way up. A window's pixels are held several times over (the
    // window, the renderer's buffer, the frame read back for a screenshot), so a 3840 x
    // 3840 window keeps the game under about 256 MB; a larger one would cost far more
    // memory, and seconds a frame, for nothing a player sees.
    static constexpr int kLargestSide = 3840;

    std::string title = "Checkers";
    // The window's size in points: portrait like a phone; each side at most kLargestSide.
    int windowWidth = 540;
    int windowHeight = 960;
    // No audio device at all: the world keeps its silent output.
    bool mute = false;
    // Every frame counts as 1/60 s of real time whatever it really took, for reproducible
    // scripted runs (the clock is then reproducible: see FrameClock); otherwise frames last
    // what the clock measured (at most 0.25 s).
    bool fixedStep = false;
    // Sleep to the clock's target frame rate; off, frames run back to back.
    bool paced = true;
    // A frame that would show exactly what the last one drawn shows (see StillFrames) is
    // not drawn again; off, every frame is drawn and presented, as frame-time figures want.
    bool skipStillFrames = true;
    // The font all text is drawn with.
    std::string fontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // What shows behind the game's pictures inside the letterbox (the bars are black).
    Colour background{0.07f, 0.08f, 0.10f, 1};
    // Where the world's log lines go from the very start (empty: standard error).
    Log::Sink logSink;
    // Under the software renderer, the bytes of pixels kept in pictures scaled once to the
    // size they are drawn at (the least recently drawn go first past it).
    std::size_t scaledPictureBudget = std::size_t{64} << 20;
};

// Microseconds one frame spent on each part of its work; pacing sleep not included.
struct FrameTiming {
    double events = 0;   // SDL events into the input state
    double step = 0;     // World::step
    double build = 0;    // the frame builder filling the draw list
    double paint = 0;    // drawing the draw list
    double present = 0;  // showing the picture
    double total = 0;
    // False for a still frame: neither painted nor presented (paint and present are 0).
    bool drawn = true;
};

// What the drawing keeps from frame to frame, for the frame figures.
struct DrawingCache {
    std::size_t pictures = 0;        // picture files loaded as textures
    std::size_t scaledPictures = 0;  // copies scaled to the size they are drawn at
    std::size_t scaledBytes = 0;     // the pixels those copies hold
    std::int64_t scalings = 0;       // scaled copies made since the start
    std::size_t texts = 0;           // strings kept as textures
};

// The desktop backend: a resizable SDL2 window with the game letterboxed at 9:16 (see
// Letterbox), the hardware renderer or, when it cannot start (and always under the dummy or
// offscreen video driver), the software one; SDL_image pictures, SDL2_ttf text, SDL2_mixer
// sound, and mouse, touch and the back key (Escape, a phone's back button) as input. It owns
// the world it drives; the world goes first when the backend is destroyed, while sound and
// the window still work. Under the software renderer a picture drawn at the same size frame
// after frame is scaled once to that size and copied from then on (scaling while drawing is
// what such a frame would spend most of its time on); a new letterbox starts that afresh.
//
// One frame, frame():
//  1. window events are read: input queued (WindowInput), a resize relays the letterbox
//     and World::screen(), closing the window ends the loop after this frame; any window
//     event (uncovered, resized, focus) has the frame drawn whatever its list;
//  2. the queued input of this frame goes into the world's input state;
//  3. World::step with the frame's real duration;
//  4. the frame builder fills the draw list, which is painted and presented (the clock's
//     vertical-sync setting is applied first when it changed) unless it is a still frame
//     (skipStillFrames: see StillFrames), whose picture is already on the screen;
//  5. the frame is paced: with a target frame rate the backend sleeps until the frame's
//     time is up; with vertical sync asked for but not available (software rendering), or
//     after a still frame that presented nothing to wait on, it paces to the display's
//     refresh rate. After a still frame it waits for the window's next event instead of
//     sleeping (unless every frame counts as 1/60 s), so that a press is taken at once
//     while a still screen costs next to nothing.
class SdlBackend {
public:
    // Builds what a frame shows (the scene's pictures, then the user interface).
    using FrameBuilder = std::function<void(World&, DrawList&)>;

    // Starts SDL, the window, the renderer and sound; throws std::runtime_error when SDL or
    // the window cannot start.
    explicit SdlBackend(SdlBackendOptions options = {});
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;
    ~SdlBackend();

    World& world();
    // Input from the window; scripted input goes in here too, in window points.
    WindowInput& input();
    void setFrameBuilder(FrameBuilder builder);

    // Runs one frame; false once the application should end (the window was closed or the
    // quit service was asked).
    bool frame();
    // Asks for a new window size in points, as a player dragging its border would (each
    // side at most SdlBackendOptions::kLargestSide); the letterbox and World::screen()
    // follow in the next frame, when the window reports it.
    void resizeWindow(int width, int height);
    // Draws the last frame again and saves it as a PNG of the window's drawing area.
    bool saveScreenshot(const std::string& file, std::string* why = nullptr);
    // Gives the window the picture in `pngFile` as its icon, for the task bar and the
    // window switcher; false, with the reason in `why`, when the file does not load.
    bool setWindowIcon(const std::string& pngFile, std::string* why = nullptr);

    // The width and height in pixels the text of a text command of the draw list is drawn
    // at (its lines broken as drawing breaks them): what a label's box must hold. (0, 0)
    // when it draws nothing.
    Vec2 textSize(const DrawCommand& text);
    // Whether that text keeps inside its box once drawing has shrunk it as far as it goes.
    bool textFits(const DrawCommand& text);
    // The characters of `text` the font has no picture for, in order (empty: none).
    std::u32string missingGlyphs(const std::string& text);

    const FrameTiming& lastFrameTiming() const;
    DrawingCache drawingCache() const;
    Letterbox letterbox() const;
    // The renderer's name ("software", "opengl", ...), and whether it is the software one.
    std::string rendererName() const;
    bool softwareRendering() const;
    // Whether an audio device is open.
    bool audible() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
