#pragma once

// The real program in a real X server, driven from outside the way a person drives it: a
// private Xvfb server, the game's window found with xdotool, pointer and key events sent
// by xdotool through the server's test extension (the server delivers them as it would a
// mouse's and a keyboard's), the window's pixels read back with Xlib, and the window closed
// the way a window manager closes it. The flows in AppXWindow*Test.cpp build on it.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ai/AnalysisEngine.h"
#include "app/AppRunSupport.h"
#include "persistence/GameProgressUtils.h"
#include "persistence/GameTypes.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/RgbaImage.h"
#include "rules/CheckersLogic.h"
#include "rules/Role.h"
#include "scenes/GameScene.h"
#include "support/Patience.h"
#include "support/Subprocess.h"

// Xlib last: its macros (None, Success, Status …) would rename words in our own headers.
#ifdef CHECKERS_XWINDOW_XLIB
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

namespace XWindow {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using platform::RgbaImage;
using platform::Vec2;
using Pixel = std::array<std::uint8_t, 4>;

// The window every flow opens: wider than the game's 9:16, so the picture stands between
// two bars and every press goes through the letterbox.
constexpr int kWindowWidth = 600;
constexpr int kWindowHeight = 960;
// How long a screen may take to show up: half a minute on an idle machine, more on a busy
// one (see TestSupport::patience).
inline Clock::duration screenTimeout() {
    return TestSupport::patience(30s);
}

// The full path of `name` in one of PATH's folders, or nothing.
inline std::string onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        if (folder.empty()) continue;
        const std::filesystem::path candidate = std::filesystem::path(folder) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return {};
}

// Why the flows cannot run on this machine or in this build, or nothing when they can.
inline std::string whyNotRunnable() {
#ifdef CHECKERS_XWINDOW_OFF
    return CHECKERS_XWINDOW_OFF;
#else
    if (onPath("Xvfb").empty()) return "Xvfb is not installed (Debian package xvfb)";
    if (onPath("xdotool").empty()) return "xdotool is not installed (Debian package xdotool)";
    return {};
#endif
}

// ---- Processes ---------------------------------------------------------------------------

// A program started without waiting for it. Output goes to a log file; a process still
// running when this goes is killed and reaped.
class Process {
public:
    Process() = default;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process() {
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            reap(true);
        }
    }

    // Starts `program` with `args` and this process's environment with `env` over it, its
    // output and errors appended to `logPath`. Descriptors without close-on-exec (such as a
    // pipe's end meant for it) are inherited.
    bool start(const std::string& program, const std::vector<std::string>& args,
               const std::map<std::string, std::string>& env, const std::string& logPath) {
        const TestSupport::ExecLine line(program, args, env);

        // Forked by hand rather than spawned: the child asks to be killed when this process
        // goes, so a flow stopped from outside (a time limit, ^C) leaves no game spinning
        // and no X server behind. Between fork and exec only calls safe there.
        const int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        const int nothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        const pid_t parent = ::getpid();
        pid_ = ::fork();
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent) ::_exit(127);
            ::dup2(nothing, STDIN_FILENO);
            ::dup2(log, STDOUT_FILENO);
            ::dup2(log, STDERR_FILENO);
            ::execve(line.path(), line.argv(), line.envp());
            ::_exit(127);
        }
        if (log >= 0) ::close(log);
        if (nothing >= 0) ::close(nothing);
        reaped_ = false;
        return pid_ > 0;
    }

    pid_t pid() const { return pid_; }
    bool running() { return pid_ > 0 && !reap(false); }
    void signal(int number) const {
        if (pid_ > 0 && !reaped_) ::kill(pid_, number);
    }

    // Waits up to `limit` for the end: the exit status (-1 after a signal), or nothing while
    // it still runs.
    std::optional<int> waitExit(Clock::duration limit) {
        const auto until = Clock::now() + limit;
        while (!reap(false)) {
            if (Clock::now() > until) return std::nullopt;
            std::this_thread::sleep_for(20ms);
        }
        return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
    }
    // For each of its threads, how long it has waited for a processor while it could have
    // run, in nanoseconds (the kernel's scheduler figures; empty where it keeps none).
    std::map<int, long long> waitsForProcessor() const {
        std::map<int, long long> waits;
        if (pid_ <= 0 || reaped_) return waits;
        std::error_code ec;
        const std::filesystem::path tasks = "/proc/" + std::to_string(pid_) + "/task";
        for (const auto& task : std::filesystem::directory_iterator(tasks, ec)) {
            std::ifstream figures(task.path() / "schedstat");
            long long running = 0;
            long long waiting = 0;
            if (figures >> running >> waiting)
                waits[std::atoi(task.path().filename().c_str())] = waiting;
        }
        return waits;
    }
    // A description of how it ended, for messages.
    std::string howItEnded() const {
        if (!reaped_) return "still running";
        if (WIFEXITED(status_)) return "exit status " + std::to_string(WEXITSTATUS(status_));
        if (WIFSIGNALED(status_)) return "killed by signal " + std::to_string(WTERMSIG(status_));
        return "ended";
    }

