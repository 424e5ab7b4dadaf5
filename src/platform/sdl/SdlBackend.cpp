/*
 * Runs the game in an SDL window: it starts the libraries, opens the window, renderer and sound,
 * and then carries out one frame per call of frame(). A frame reads the window's events into the
 * world's input, steps the world, has the frame builder fill a draw list, paints and presents that
 * list unless the picture is still, and waits for the next frame's time. The letterbox links the
 * parts: it sets the screen size the world sees, the mapping of pointer positions and the area
 * painted. Shutdown takes everything down in the reverse direction, also after a start that failed
 * halfway.
 */
#include "platform/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <thread>

#include "platform/input/InputState.h"
#include "platform/media/DrawList.h"
#include "platform/objects/World.h"
#include "platform/sdl/RgbaImage.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlPainter.h"
#include "platform/sdl/WindowInput.h"
#include "platform/services/QuitService.h"
#include "platform/services/Services.h"
#include "platform/view/StillFrames.h"

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

double microsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// Also the length of the first frame, which has no earlier frame to measure from.
constexpr float kFixedFrame = 1.0f / 60.0f;
// A frame longer than this (a breakpoint, a dragged window) counts as this long, so the
// game does not jump.
constexpr float kLongestFrame = 0.25f;

// The game's key for a key of the keyboard; none for keys the game does not read.
std::optional<Key> gameKey(SDL_Keycode code) {
    switch (code) {
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_u:
            return Key::U;
        case SDLK_h:
            return Key::H;
        default:
            return std::nullopt;
    }
}

// Held arrows repeat; every other key counts once per press.
bool isArrow(Key key) {
    // Used for key events that SDL marks as repeats: a held arrow passes again and again, while a
    // held Enter gives one press.
    return key == Key::Left || key == Key::Right || key == Key::Up || key == Key::Down;
}

}  // namespace

// The started flags and null pointers record how far start() got, so shutdown() undoes just that
// much.
struct SdlBackend::Impl {
    SdlBackendOptions options;
    bool sdlStarted = false;
    bool imageStarted = false;
    bool ttfStarted = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::string rendererName;
    bool software = false;
    // The setting last asked for, whether or not it took effect; vsyncWorks says whether
    // presenting really waits for the display. pace() sleeps when the first is wanted and the
    // second is false.
    bool vsyncApplied = false;
    bool vsyncWorks = false;
    int refreshRate = 60;
    std::unique_ptr<World> world;
    std::unique_ptr<SdlPainter> painter;
    WindowInput input;
    Letterbox box;
    // Keeps the last frame's commands after they are presented, since saveScreenshot() paints them
    // again.
    DrawList list;
    StillFrames still;
    Vec2 lastMouse;
    FrameBuilder builder;
    FrameTiming timing;
    bool closing = false;
    bool audible = false;
    Clock::time_point lastFrameStart{};
    // The zero time means that no beat is running; pace() then starts one at the current frame.
    Clock::time_point nextFrameDue{};
    bool firstFrame = true;

    void start();
    void createRenderer();
    void relayout();
    void pumpEvents();
    void applyVsync();
    void pace(Clock::time_point frameStart, bool drawn);
    void waitForEvents(Clock::time_point until);
    void shutdown();
};

SdlBackend::SdlBackend(SdlBackendOptions options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
    try {
        impl_->start();
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so what was already
        // started is taken down here before the error goes on to the caller.
        impl_->shutdown();
        throw;
    }
}

SdlBackend::~SdlBackend() {
    impl_->shutdown();
}

void SdlBackend::Impl::start() {
    // The world comes first because its log and clock settings are used by the steps below.
    world = std::make_unique<World>();
    world->clock().setReproducible(options.fixedStep);
    if (options.logSink) world->log().setSink(options.logSink);
    Log& log = world->log();

    // A phone's back button arrives as a key instead of closing the app.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("cannot start SDL: ") + SDL_GetError());
    // Set after the call succeeded: if SDL_Init throws above, shutdown() must not call SDL_Quit
    // for it. The flag for SDL_ttf follows the same rule.
    sdlStarted = true;
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
        log.warning(std::string("SDL_image without PNG support: ") + IMG_GetError());
    imageStarted = true;
    if (TTF_Init() != 0)
        throw std::runtime_error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
    ttfStarted = true;

    constexpr int kLargest = SdlBackendOptions::kLargestSide;
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              std::clamp(options.windowWidth, 1, kLargest),
                              std::clamp(options.windowHeight, 1, kLargest),
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr)
        throw std::runtime_error(std::string("cannot open the window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(window, 90, 160);
    SDL_SetWindowMaximumSize(window, kLargest, kLargest);
    // When the display does not tell its rate, refreshRate keeps its default of 60.
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window), &mode) == 0 &&
        mode.refresh_rate > 0)
        refreshRate = mode.refresh_rate;

    // The order matters: the painter needs the renderer and the `software` flag set here, and
    // relayout() asks the renderer for its output size.
    createRenderer();
    // The software renderer scales pictures slowly: there they are scaled once per size.
    painter = std::make_unique<SdlPainter>(renderer, options.fontFile, log, software,
                                           options.scaledPictureBudget);
    relayout();

    if (options.mute) {
        log.info("sound is off: muted");
    } else if (auto audio = SdlAudio::open(log)) {
        // The world owns the device from here on, so it closes when the world goes. If none
        // opened, the world keeps the output it had.
        world->setAudio(std::move(audio));
        audible = true;
    }
}

