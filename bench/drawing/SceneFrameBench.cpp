// Frame times of the game's own scenes drawn through the SDL backend in a 540 x 960 window:
// the main menu, the settings screen over it, a game with a full board (8 x 8 and
// 10 x 10) and the stage screen, each under the software renderer (SDL's dummy video
// driver) and under a real window's accelerated renderer (an X display: DISPLAY must be
// set, e.g. by Xvfb; skipped without one). Also the start-up: from nothing to the splash's
// first frame and to the main menu's first frame, and how many frames pass between the
// person's press on a landing square and the piece starting to slide.
//
// Each case runs in a child process of its own: the game's singletons and SDL itself
// start afresh, and the video driver can change between cases. The child measures the
// frames and hands their times back; each benchmark iteration is one frame (manual time),
// and the counters give the median and the 99th percentile in milliseconds.
//
// The frame time is the backend's own figure for a frame's work: events, the world's step,
// building the draw list, painting and presenting (no sleeping: frames run back to back,
// each counted as 1/60 s).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "board/Piece.h"
#include "platform/core/FrameClock.h"
#include "platform/core/Log.h"
#include "platform/media/Resources.h"
#include "platform/objects/Scene.h"
#include "platform/objects/SceneDirector.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/Transform.h"
#include "platform/objects/World.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/WindowInput.h"
#include "platform/services/DataFolder.h"
#include "platform/services/DesktopAdvertising.h"
#include "platform/services/DesktopQuit.h"
#include "platform/services/DesktopReviewFlow.h"
#include "platform/services/DesktopWebPageOpener.h"
#include "platform/services/Services.h"
#include "platform/store/PreferenceStore.h"
#include "platform/view/FrameDrawing.h"
#include "rules/CheckersLogic.h"
#include "rules/RuleSet.h"
#include "scenes/GameScene.h"
#include "scenes/SceneRegistry.h"
#include "scenes/SplashScene.h"
#include "shell/Boot.h"
#include "shell/GameController.h"
#include "shell/ScenceName.h"

using namespace platform;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 540;
constexpr int kHeight = 960;
// Frames measured per case (10 s of play at 60 frames a second).
constexpr int kMeasuredFrames = 600;
// Frames a scene gets to settle first: fades in, windows grown, first textures made.
constexpr int kSettleFrames = 150;
// Frames to wait for a piece to start sliding before giving up.
constexpr int kSlideWait = 120;

enum class Renderer { Software, Window };

// What a case's child process found.
struct Figures {
    std::string renderer;
    std::vector<double> frameMicros;
    std::map<std::string, double> values;
};

// --- the child's side -------------------------------------------------------------------

std::string assetFolder() {
    if (const char* dir = std::getenv("CHECKERS_ASSETS_DIR"); dir != nullptr && *dir != 0)
        return dir;
    return CHECKERS_BENCH_ASSETS;
}