private:
    // Whether it has ended (reaping it); `block` waits for that.
    bool reap(bool block) {
        if (pid_ <= 0 || reaped_) return true;
        int status = 0;
        const pid_t got = ::waitpid(pid_, &status, block ? 0 : WNOHANG);
        if (got == pid_) {
            status_ = status;
            reaped_ = true;
        } else if (got < 0 && errno != EINTR) {
            reaped_ = true;
        }
        return reaped_;
    }

    pid_t pid_ = -1;
    int status_ = 0;
    bool reaped_ = false;
};

// ---- The X server ------------------------------------------------------------------------

// A private Xvfb server on a display number it picks itself (-displayfd), so flows running
// side by side never share a display; no network listening. Stopped with SIGTERM, so it
// takes its lock file and socket away; it also ends by itself once its last client has gone
// (-terminate).
class XServer {
public:
    XServer() = default;
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    ~XServer() {
        if (!process_.running()) return;
        process_.signal(SIGTERM);
        if (!process_.waitExit(5s)) process_.signal(SIGKILL);
    }

    bool start(const std::string& logPath, std::string* why) {
        int fds[2];
        if (::pipe(fds) != 0) {
            *why = "no pipe for Xvfb's display number";
            return false;
        }
        ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
        const bool started = process_.start(onPath("Xvfb"),
                                            {"-displayfd", std::to_string(fds[1]), "-screen", "0",
                                             "800x1024x24", "-nolisten", "tcp", "-terminate"},
                                            {}, logPath);
        ::close(fds[1]);
        std::string number;
        const auto until = Clock::now() + TestSupport::patience(20s);
        while (started && Clock::now() < until) {
            pollfd p{fds[0], POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            char c = 0;
            if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        ::close(fds[0]);
        if (number.empty()) {
            *why = "Xvfb did not start (see " + logPath + ")";
            return false;
        }
        display_ = ":" + number;
        return true;
    }

    const std::string& display() const { return display_; }
    const Process& process() const { return process_; }

private:
    Process process_;
    std::string display_;
};

// ---- Reading the screen ------------------------------------------------------------------

#ifdef CHECKERS_XWINDOW_XLIB
namespace detail {
// Xlib reports a failed request through a handler that would end the process by default;
// a window that went away while it was read only makes that read fail.
inline int lastXError = 0;
inline int keepXError(Display* /*display*/, XErrorEvent* event) {
    lastXError = event->error_code;
    return 0;
}
inline int channelShift(unsigned long mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1u) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}
}  // namespace detail
#endif

// A connection of our own to the X server: reads a window's pixels and asks a window to
// close as a window manager does (WM_DELETE_WINDOW).
class XDisplay {
public:
    XDisplay() = default;
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;
    ~XDisplay() {
#ifdef CHECKERS_XWINDOW_XLIB
        if (display_ != nullptr) XCloseDisplay(display_);
#endif
    }

    bool open(const std::string& name) {
#ifdef CHECKERS_XWINDOW_XLIB
        XSetErrorHandler(detail::keepXError);
        display_ = XOpenDisplay(name.c_str());
        return display_ != nullptr;
#else
        (void)name;
        return false;
#endif
    }

    // The window's size in pixels, or nothing.
    std::optional<std::pair<int, int>> size(unsigned long window) const {
#ifdef CHECKERS_XWINDOW_XLIB
        XWindowAttributes attributes{};
        if (display_ == nullptr || XGetWindowAttributes(display_, window, &attributes) == 0)
            return std::nullopt;
        return std::make_pair(attributes.width, attributes.height);
#else
        (void)window;
        return std::nullopt;
#endif
    }

    // The window's pixels as the server shows them, or nothing.
    std::optional<RgbaImage> grab(unsigned long window) const {
#ifdef CHECKERS_XWINDOW_XLIB
        const auto wh = size(window);
        if (!wh) return std::nullopt;
        detail::lastXError = 0;
        XImage* image = XGetImage(display_, window, 0, 0, static_cast<unsigned>(wh->first),
                                  static_cast<unsigned>(wh->second), AllPlanes, ZPixmap);
        if (image == nullptr) return std::nullopt;
        RgbaImage out(wh->first, wh->second);
        const int rs = detail::channelShift(image->red_mask);
        const int gs = detail::channelShift(image->green_mask);
        const int bs = detail::channelShift(image->blue_mask);
        for (int y = 0; y < out.height; ++y) {
            for (int x = 0; x < out.width; ++x) {
                const unsigned long p = XGetPixel(image, x, y);
                std::uint8_t* o = &out.pixels[(static_cast<std::size_t>(y) * out.width + x) * 4];
                o[0] = static_cast<std::uint8_t>((p & image->red_mask) >> rs);
                o[1] = static_cast<std::uint8_t>((p & image->green_mask) >> gs);
                o[2] = static_cast<std::uint8_t>((p & image->blue_mask) >> bs);
                o[3] = 255;
            }
        }
        XDestroyImage(image);
        return out;
#else
        (void)window;
        return std::nullopt;
#endif
    }

