#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/input/ScriptedInput.h"
#include "platform/media/DrawList.h"
#include "platform/objects/World.h"

namespace platform {

// The backend tests run the game on: no window, no real time. Frames advance by exact
// steps, input comes from a script, and the log keeps its lines for the test to read;
// each frame's drawing is kept as a draw list and every sound call is recorded.
//
// One frame, step(dt):
//  0. the script's actions for this frame are played into the world's input state
//     (touch phases, mouse button and position, the back key);
//  then World::step(dt), whose order World.h documents: the clock advances, scene changes
//  and background loads progress, beforeFirstFrame, everyFrame for every active, enabled
//  component, timed routines resume, tweens advance, end-of-frame waits resume, destroyed
//  objects go, and at last the one-frame input (presses, releases, the back key) is cleared;
//  finally the frame is drawn into lastFrame() (FrameDrawing::build).
class HeadlessBackend {
public:
    // Drives a world of its own, which becomes the current one.
    HeadlessBackend();
    // Drives `world`, which must outlive the backend.
    explicit HeadlessBackend(World& world);
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;
    ~HeadlessBackend();

    World& world() { return *world_; }

    // The screen's size in pixels, as cameras and the user interface see it.
    void setScreenSize(int width, int height);

    // One frame that lasted `dt` seconds of real time.
    void step(float dt = kFrame);
    // `count` frames of `dt` each.
    void stepFrames(int count, float dt = kFrame);
    // Frames of `dt` until at least `seconds` of real time have passed (a whole number of
    // frames: the last may overshoot by less than one). Returns the frames stepped.
    int run(double seconds, float dt = kFrame);
    // Frames of `dt` until `done` answers true after a frame, for at most `maxSeconds` of
    // real time. Returns whether `done` came true.
    bool runUntil(const std::function<bool()>& done, double maxSeconds, float dt = kFrame);

    // Scripted input (see ScriptedInput); positions in screen pixels, origin bottom left.
    ScriptedInput& input() { return input_; }
    void tap(Vec2 at, int fingerId = 0) { input_.tap(at, fingerId); }
    void click(Vec2 at) { input_.click(at); }
    void pressBack() { input_.pressBack(); }
    void pressKey(Key key, bool shift = false) { input_.pressKey(key, shift); }

    // Every log line since the backend started (or since clearLog).
    const std::vector<Log::Line>& logLines() const { return world_->log().lines(); }
    // Whether some log line contains `fragment`.
    bool logged(std::string_view fragment) const;
    void clearLog() { world_->log().clearLines(); }
    // Also print log lines on standard error (off by default, to keep test output quiet).
    void setEchoLog(bool on);

    // What the last stepped frame drew, back to front (empty before the first step).
    const DrawList& lastFrame() const { return frame_; }
    // Draws the frame again without stepping, for changes made since the last step.
    const DrawList& redraw();

    // The world's audio output: every voice and call, with a settable end.
    HeadlessAudio& audio() { return *audio_; }

    // A frame at 60 frames per second.
    static constexpr float kFrame = 1.0f / 60.0f;

private:
    void attach();

    std::unique_ptr<World> owned_;
    World* world_;
    ScriptedInput input_;
    DrawList frame_;
    // Owned by the world (World::setAudio).
    HeadlessAudio* audio_ = nullptr;
};

}  // namespace platform
