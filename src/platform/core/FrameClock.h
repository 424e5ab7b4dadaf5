#pragma once

#include <cstdint>

namespace platform {

// The one frame clock: scaled game time follows the time scale, real time does not.
class FrameClock {
public:
    // Starts a new frame that lasted `realDelta` seconds of real time.
    void advance(float realDelta) {
        realDelta_ = realDelta < 0 ? 0 : realDelta;
        delta_ = realDelta_ * timeScale_;
        realTime_ += realDelta_;
        time_ += delta_;
        ++frameCount_;
    }

    // Seconds of scaled time the current frame lasted.
    float deltaTime() const { return delta_; }
    // Seconds of real time the current frame lasted.
    float realDeltaTime() const { return realDelta_; }
    // Scaled seconds since start-up.
    double time() const { return time_; }
    // Real seconds since start-up.
    double realTime() const { return realTime_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    // Frames started since start-up.
    std::int64_t frameCount() const { return frameCount_; }
    // Frames per second the backend aims for; -1 for as fast as the display allows.
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    bool vsync() const { return vsync_; }
    void setVsync(bool on) { vsync_ = on; }
    // A reproducible run (every frame the same length whatever the machine does): work a
    // frame hands to another thread is waited for when its answer is due, so that a scripted
    // run plays the same frames on a slow or busy machine as on a quick one.
    bool reproducible() const { return reproducible_; }
    void setReproducible(bool on) { reproducible_ = on; }

private:
    float delta_ = 0;
    float realDelta_ = 0;
    double time_ = 0;
    double realTime_ = 0;
    float timeScale_ = 1;
    std::int64_t frameCount_ = 0;
    int targetFrameRate_ = -1;
    bool vsync_ = true;
    bool reproducible_ = false;
};

}  // namespace platform