    // Asks the window's program to close it, as the close button of a window manager does.
    bool askToClose(unsigned long window) const {
#ifdef CHECKERS_XWINDOW_XLIB
        if (display_ == nullptr) return false;
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] =
            static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        const bool sent = XSendEvent(display_, window, False, NoEventMask, &event) != 0;
        XFlush(display_);
        return sent;
#else
        (void)window;
        return false;
#endif
    }

private:
#ifdef CHECKERS_XWINDOW_XLIB
    Display* display_ = nullptr;
#endif
};

// ---- What the screen shows ---------------------------------------------------------------

inline Pixel pixelAt(const RgbaImage& image, AppRun::WindowPoint p) {
    const int x = std::clamp(static_cast<int>(p.x), 0, image.width - 1);
    const int y = std::clamp(static_cast<int>(p.y), 0, image.height - 1);
    return image.at(x, y);
}

inline int colourDistance(const Pixel& a, const Pixel& b) {
    int d = 0;
    for (int i = 0; i < 3; ++i) d += std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i]));
    return d;
}

// Colour families of the game's pictures, loose enough for shading and smoothing.
inline bool isGreen(const Pixel& p) {
    return p[1] > p[0] + 40 && p[1] > p[2] + 40;
}
inline bool isBlue(const Pixel& p) {
    return p[2] > p[0] + 60 && p[2] > p[1] + 10;
}
inline bool isTeal(const Pixel& p) {
    return p[1] > p[0] + 50 && p[2] > p[0] + 50;
}
inline bool isWhitish(const Pixel& p) {
    return p[0] > 215 && p[1] > 215 && p[2] > 215;
}
inline bool isNavy(const Pixel& p) {
    return p[2] > p[0] + 15 && p[0] < 90 && p[1] < 110 && p[2] < 140;
}
inline bool isGold(const Pixel& p) {
    return p[0] > 180 && p[2] < p[0] - 80;
}
// A red piece, a black piece: the pieces are shaded from dark to light, so these go by the
// hue (red well above green and blue; black grey and not light), which neither the wood of
// the board nor a king's gold crown has.
inline bool isRedPiece(const Pixel& p) {
    const int other = std::max(p[1], p[2]);
    return p[0] > other + 55 && p[0] * 5 > other * 8;
}
inline bool isBlackPiece(const Pixel& p) {
    const int hi = std::max({p[0], p[1], p[2]});
    const int lo = std::min({p[0], p[1], p[2]});
    return hi < 125 && hi - lo < 14;
}

// The share of pixels in a box (window points) that are near white.
inline double whiteShare(const RgbaImage& image, AppRun::WindowPoint from, AppRun::WindowPoint to) {
    int white = 0;
    int all = 0;
    for (int y = static_cast<int>(from.y); y < static_cast<int>(to.y); y += 2) {
        for (int x = static_cast<int>(from.x); x < static_cast<int>(to.x); x += 2) {
            white += isWhitish(image.at(x, y)) ? 1 : 0;
            ++all;
        }
    }
    return all > 0 ? static_cast<double>(white) / all : 0;
}

// The share of sampled pixels in which two pictures of the same size differ.
inline double changedShare(const RgbaImage& a, const RgbaImage& b) {
    if (a.width != b.width || a.height != b.height) return 1;
    int changed = 0;
    int all = 0;
    for (int y = 0; y < a.height; y += 3) {
        for (int x = 0; x < a.width; x += 3) {
            changed += colourDistance(a.at(x, y), b.at(x, y)) > 24 ? 1 : 0;
            ++all;
        }
    }
    return all > 0 ? static_cast<double>(changed) / all : 0;
}

// A board as the screen shows it, one character a square, rows from the top (y = n - 1)
// down, 'r' a red piece (the Black side), 'b' a black piece (the White side), '.' an empty
// playing square, ' ' a square no piece stands on in this game, '?' one that shows neither.
inline std::string boardText(const Assets::Script::CheckersLogic& logic) {
    using Assets::Script::Role;
    std::string text;
    const int n = logic.BoardSize();
    for (int y = n - 1; y >= 0; --y) {
        for (int x = 0; x < n; ++x) {
            const Role side = Assets::Script::SideOf(logic.PieceAt(x, y));
            text += (x + y) % 2 != 0      ? ' '
                    : side == Role::Black ? 'r'
                    : side == Role::White ? 'b'
                                          : '.';
        }
        if (y > 0) text += '/';
    }
    return text;
}

// ---- The game's window -------------------------------------------------------------------

// Where a flow's run starts the game and what it passes it.
struct RunSetup {
    std::filesystem::path data;
    std::string logPath;
    // Frames counted as 1/60 s and run back to back: the slides and waits of the game go by
    // as fast as the machine draws, and the flows still see every frame's state.
    bool unpaced = true;
    bool mute = true;
    int aiSeed = 23;
    // More options, after the others (an input script, a frame count, a screenshot).
    std::vector<std::string> extraArgs;
};