void SdlBackend::Impl::createRenderer() {
    Log& log = world->log();
    const bool vsync = world->clock().vsync();
    // The hint is read when a renderer is made, so it has to be set before the call below.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, vsync ? "1" : "0");
    const char* driver = SDL_GetCurrentVideoDriver();
    // These two SDL drivers show no window on a display, so the hardware attempt and its warning
    // are skipped and drawing goes straight to software.
    const bool headless = driver != nullptr && (SDL_strcmp(driver, "dummy") == 0 ||
                                                SDL_strcmp(driver, "offscreen") == 0);
    if (!headless) {
        renderer = SDL_CreateRenderer(
            window, -1, SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
        if (renderer == nullptr)
            log.warning(std::string("no hardware renderer (") + SDL_GetError() +
                        "); drawing in software");
    }
    if (renderer == nullptr) {
        // SDL would imitate vertical sync in software by sleeping inside the present; the
        // backend paces itself instead (see pace), so frame times show the real work.
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer == nullptr)
        throw std::runtime_error(std::string("cannot create a renderer: ") + SDL_GetError());
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    rendererName = info.name != nullptr ? info.name : "?";
    software = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || rendererName == "software";
    vsyncApplied = vsync;
    // Asking for vertical sync does not guarantee it, so the flags the renderer reports decide.
    // When they lack it, pace() keeps the display's rate by sleeping.
    vsyncWorks = !software && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    log.info("video: " + std::string(driver != nullptr ? driver : "?") +
             ", renderer: " + rendererName);
}

// Brings everything that depends on the window's size up to date. The output is measured in pixels
// and the window in its own units, and on a high-density display they differ: a 540 x 960 window
// may have a 1080 x 1920 output. Mouse events use window units, so the input mapping gets both
// sizes.
void SdlBackend::Impl::relayout() {
    int outW = 0;
    int outH = 0;
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
    int winW = 0;
    int winH = 0;
    SDL_GetWindowSize(window, &winW, &winH);
    const Letterbox fitted = Letterbox::fit(outW, outH);
    // Just the size counts here: if the picture moves within the window at the same size, the
    // painter is not told, and it receives the new position with the next paint.
    const bool moved = fitted.width != box.width || fitted.height != box.height;
    box = fitted;
    if (moved && painter) painter->letterboxChanged();
    input.setMapping(box, winW, winH);
    world->screen().width = box.width;
    world->screen().height = box.height;
}

void SdlBackend::Impl::pumpEvents() {
    SDL_Event e;
    // The queue is emptied completely; waitForEvents() relies on this to take a waiting event as a
    // new one.
    while (SDL_PollEvent(&e) != 0) {
        switch (e.type) {
            case SDL_QUIT:
                // The current frame still runs to its end; frame() then returns false.
                closing = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) relayout();
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.cancelAll();
                // Uncovered, resized, shown again, focused: what the window shows may be
                // gone or stale.
                still.redrawNext();
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                relayout();
                still.redrawNext();
                break;
            // Mouse events SDL makes up from touches are left out: the touch itself counts.
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    input.mouseDown(
                        {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    input.mouseUp({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    input.mouseMove(
                        {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // One number for the device and the finger: two touch screens may reuse ids.
                const auto finger = static_cast<std::int64_t>(e.tfinger.fingerId) ^
                                    (static_cast<std::int64_t>(e.tfinger.touchId) << 32);
                // SDL reports touches as fractions of the window, unlike the mouse, so they are
                // converted before they go the same way.
                const Vec2 at = input.fromNormalised(e.tfinger.x, e.tfinger.y);
                if (e.type == SDL_FINGERDOWN) input.fingerDown(finger, at);
                if (e.type == SDL_FINGERMOTION) input.fingerMove(finger, at);
                if (e.type == SDL_FINGERUP) input.fingerUp(finger, at);
                break;
            }
            case SDL_KEYDOWN:
                // A repeat of Escape or the back key falls through to the second test, where
                // gameKey() has no entry for it, so holding the key down counts as one press.
                if (e.key.repeat == 0 &&
                    (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
                    input.back();
                else if (const std::optional<Key> key = gameKey(e.key.keysym.sym);
                         key && (e.key.repeat == 0 || isArrow(*key)))
                    input.key(*key, (e.key.keysym.mod & KMOD_SHIFT) != 0);
                break;
            default:
                break;
        }
    }
}

// Follows changes the game makes to the setting while it runs. The wish is stored before the
// attempt, so a renderer that refuses is not asked again on each frame; vsyncWorks is then false
// and pace() takes over.
void SdlBackend::Impl::applyVsync() {
    const bool wanted = world->clock().vsync();
    if (wanted == vsyncApplied) return;
    vsyncApplied = wanted;
    if (software) return;  // paced by the backend, never by the present
    vsyncWorks = SDL_RenderSetVSync(renderer, wanted ? 1 : 0) == 0 && wanted;
}

// Holds the frame rate by waiting at the end of a frame. A target rate wins over vertical sync.
// Without a target, a drawn frame does not wait here if the present already did, or if vertical
// sync is off. With a target of 50, the period is 20 ms.
void SdlBackend::Impl::pace(Clock::time_point frameStart, bool drawn) {
    if (!options.paced) return;
    const int target = world->clock().targetFrameRate();
    int rate = 0;
    if (target > 0) {
        rate = target;
    } else if (world->clock().vsync() && !vsyncWorks) {
        rate = refreshRate;  // the display's pace without waiting on the display
    }
    // A still frame presented nothing that could have waited for the display.
    if (rate <= 0 && !drawn) rate = refreshRate;
    if (rate <= 0) return;
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
    // Frames are due on a fixed beat; after a long frame the beat starts again from now
    // rather than rushing to catch up.
    if (nextFrameDue == Clock::time_point{} || nextFrameDue + period < frameStart)
        nextFrameDue = frameStart;
    nextFrameDue += period;
    // A still frame waits for the window's next event, up to the beat: a press then starts
    // the next frame at once. When every frame counts as 1/60 s, an early frame would run
    // the game fast, so the beat holds.
    if (drawn || options.fixedStep)
        std::this_thread::sleep_until(nextFrameDue);
    else
        waitForEvents(nextFrameDue);
}

void SdlBackend::Impl::waitForEvents(Clock::time_point until) {
    using std::chrono::milliseconds;
    // Rounded down to whole milliseconds; if no event comes, the sleep at the end covers the
    // remaining fraction.
    const auto left = std::chrono::duration_cast<milliseconds>(until - Clock::now()).count();
    // The window's events are all read by now: one waiting means a new one came.
    if (left > 0 && SDL_WaitEventTimeout(nullptr, static_cast<int>(left)) == 1) {
        // The next frame starts early, so the old beat no longer fits. With a due time of 120 ms,
        // a period of 20 ms and an event at 105 ms, keeping the beat would put the following frame
        // at 140 ms; starting afresh puts it at about 125 ms.
        nextFrameDue = Clock::time_point{};
        return;
    }
    std::this_thread::sleep_until(until);
}

// Runs after a failed start as well as from the destructor, so each step copes with something that
// was not created.
void SdlBackend::Impl::shutdown() {
    // The world first: its objects' last hooks may still play or stop sounds.
    world.reset();
    // The painter was made with the renderer, so it goes before the renderer does; the libraries
    // are closed after everything that was made through them.
    painter.reset();
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    if (window != nullptr) SDL_DestroyWindow(window);
    window = nullptr;
    if (ttfStarted) TTF_Quit();
    ttfStarted = false;
    if (imageStarted) IMG_Quit();
    imageStarted = false;
    if (sdlStarted) SDL_Quit();
    sdlStarted = false;
}

// The reference is good until the backend is destroyed.
World& SdlBackend::world() {
    return *impl_->world;
}

WindowInput& SdlBackend::input() {
    return impl_->input;
}

// Used from the next frame on. With an empty builder the draw list stays empty.
void SdlBackend::setFrameBuilder(FrameBuilder builder) {
    impl_->builder = std::move(builder);
}

// Timings are taken between the phases, each from its own mark, while the events phase counts from
// the start of the frame.
bool SdlBackend::frame() {
    Impl& m = *impl_;
    const auto start = Clock::now();
    float dt = kFixedFrame;
    // With fixedStep each frame lasts 1/60 s for the game, whatever the real time. Otherwise the
    // time runs from start to start, so it includes the previous frame's wait in pace().
    if (!m.options.fixedStep && !m.firstFrame)
        dt =
            std::min(kLongestFrame, std::chrono::duration<float>(start - m.lastFrameStart).count());
    m.firstFrame = false;
    m.lastFrameStart = start;

    m.pumpEvents();
    m.input.fillFrame(m.world->input());
    // Before the step: the user interface takes the keys it uses.
    const bool inputCame = StillFrames::hasInput(m.world->input(), m.lastMouse);
    m.timing.events = microsSince(start);

    auto mark = Clock::now();
    m.world->step(dt);
    m.timing.step = microsSince(mark);

    mark = Clock::now();
    // The list is rebuilt on each frame, even one that ends up not drawn, because mustDraw() needs
    // the new list to decide.
    m.list.clear();
    if (m.builder) m.builder(*m.world, m.list);
    m.timing.build = microsSince(mark);

    m.timing.drawn = !m.options.skipStillFrames || m.still.mustDraw(m.list, inputCame);
    // Cleared so that a skipped frame does not report the times of an earlier one.
    m.timing.paint = 0;
    m.timing.present = 0;
    if (m.timing.drawn) {
        mark = Clock::now();
        // Before the present, so that a changed setting already holds for this frame. A change
        // made during a still frame waits for the next drawn one.
        m.applyVsync();
        m.painter->paint(m.list, m.box, m.options.background);
        m.timing.paint = microsSince(mark);

        mark = Clock::now();
        SDL_RenderPresent(m.renderer);
        m.timing.present = microsSince(mark);
    }
    // Taken before pace(), so the total is the work of the frame without the wait.
    m.timing.total = microsSince(start);

    m.pace(start, m.timing.drawn);
    return !m.closing && !m.world->services().quit().quitRequested();
}

// Asks for the new size only; the letterbox and the world's screen follow when a later frame reads
// the window's size event.
void SdlBackend::resizeWindow(int width, int height) {
    constexpr int kLargest = SdlBackendOptions::kLargestSide;
    SDL_SetWindowSize(impl_->window, std::clamp(width, 1, kLargest),
                      std::clamp(height, 1, kLargest));
}

bool SdlBackend::setWindowIcon(const std::string& pngFile, std::string* why) {
    std::optional<RgbaImage> icon = RgbaImage::load(pngFile, why);
    if (!icon) return false;
    // The surface borrows the pixels of `icon`, which therefore has to live until the surface is
    // freed.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(icon->pixels.data(), icon->width, icon->height, 32,
                                           icon->width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        if (why != nullptr) *why = SDL_GetError();
        return false;
    }
    // SDL copies the pixels into the window's own icon.
    SDL_SetWindowIcon(impl_->window, surface);
    SDL_FreeSurface(surface);
    return true;
}

// Nothing is presented here, so what the window shows does not change. The file has the size of
// the whole output, bars included, not just the game's picture.
bool SdlBackend::saveScreenshot(const std::string& file, std::string* why) {
    Impl& m = *impl_;
    // The picture shown is gone once presented: draw the last frame again and read that.
    m.painter->paint(m.list, m.box, m.options.background);
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(m.renderer, &w, &h);
    RgbaImage image(w, h);
    // SDL reads within the current viewport, so one left over from painting would cut the picture
    // down; null sets it back to the whole output.
    SDL_RenderSetViewport(m.renderer, nullptr);
    if (SDL_RenderReadPixels(m.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(),
                             w * 4) != 0) {
        if (why != nullptr) *why = SDL_GetError();
        return false;
    }
    return image.savePng(file, why);
}

const FrameTiming& SdlBackend::lastFrameTiming() const {
    return impl_->timing;
}

Vec2 SdlBackend::textSize(const DrawCommand& text) {
    return impl_->painter ? impl_->painter->textSize(text) : Vec2{};
}

bool SdlBackend::textFits(const DrawCommand& text) {
    return impl_->painter && impl_->painter->textFits(text);
}

std::u32string SdlBackend::missingGlyphs(const std::string& text) {
    return impl_->painter ? impl_->painter->missingGlyphs(text) : std::u32string();
}

// A snapshot by value; later frames do not change it.
DrawingCache SdlBackend::drawingCache() const {
    const SdlPictures::Stats pictures = impl_->painter->pictureStats();
    DrawingCache c;
    c.pictures = pictures.pictures;
    c.scaledPictures = pictures.scaled;
    c.scaledBytes = pictures.scaledBytes;
    c.scalings = pictures.scalings;
    c.texts = impl_->painter->textCount();
    return c;
}

// A copy, which goes out of date when the window is resized.
Letterbox SdlBackend::letterbox() const {
    return impl_->box;
}

std::string SdlBackend::rendererName() const {
    return impl_->rendererName;
}

bool SdlBackend::softwareRendering() const {
    return impl_->software;
}

// Tells whether an audio device was opened at the start, not whether a sound is playing now; it
// stays false when the options mute the game.
bool SdlBackend::audible() const {
    return impl_->audible;
}

}  // namespace platform