// A game world as the program makes it: desktop services, a data folder with the given
// settings, the assets, every scene registered.
class GameRun {
public:
    GameRun(Renderer renderer, const std::map<std::string, std::string>& settings) {
        setenv("SDL_VIDEODRIVER", renderer == Renderer::Software ? "dummy" : "x11", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        folder_ = std::filesystem::temp_directory_path() /
                  ("checkers-scene-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        {
            PreferenceStore prefs(folder_.string());
            for (const auto& [key, value] : settings) prefs.setString(key, value);
            prefs.save();
        }
        SdlBackendOptions o;
        o.windowWidth = kWidth;
        o.windowHeight = kHeight;
        o.mute = true;
        o.fixedStep = true;
        o.paced = false;
        // The figures are of drawing: a still scene is drawn every frame all the same.
        o.skipStillFrames = false;
        o.logSink = [](Log::Level level, const std::string& text) {
            if (level != Log::Level::Info)
                std::fprintf(stderr, "%s%s\n", Log::tagOf(level), text.c_str());
        };
        backend_ = std::make_unique<SdlBackend>(o);
        World& world = backend_->world();
        Services& services = world.services();
        services.setQuit(std::make_unique<DesktopQuit>(world.log()));
        services.setWebPages(std::make_unique<DesktopWebPageOpener>(world.log()));
        services.setAdvertising(std::make_unique<DesktopAdvertising>(world.log()));
        services.setReview(std::make_unique<DesktopReviewFlow>(world.log()));
        services.setDataFolder(DataFolder(folder_.string()));
        world.setPrefs(std::make_unique<PreferenceStore>(folder_.string()));
        world.resources().setRoot(assetFolder());
        Scenes::registerAll(world);
        backend_->setFrameBuilder([](World& w, DrawList& list) { FrameDrawing::build(w, list); });
        Boot::Execute(world);
        // As the splash sets it: the game paces itself and never waits for the display,
        // so the figures are the frames' own work.
        world.clock().setVsync(false);
    }
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;
    ~GameRun() {
        backend_.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    SdlBackend& backend() { return *backend_; }
    World& world() { return backend_->world(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) backend_->frame();
    }
    bool sceneLoaded(const std::string& name) {
        return world().scenes().activeScene().name() == name;
    }
    // Runs frames until `name` is the active scene (at most `limit`); how many it took.
    int framesUntil(const std::string& name, int limit) {
        for (int i = 1; i <= limit; ++i) {
            backend_->frame();
            if (sceneLoaded(name)) return i;
        }
        return -1;
    }
    void measure(Figures& out, int n) {
        for (int i = 0; i < n; ++i) {
            backend_->frame();
            out.frameMicros.push_back(backend_->lastFrameTiming().total);
        }
    }
    // A click at a game screen point (origin bottom left), through the window like a mouse.
    void click(Vec2 screen) {
        const Vec2 window{screen.x, static_cast<float>(kHeight) - screen.y};
        backend_->input().mouseDown(window);
        backend_->input().mouseUp(window);
    }

private:
    std::filesystem::path folder_;
    std::unique_ptr<SdlBackend> backend_;
};

std::map<std::string, std::string> gameSettings(int boardSizeCode) {
    return {{"GameType", "EASY"},  {"kBoardSize", std::to_string(boardSizeCode)},
            {"kShowHint", "1"},    {"kKingType", "0"},
            {"kCaptureType", "0"}, {"kKingPriority", "0"}};
}

void finish(GameRun& run, Figures& out) {
    out.renderer = run.backend().rendererName();
    const DrawingCache cache = run.backend().drawingCache();
    out.values["pictures"] = static_cast<double>(cache.pictures);
    out.values["scaled_copies"] = static_cast<double>(cache.scaledPictures);
    out.values["scaled_MiB"] = static_cast<double>(cache.scaledBytes) / (1 << 20);
    out.values["scalings"] = static_cast<double>(cache.scalings);
    out.values["texts"] = static_cast<double>(cache.texts);
}

void menuCase(Renderer r, Figures& out) {
    GameRun run(r, gameSettings(1));
    run.world().scenes().load("MenuScene");
    run.frames(kSettleFrames);
    run.measure(out, kMeasuredFrames);
    finish(run, out);
}

void settingsCase(Renderer r, Figures& out) {
    GameRun run(r, gameSettings(1));
    run.world().scenes().load("MenuScene");
    run.frames(30);
    GameController::Instance().loadScence(ScenceName::Settings, true);
    run.frames(kSettleFrames);
    run.measure(out, kMeasuredFrames);
    finish(run, out);
}

void stageCase(Renderer r, Figures& out) {
    GameRun run(r, gameSettings(1));
    run.world().scenes().load("MenuScene");
    run.frames(30);
    GameController::Instance().loadScence(ScenceName::StageGame, false);
    run.frames(kSettleFrames);
    run.measure(out, kMeasuredFrames);
    finish(run, out);
}

// The square centres of the piece views, to see when one starts to move.
std::vector<Vec3> piecePlaces(World& world) {
    std::vector<Vec3> at;
    for (const Piece* p : world.findComponents<Piece>()) at.push_back(p->transform().position());
    return at;
}

void gameCase(Renderer r, int boardSizeCode, int boardSize, Figures& out) {
    GameRun run(r, gameSettings(boardSizeCode));
    run.world().scenes().load(GameScene::kSceneName);
    run.frames(kSettleFrames);
    run.measure(out, kMeasuredFrames);
    finish(run, out);

    // The person's first turn, pressed like a person: the piece, then its landing square.
    const Assets::Script::CheckersLogic logic(boardSize, Assets::Script::RuleSet{});
    const auto turns = logic.GetLegalMoves(Assets::Script::Role::Black);
    if (turns.empty()) return;
    const auto& turn = turns.front();
    run.click(GameScene::squareOnScreen(boardSize, turn.front().from.x, turn.front().from.y, kWidth,
                                        kHeight));
    run.frames(15);
    const std::vector<Vec3> before = piecePlaces(run.world());
    run.click(
        GameScene::squareOnScreen(boardSize, turn.back().to.x, turn.back().to.y, kWidth, kHeight));
    for (int frame = 1; frame <= kSlideWait; ++frame) {
        run.frames(1);
        if (piecePlaces(run.world()) != before) {
            out.values["press_to_slide_frames"] = frame;
            return;
        }
    }
    out.values["press_to_slide_frames"] = -1;
}

void startupCase(Renderer r, Figures& out) {
    const auto start = Clock::now();
    auto millis = [&] {
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    GameRun run(r, {});
    out.values["window_ms"] = millis();
    run.world().scenes().load(SplashScene::kSceneName);
    run.frames(1);
    out.values["splash_first_frame_ms"] = millis();
    // The menu replaces the splash once the splash has played its bar and its cover.
    const int frames = run.framesUntil("MenuScene", 60 * 30);
    out.values["menu_first_frame_ms"] = millis();
    out.values["menu_first_frame"] = frames + 1;
    out.frameMicros.push_back(millis() * 1000);
    finish(run, out);
}

// Writes the figures to `fd` as lines: "renderer NAME", "frame MICROS", "value KEY NUMBER".
void send(int fd, const Figures& f) {
    std::ostringstream text;
    text << "renderer " << f.renderer << "\n";
    for (double us : f.frameMicros) text << "frame " << us << "\n";
    for (const auto& [key, value] : f.values) text << "value " << key << " " << value << "\n";
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    text << "value peak_RSS_MiB " << static_cast<double>(usage.ru_maxrss) / 1024 << "\n";
    const std::string s = text.str();
    std::size_t done = 0;
    while (done < s.size()) {
        const ssize_t n = ::write(fd, s.data() + done, s.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
}

// --- the parent's side ------------------------------------------------------------------

bool readFigures(int fd, Figures& out) {
    std::string all;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        all.append(buffer, static_cast<std::size_t>(n));
    }
    std::istringstream lines(all);
    std::string kind;
    bool any = false;
    while (lines >> kind) {
        if (kind == "renderer") {
            lines >> out.renderer;
            any = true;
        } else if (kind == "frame") {
            double us = 0;
            lines >> us;
            out.frameMicros.push_back(us);
        } else if (kind == "value") {
            std::string key;
            double v = 0;
            lines >> key >> v;
            out.values[key] = v;
        }
    }
    return any;
}

// Runs `body` in a child process and collects what it measured.
bool runInChild(const std::function<void(Figures&)>& body, Figures& out, std::string& why) {
    int fds[2];
    if (::pipe(fds) != 0) {
        why = "no pipe";
        return false;
    }
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        why = "cannot fork";
        return false;
    }
    if (child == 0) {
        ::close(fds[0]);
        int status = 0;
        try {
            Figures f;
            body(f);
            send(fds[1], f);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "scene bench: %s\n", e.what());
            status = 1;
        }
        ::close(fds[1]);
        std::fflush(nullptr);
        ::_exit(status);
    }
    ::close(fds[1]);
    const bool got = readFigures(fds[0], out);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        why = "the case's process failed (see its messages above)";
        return false;
    }
    return true;
}

double percentile(std::vector<double> v, double share) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(v.size())));
    return v[std::max<std::size_t>(rank, 1) - 1];
}