// The game running in the X server's window, pressed and read from outside.
class GameWindow {
public:
    GameWindow(const XServer& server, const XDisplay& display)
        : server_(server), display_(display) {}
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Starts the game and waits for its window; false (with the reason) when either fails.
    bool open(const RunSetup& setup, std::string* why) {
        std::vector<std::string> args{
            "--data-dir", setup.data.string(),
            "--assets",   CHECKERS_ASSETS_DIR,
            "--window",   std::to_string(kWindowWidth) + "x" + std::to_string(kWindowHeight)};
        if (setup.unpaced) {
            args.push_back("--fixed-step");
            args.push_back("--unpaced");
        }
        if (setup.mute) args.push_back("--mute");
        args.push_back("--ai-seed");
        args.push_back(std::to_string(setup.aiSeed));
        args.insert(args.end(), setup.extraArgs.begin(), setup.extraArgs.end());
        // One thread for Mesa's software rasteriser: the machine is shared with other runs.
        const std::map<std::string, std::string> env{{"DISPLAY", server_.display()},
                                                     {"SDL_VIDEODRIVER", "x11"},
                                                     {"SDL_AUDIODRIVER", "dummy"},
                                                     {"LP_NUM_THREADS", "1"}};
        // SDL shows a first window and, as it makes the renderer, puts another in its place:
        // the window to find is the one shown once the game's log names its renderer (a
        // window found earlier may be gone a moment later, on a busy machine long before
        // the flow looks at it).
        const std::filesystem::path log = setup.data / "checkers.log";
        std::error_code ec;
        const std::uintmax_t logBefore = std::filesystem::exists(log, ec)
                                             ? std::filesystem::file_size(log, ec)
                                             : std::uintmax_t{0};
        if (!game_.start(CHECKERS_APP_PATH, args, env, setup.logPath)) {
            *why = "the game did not start";
            return false;
        }
        const auto until = Clock::now() + screenTimeout();
        while (Clock::now() < until) {
            if (!game_.running()) {
                *why = "the game ended before its window showed: " + game_.howItEnded();
                return false;
            }
            if (!logSays(log, logBefore, "renderer: ")) {
                std::this_thread::sleep_for(20ms);
                continue;
            }
            const TestSupport::ProgramRun found =
                xdotool({"search", "--onlyvisible", "--pid", std::to_string(game_.pid())});
            if (found.status == 0 && !found.out.empty()) {
                window_ = std::stoul(found.out);
                if (const auto wh = display_.size(window_)) {
                    box_ = platform::Letterbox::fit(wh->first, wh->second);
                    return true;
                }
            }
            std::this_thread::sleep_for(50ms);
        }
        *why = "no window of the game showed (" + game_.howItEnded() + ")";
        return false;
    }

    unsigned long window() const { return window_; }
    const platform::Letterbox& letterbox() const { return box_; }
    Process& process() { return game_; }

    // ---- Pointer and keys ----

    AppRun::WindowPoint at(Vec2 canvas) const { return AppRun::fromCanvas(canvas, box_); }
    // The middle of square (x, y) of an n x n board.
    AppRun::WindowPoint square(int n, int x, int y) const {
        return AppRun::fromScreen(GameScene::squareOnScreen(n, x, y, box_.width, box_.height),
                                  box_);
    }

    void click(Vec2 canvas) { clickAt(at(canvas)); }
    void clickSquare(int n, int x, int y) { clickAt(square(n, x, y)); }
    void clickAt(AppRun::WindowPoint p) {
        run({"mousemove", "--window", std::to_string(window_), coordinate(p.x), coordinate(p.y),
             "click", "1"});
    }
    // A drag with the left button from one canvas point to another, through the middle.
    void drag(Vec2 from, Vec2 to) {
        const AppRun::WindowPoint a = at(from);
        const AppRun::WindowPoint b = at(to);
        const std::string w = std::to_string(window_);
        run({"mousemove",
             "--window",
             w,
             coordinate(a.x),
             coordinate(a.y),
             "mousedown",
             "1",
             "sleep",
             "0.03",
             "mousemove",
             "--window",
             w,
             coordinate((a.x + b.x) / 2),
             coordinate((a.y + b.y) / 2),
             "sleep",
             "0.03",
             "mousemove",
             "--window",
             w,
             coordinate(b.x),
             coordinate(b.y),
             "sleep",
             "0.03",
             "mouseup",
             "1"});
    }
    // A key by its X name ("Escape", "Return", ...), typed into the focused window.
    void key(const std::string& name) {
        run({"windowfocus", "--sync", std::to_string(window_), "key", name});
    }
    // Closes the window as a window manager's close button does.
    void askToClose() { EXPECT_TRUE(display_.askToClose(window_)); }

    // ---- The screen ----

    RgbaImage shot() {
        if (auto image = display_.grab(window_)) {
            unreadable_ = 0;
            return *image;
        }
        ++unreadable_;
        return RgbaImage(box_.outputWidth, box_.outputHeight);
    }
    Pixel pixel(const RgbaImage& image, Vec2 canvas) const { return pixelAt(image, at(canvas)); }

