/*
 * Drives a world frame by frame with no window. Both constructors go through attach, which
 * silences the log's echo and gives the world a recording audio output. The stepping loops all end
 * in step, so input, simulation and drawing keep one order however the frames are asked for.
 */
#include "platform/headless/HeadlessBackend.h"

#include <cmath>

#include "platform/input/InputState.h"
#include "platform/view/FrameDrawing.h"

namespace platform {

HeadlessBackend::HeadlessBackend() : owned_(std::make_unique<World>()), world_(owned_.get()) {
    attach();
}

HeadlessBackend::HeadlessBackend(World& world) : world_(&world) {
    attach();
}

HeadlessBackend::~HeadlessBackend() = default;

void HeadlessBackend::attach() {
    world_->log().keepLines(true);
    setEchoLog(false);
    auto audio = std::make_unique<HeadlessAudio>(world_->clock());
    // Taken before the move, because the world owns the output afterwards and the local pointer is
    // empty.
    audio_ = audio.get();
    world_->setAudio(std::move(audio));
}

void HeadlessBackend::setEchoLog(bool on) {
    if (on) {
        world_->log().setSink({});
    } else {
        world_->log().setSink([](Log::Level, const std::string&) {});
    }
}

void HeadlessBackend::setScreenSize(int width, int height) {
    world_->screen().width = width;
    world_->screen().height = height;
}

void HeadlessBackend::step(float dt) {
    // Input goes in first because the world's step clears the one-frame presses at its end;
    // drawing comes last so the list shows the stepped state.
    input_.fillFrame(world_->input());
    world_->step(dt);
    FrameDrawing::build(*world_, frame_);
}

const DrawList& HeadlessBackend::redraw() {
    FrameDrawing::build(*world_, frame_);
    return frame_;
}

void HeadlessBackend::stepFrames(int count, float dt) {
    for (int i = 0; i < count; ++i) step(dt);
}

namespace {

// Whole frames of `dt` that cover `seconds`; the small allowance keeps a frame length
// rounded to float (1/60 s) from adding a frame to an even second.
int framesFor(double seconds, float dt) {
    // The negated comparisons also turn a NaN into no frames.
    if (!(dt > 0) || !(seconds > 0)) return 0;
    // 0.11 s at 1/60 s is about 6.6 frames, which rounds up to 7.
    return static_cast<int>(std::ceil(seconds / dt - 1e-4));
}

}  // namespace

int HeadlessBackend::run(double seconds, float dt) {
    const int frames = framesFor(seconds, dt);
    stepFrames(frames, dt);
    return frames;
}

bool HeadlessBackend::runUntil(const std::function<bool()>& done, double maxSeconds, float dt) {
    const int frames = framesFor(maxSeconds, dt);
    for (int i = 0; i < frames; ++i) {
        step(dt);
        // Asked only after a step, so a condition that is already true still costs one frame.
        if (done()) return true;
    }
    return false;
}

bool HeadlessBackend::logged(std::string_view fragment) const {
    for (const Log::Line& line : logLines()) {
        if (line.text.find(fragment) != std::string::npos) return true;
    }
    return false;
}

}  // namespace platform