bool canOpenWindow(Renderer r) {
    if (r == Renderer::Software) return true;
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != 0;
}

void report(benchmark::State& state, Renderer r, const std::function<void(Figures&)>& body) {
    if (!canOpenWindow(r)) {
        state.SkipWithError("no X display (set DISPLAY, e.g. to an Xvfb server)");
        for (auto _ : state) {
        }
        return;
    }
    Figures f;
    std::string why;
    if (!runInChild(body, f, why) || f.frameMicros.empty()) {
        state.SkipWithError(why.empty() ? "no frames measured" : why.c_str());
        for (auto _ : state) {
        }
        return;
    }
    std::size_t i = 0;
    for (auto _ : state) {
        state.SetIterationTime(f.frameMicros[i % f.frameMicros.size()] / 1e6);
        ++i;
    }
    state.SetLabel(f.renderer);
    if (f.frameMicros.size() > 1) {
        state.counters["median_ms"] = percentile(f.frameMicros, 0.5) / 1000;
        state.counters["p99_ms"] = percentile(f.frameMicros, 0.99) / 1000;
        state.counters["max_ms"] = percentile(f.frameMicros, 1.0) / 1000;
    }
    for (const auto& [key, value] : f.values) state.counters[key] = value;
}

void BM_SceneMenu(benchmark::State& state, Renderer r) {
    report(state, r, [r](Figures& f) { menuCase(r, f); });
}
void BM_SceneSettings(benchmark::State& state, Renderer r) {
    report(state, r, [r](Figures& f) { settingsCase(r, f); });
}
void BM_SceneGame8x8(benchmark::State& state, Renderer r) {
    report(state, r, [r](Figures& f) { gameCase(r, 1, 8, f); });
}
void BM_SceneGame10x10(benchmark::State& state, Renderer r) {
    report(state, r, [r](Figures& f) { gameCase(r, 2, 10, f); });
}
void BM_SceneStage(benchmark::State& state, Renderer r) {
    report(state, r, [r](Figures& f) { stageCase(r, f); });
}
// One iteration: the whole start-up from nothing to the menu's first frame.
void BM_StartUp(benchmark::State& state, Renderer r) {
    report(state, r, [r](Figures& f) { startupCase(r, f); });
}

}  // namespace

#define CHECKERS_SCENE_BENCH(fn)                        \
    BENCHMARK_CAPTURE(fn, software, Renderer::Software) \
        ->UseManualTime()                               \
        ->Iterations(kMeasuredFrames)                   \
        ->Unit(benchmark::kMillisecond);                \
    BENCHMARK_CAPTURE(fn, window, Renderer::Window)     \
        ->UseManualTime()                               \
        ->Iterations(kMeasuredFrames)                   \
        ->Unit(benchmark::kMillisecond)

CHECKERS_SCENE_BENCH(BM_SceneMenu);
CHECKERS_SCENE_BENCH(BM_SceneSettings);
CHECKERS_SCENE_BENCH(BM_SceneGame8x8);
CHECKERS_SCENE_BENCH(BM_SceneGame10x10);
CHECKERS_SCENE_BENCH(BM_SceneStage);
BENCHMARK_CAPTURE(BM_StartUp, software, Renderer::Software)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartUp, window, Renderer::Window)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