    // Waits until `shows` holds for the screen, and returns that picture; a failure naming
    // `what` (and the last picture kept as an artifact) when it does not in time.
    std::optional<RgbaImage> waitFor(const std::string& what,
                                     const std::function<bool(const RgbaImage&)>& shows,
                                     Clock::duration limit = screenTimeout()) {
        const auto until = Clock::now() + limit;
        RgbaImage last = shot();
        while (true) {
            if (shows(last)) return last;
            if (!game_.running()) {
                ADD_FAILURE() << "the game ended (" << game_.howItEnded() << ") waiting for "
                              << what;
                return std::nullopt;
            }
            if (Clock::now() > until) break;
            std::this_thread::sleep_for(40ms);
            last = shot();
        }
        keep("timeout-" + what, last);
        ADD_FAILURE() << "the screen did not show " << what << " in time"
                      << (unreadable_ > 0 ? " (the window could not be read: " +
                                                std::to_string(unreadable_) + " looks in a row)"
                                          : std::string());
        return std::nullopt;
    }

    // Waits until the screen holds still (animations over), and returns it: unchanged over
    // two looks in a row and for 120 ms of time in which the game and the X server had a
    // processor whenever they wanted one. On a busy machine a game kept from running draws
    // nothing and looks still too; that time does not count.
    RgbaImage settled(Clock::duration limit = screenTimeout()) {
        const auto until = Clock::now() + limit;
        RgbaImage before = shot();
        int still = 0;
        Clock::duration stillFor{};
        while (Clock::now() < until && game_.running()) {
            const auto waitsBefore = waitsForProcessor();
            const auto from = Clock::now();
            std::this_thread::sleep_for(60ms);
            RgbaImage now = shot();
            const auto chance = (Clock::now() - from) - longestWait(waitsBefore);
            // A clock label ticking is no motion.
            if (changedShare(before, now) < 0.004) {
                ++still;
                stillFor += std::max(chance, Clock::duration::zero());
            } else {
                still = 0;
                stillFor = {};
            }
            before = std::move(now);
            if (still >= 2 && stillFor >= 120ms) return before;
        }
        return before;
    }

    // Keeps `image` as artifacts/xwindow/<name>.png.
    static void keep(const std::string& name, const RgbaImage& image) {
        const auto folder = AppRun::artifacts() / "xwindow";
        std::filesystem::create_directories(folder);
        std::string why;
        EXPECT_TRUE(image.savePng((folder / (name + ".png")).string(), &why)) << why;
    }

    // The board of an n x n game as the screen shows it (see boardText).
    std::string readBoard(const RgbaImage& image, int n) const {
        const AppRun::WindowPoint a = square(n, 0, 0);
        const AppRun::WindowPoint b = square(n, 1, 0);
        const float side = b.x - a.x;
        std::string text;
        for (int y = n - 1; y >= 0; --y) {
            for (int x = 0; x < n; ++x) {
                if ((x + y) % 2 != 0) {
                    text += ' ';
                    continue;
                }
                const AppRun::WindowPoint c = square(n, x, y);
                // The colours over the piece's disc: a king's crown, the last move's mark
                // and the rings of the markers each cover part of it, never most of it.
                int red = 0;
                int black = 0;
                int all = 0;
                const float r = side * 0.3f;
                for (float dy = -r; dy <= r; dy += 2) {
                    for (float dx = -r; dx <= r; dx += 2) {
                        if (dx * dx + dy * dy > r * r) continue;
                        const Pixel px = pixelAt(image, {c.x + dx, c.y + dy});
                        red += isRedPiece(px) ? 1 : 0;
                        black += isBlackPiece(px) ? 1 : 0;
                        ++all;
                    }
                }
                const int some = all * 15 / 100;
                const int hardlyAny = all * 3 / 100;
                text += red > some && black < hardlyAny        ? 'r'
                        : black > some && red < hardlyAny      ? 'b'
                        : red < hardlyAny && black < hardlyAny ? '.'
                                                               : '?';
            }
            if (y > 0) text += '/';
        }
        return text;
    }

    // Whether square (x, y) of an n x n board shows the green ring of a piece that can move
    // (the markers the board shows at the start of a turn).
    bool canMoveMarker(const RgbaImage& image, int n, int x, int y) const {
        const AppRun::WindowPoint a = square(n, 0, 0);
        const float side = square(n, 1, 0).x - a.x;
        const AppRun::WindowPoint c = square(n, x, y);
        int green = 0;
        int all = 0;
        for (float radius = 0.36f; radius <= 0.46f; radius += 0.02f) {
            for (int step = 0; step < 32; ++step) {
                const float angle = static_cast<float>(step) * 6.2831853f / 32;
                const Pixel px = pixelAt(image, {c.x + side * radius * std::cos(angle),
                                                 c.y + side * radius * std::sin(angle)});
                green += isGreen(px) ? 1 : 0;
                ++all;
            }
        }
        return green * 4 > all;
    }

    // Waits until the screen shows `logic`'s board with the turn of `side` begun: its
    // pieces that can move marked (the game takes presses for that side from then on).
    std::optional<RgbaImage> waitForTurn(const Assets::Script::CheckersLogic& logic,
                                         Assets::Script::Role side, const std::string& what) {
        const std::string wanted = boardText(logic);
        const auto legal = logic.GetLegalMoves(side);
        const int n = logic.BoardSize();
        std::string seen;
        auto image = waitFor(what, [&](const RgbaImage& shown) {
            seen = readBoard(shown, n);
            return seen == wanted && !legal.empty() &&
                   canMoveMarker(shown, n, legal.front().front().from.x,
                                 legal.front().front().from.y);
        });
        if (!image) ADD_FAILURE() << "wanted " << wanted << "\n  seen " << seen;
        return image;
    }

    // Waits until the screen shows `logic`'s board at rest, and returns that picture.
    std::optional<RgbaImage> waitForBoard(const Assets::Script::CheckersLogic& logic,
                                          const std::string& what) {
        const std::string wanted = boardText(logic);
        std::string seen;
        auto image = waitFor(what, [&](const RgbaImage& shown) {
            seen = readBoard(shown, logic.BoardSize());
            return seen == wanted;
        });
        if (!image) ADD_FAILURE() << "wanted " << wanted << "\n  seen " << seen;
        return image;
    }

private:
    static std::string coordinate(float v) { return std::to_string(static_cast<int>(v + 0.5f)); }

    // Whether the log file has `words` past its first `from` bytes.
    static bool logSays(const std::filesystem::path& log, std::uintmax_t from,
                        const std::string& words) {
        std::ifstream in(log, std::ios::binary);
        if (!in.seekg(static_cast<std::streamoff>(from))) return false;
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        return text.find(words) != std::string::npos;
    }

    // The processor waits of the game's threads and the X server's, by thread.
    std::map<int, long long> waitsForProcessor() const {
        std::map<int, long long> waits = game_.waitsForProcessor();
        waits.merge(server_.process().waitsForProcessor());
        return waits;
    }
    // The longest any of those threads has waited for a processor since `before`.
    Clock::duration longestWait(const std::map<int, long long>& before) const {
        long long longest = 0;
        for (const auto& [thread, waited] : waitsForProcessor()) {
            const auto earlier = before.find(thread);
            longest = std::max(longest, waited - (earlier != before.end() ? earlier->second : 0));
        }
        return std::chrono::nanoseconds(longest);
    }

    TestSupport::ProgramRun xdotool(const std::vector<std::string>& args) const {
        return TestSupport::RunProgram(onPath("xdotool"), args, {{"DISPLAY", server_.display()}});
    }
    void run(const std::vector<std::string>& args) const {
        const TestSupport::ProgramRun done = xdotool(args);
        EXPECT_EQ(done.status, 0) << "xdotool " << args.front() << ": " << done.err;
    }

    const XServer& server_;
    const XDisplay& display_;
    Process game_;
    unsigned long window_ = 0;
    // The looks in a row at the window that could not read it.
    int unreadable_ = 0;
    platform::Letterbox box_;
};

}  // namespace XWindow

// How each screen is told apart on the picture: colours at points of the canvas where the
// screen has a button or a panel and the others do not.
namespace XWindow::Screens {

// Buttons the flows press besides those of AppRun (canvas points as the scene builders
// place them).
// The button of the window of a lost game: a new game, through the game's New Game window;
// the Board button stands right of it.
constexpr Vec2 kLoseWindowNewGame{405, 760};
// The yes-or-no box's buttons, either side of the middle at its foot.
constexpr Vec2 kDialogYes{350, 680};
constexpr Vec2 kDialogNo{730, 680};
// The game's New Game window's modes, 165 units apart from Easy down.
constexpr Vec2 newGameMode(int index) {
    return {540, 1290 - 165 * static_cast<float>(index)};
}

inline bool isOrange(const Pixel& p) {
    return p[0] > 200 && p[1] > 100 && p[1] < 200 && p[2] < 90;
}

// A point inside a wide menu button, left of its caption.
inline Vec2 leftOf(Vec2 button) {
    return {button.x - AppRun::Menu::kWideHalfWidth * 0.8f, button.y};
}

// Inside the New Game pop-up's panel, beside its buttons; the menu's background otherwise.
constexpr Vec2 kPopupPanel{165, 960};

// The splash, its loading bar filling from the left.
inline bool splash(const GameWindow& g, const RgbaImage& s) {
    return isGreen(g.pixel(s, {200, 380})) && !isGreen(g.pixel(s, leftOf(AppRun::Menu::kNewGame)));
}
// Inside the round button at the foot of the menu's pages, left of its icon: Help (green)
// on the home page, Back (blue) on the Quick Play page.
constexpr Vec2 kFootButton{AppRun::Menu::kHelp.x - 60, AppRun::Menu::kHelp.y};

// The main menu's home page, no window over it.
inline bool menu(const GameWindow& g, const RgbaImage& s) {
    return isGreen(g.pixel(s, leftOf(AppRun::Menu::kNewGame))) &&
           isBlue(g.pixel(s, leftOf(AppRun::Menu::kChooseLevel))) &&
           !isWhitish(g.pixel(s, kPopupPanel)) && isGreen(g.pixel(s, kFootButton));
}
// The menu's Continue button: the same face as Choose Level's.
inline bool continueOffered(const GameWindow& g, const RgbaImage& s) {
    return colourDistance(g.pixel(s, leftOf(AppRun::Menu::kContinue)),
                          g.pixel(s, leftOf(AppRun::Menu::kChooseLevel))) < 30;
}
// The New Game pop-up, open with its buttons grown.
inline bool newGamePopup(const GameWindow& g, const RgbaImage& s) {
    const Vec2 easy = AppRun::Menu::modeButton(0);
    const Vec2 twoPlayers = AppRun::Menu::modeButton(5);
    return isWhitish(g.pixel(s, kPopupPanel)) && isGreen(g.pixel(s, {easy.x - 250, easy.y})) &&
           !isWhitish(g.pixel(s, {twoPlayers.x - 250, twoPlayers.y}));
}
// The game screen: home (blue) on the top bar, settings (orange) on the play bar, each
// read beside its white icon.
inline bool game(const GameWindow& g, const RgbaImage& s) {
    const Vec2 home = AppRun::Game::kHome;
    const Vec2 settings = AppRun::Game::kSettings;
    return isBlue(g.pixel(s, {home.x - 40, home.y})) &&
           isOrange(g.pixel(s, {settings.x, settings.y - 38}));
}
// The settings screen: its navy page, the green button that leaves it (read under its
// caption, which fills the button's width).
inline bool settings(const GameWindow& g, const RgbaImage& s) {
    return isNavy(g.pixel(s, {120, 1860})) &&
           isGreen(g.pixel(s, {AppRun::Settings::kResume.x, AppRun::Settings::kResume.y - 32}));
}
// The help page over the menu: its light panel right of the pictures, top to bottom, and
// its red close button at the top right.
inline bool help(const GameWindow& g, const RgbaImage& s) {
    const Pixel close = g.pixel(s, {1000, 1784});
    return isWhitish(g.pixel(s, {280, 1320})) && isWhitish(g.pixel(s, {280, 720})) &&
           close[0] > close[1] + 80;
}
// A switch of the settings screen is on (teal) or off (grey).
inline bool switchOn(const GameWindow& g, const RgbaImage& s, Vec2 at) {
    return isTeal(g.pixel(s, {at.x - 20, at.y}));
}
// The stage screen's page: the one gold dot of the row, or -1 (none, or more than one).
inline int stagePage(const GameWindow& g, const RgbaImage& s) {
    int found = -1;
    for (int page = 0; page < AppRun::Stages::kPages; ++page) {
        if (!isGold(g.pixel(s, AppRun::Stages::dot(page)))) continue;
        if (found != -1) return -1;
        found = page;
    }
    return found;
}
// A window at the end of a game (won, lost, two players): a light panel mid-screen.
inline bool endWindow(const GameWindow& g, const RgbaImage& s) {
    return whiteShare(s, g.at({340, 1120}), g.at({740, 720})) > 0.6;
}
// The game's yes-or-no box (the draw offer): a light panel mid-screen, Yes (green) on the
// left and No (red) on the right at its foot.
inline bool drawOffer(const GameWindow& g, const RgbaImage& s) {
    const Pixel no = g.pixel(s, {kDialogNo.x - 100, kDialogNo.y});
    return isWhitish(g.pixel(s, {540, 1250})) &&
           isGreen(g.pixel(s, {kDialogYes.x - 100, kDialogYes.y})) && no[0] > no[1] + 80 &&
           no[0] > no[2] + 80;
}
// The loading screen over the game, on a picture the game saved of itself (letterboxed as
// its window is): the shade darkens the board, the bar fills green from its left end.
inline bool loading(const RgbaImage& s) {
    const platform::Letterbox box = platform::Letterbox::fit(s.width, s.height);
    const auto at = [&](Vec2 canvas) { return pixelAt(s, AppRun::fromCanvas(canvas, box)); };
    const Pixel board = at({540, 1300});
    return isGreen(at({220, 920})) && !isGreen(at({880, 920})) &&
           std::max({board[0], board[1], board[2]}) < 110;
}
// The game screen's New Game window (after a lost game's window): a light panel with the
// five modes, Easy (green) on top, Medium (blue) under it.
inline bool gameNewGameWindow(const GameWindow& g, const RgbaImage& s) {
    return isWhitish(g.pixel(s, kPopupPanel)) &&
           isGreen(g.pixel(s, {newGameMode(0).x - 250, newGameMode(0).y})) &&
           isBlue(g.pixel(s, {newGameMode(1).x - 250, newGameMode(1).y}));
}

}  // namespace XWindow::Screens

namespace XWindow {

// How the side the test plays chooses: the analysis engine's best turn, or its worst (a
// turn that gives pieces away). A fixed depth and no time limit: the same every run.
enum class Aim { Win, Lose };

inline Assets::Script::Turn choose(const Assets::Script::CheckersLogic& logic,
                                   Assets::Script::Role side, Aim aim) {
    Assets::Script::AnalysisEngine engine(16);
    Assets::Script::AnalysisLimits limits;
    limits.timeMs = 0;
    limits.maxDepth = aim == Aim::Win ? 6 : 2;
    limits.scoreEveryTurn = aim == Aim::Lose;
    const auto result = engine.analyse(logic, side, limits);
    const Assets::Script::Turn wanted =
        aim == Aim::Win ? result.turns.front().turn : result.turns.back().turn;
    return AppRun::pressable(logic.GetLegalMoves(side), wanted);
}

// The saved game of a computer level, in the data folder.
inline std::string snapshotPath(const std::filesystem::path& data, GameModeType mode) {
    return (data / ("snapshot" + std::to_string(ComputerLevelOf(mode)) + ".dat")).string();
}

// Presses a turn as a person does: its piece, then its last landing square.
inline void pressTurn(GameWindow& game, int size, const Assets::Script::Turn& turn) {
    game.clickSquare(size, turn.front().from.x, turn.front().from.y);
    game.clickSquare(size, turn.back().to.x, turn.back().to.y);
}

// Waits until the game against the computer in the data folder `data` has saved the start
// of the person's turn number `personTurns` + 1 (that many of theirs played), and returns
// that save.
inline std::optional<GameProgressUtils::GameSnapshot> waitForSave(GameWindow& game,
                                                                  const std::filesystem::path& data,
                                                                  GameModeType mode,
                                                                  int personTurns) {
    const auto until = Clock::now() + screenTimeout();
    while (Clock::now() < until && game.process().running()) {
        auto loaded = GameProgressUtils::ReadFile(snapshotPath(data, mode));
        if (loaded && loaded->moveRed == personTurns) return std::move(*loaded);
        std::this_thread::sleep_for(30ms);
    }
    ADD_FAILURE() << "no save of the person's turn " << personTurns + 1;
    return std::nullopt;
}

// A flow's fixture: its own X server, a connection to it, and a scratch folder for data
// folders and logs. Skips (with the reason) where the flows cannot run.
class FlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string why = whyNotRunnable();
        if (!why.empty()) GTEST_SKIP() << why;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              ("checkers-xwindow-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::string failure;
        ASSERT_TRUE(server.start((dir / "xvfb.log").string(), &failure)) << failure;
        ASSERT_TRUE(display.open(server.display())) << "cannot connect to " << server.display();
    }
    void TearDown() override {
        if (dir.empty()) return;
        // The game's own output helps when a flow failed.
        if (HasFailure()) std::cerr << TestSupport::ReadAndRemove((dir / "game.log").string());
        std::filesystem::remove_all(dir);
    }

    // The data folder `name` of this flow (made when missing).
    std::filesystem::path data(const std::string& name = "data") const {
        std::filesystem::create_directories(dir / name);
        return dir / name;
    }

    // Starts the game on the data folder `name` and waits for its window.
    std::unique_ptr<GameWindow> start(const std::string& name = "data", bool mute = true,
                                      std::vector<std::string> extraArgs = {}) {
        auto game = std::make_unique<GameWindow>(server, display);
        RunSetup setup;
        setup.data = data(name);
        setup.logPath = (dir / "game.log").string();
        setup.mute = mute;
        setup.extraArgs = std::move(extraArgs);
        std::string why;
        if (!game->open(setup, &why)) {
            ADD_FAILURE() << why;
            return nullptr;
        }
        return game;
    }

    // From the menu: the settings over it, the board size list, option `sizeIndex`, and
    // back to the menu.
    void chooseBoardSize(GameWindow& game, int sizeIndex) {
        game.click(AppRun::Menu::kSettings);
        ASSERT_TRUE(game.waitFor("the settings over the menu",
                                 [&](const RgbaImage& s) { return Screens::settings(game, s); }));
        game.settled();
        const auto list = AppRun::Settings::list(false, AppRun::Settings::kBoard,
                                                 AppRun::Settings::kBoardSizeRow);
        game.click(list);
        game.settled();
        game.click(AppRun::Settings::option(list, sizeIndex));
        game.settled();
        game.click(AppRun::Settings::kResume);
        ASSERT_TRUE(game.waitFor("the menu after the settings",
                                 [&](const RgbaImage& s) { return Screens::menu(game, s); }));
    }

    // From the menu: New Game, then the pop-up's mode `index` (0 Easy ... 4 Master, 5 Two
    // Players).
    void startMode(GameWindow& game, int index, const std::string& shot) {
        game.click(AppRun::Menu::kNewGame);
        const auto popup = game.waitFor("the New Game pop-up", [&](const RgbaImage& s) {
            return Screens::newGamePopup(game, s);
        });
        ASSERT_TRUE(popup);
        if (!shot.empty()) GameWindow::keep(shot, game.settled());
        game.click(AppRun::Menu::modeButton(index));
        ASSERT_TRUE(game.waitFor("the game screen",
                                 [&](const RgbaImage& s) { return Screens::game(game, s); }));
    }

    // Closes the game's window and checks that the game ended cleanly.
    static void closeAndExpectCleanEnd(GameWindow& game) {
        game.askToClose();
        const std::optional<int> status = game.process().waitExit(screenTimeout());
        ASSERT_TRUE(status) << "the game did not end after its window was closed";
        EXPECT_EQ(*status, 0) << game.process().howItEnded();
    }

    std::filesystem::path dir;
    // The connection goes before the server it talks to.
    XServer server;
    XDisplay display;
};

}  // namespace XWindow
