/*
 * Window points are scaled to drawing-area pixels, then mapped by the letterbox to the game screen
 * and queued for fillFrame(). Presses are tested against the picture area, but moves and releases
 * are not, so a drag may end outside it. The held button and the finger table decide which later
 * events still count.
 */
#include "platform/sdl/WindowInput.h"

#include <bit>

namespace platform {

// fingerDown() shifts a 1 by the id, which must stay below the width of the mask.
static_assert(InputState::kMaxTouches <= 32, "one bit of WindowInput::idsTaken_ a finger");

void WindowInput::setMapping(const Letterbox& box, int windowWidth, int windowHeight) {
    box_ = box;
    windowWidth_ = windowWidth;
    windowHeight_ = windowHeight;
}

// With a 400-point window over 800 pixels of output, x = 100 becomes 200. A window size of zero,
// as before setMapping(), leaves the coordinate unscaled.
Vec2 WindowInput::toOutput(Vec2 windowPoint) const {
    const float sx = windowWidth_ > 0
                         ? static_cast<float>(box_.outputWidth) / static_cast<float>(windowWidth_)
                         : 1;
    const float sy = windowHeight_ > 0
                         ? static_cast<float>(box_.outputHeight) / static_cast<float>(windowHeight_)
                         : 1;
    return {windowPoint.x * sx, windowPoint.y * sy};
}

Vec2 WindowInput::toScreen(Vec2 windowPoint) const {
    return box_.toScreen(toOutput(windowPoint));
}

Vec2 WindowInput::fromNormalised(float x, float y) const {
    return {x * static_cast<float>(windowWidth_), y * static_cast<float>(windowHeight_)};
}

void WindowInput::mouseDown(Vec2 windowPoint) {
    const Vec2 out = toOutput(windowPoint);
    if (mouseDown_ || !box_.contains(out)) return;
    mouseDown_ = true;
    mouseAt_ = box_.toScreen(out);
    queue_.pressMouse(mouseAt_);
}

// A press that was refused left mouseDown_ false, so its release is dropped here too.
void WindowInput::mouseUp(Vec2 windowPoint) {
    if (!mouseDown_) return;
    mouseDown_ = false;
    mouseAt_ = toScreen(windowPoint);
    queue_.releaseMouse(mouseAt_);
}

void WindowInput::mouseMove(Vec2 windowPoint) {
    mouseAt_ = toScreen(windowPoint);
    queue_.moveMouse(mouseAt_);
}

void WindowInput::fingerDown(std::int64_t finger, Vec2 windowPoint) {
    const Vec2 out = toOutput(windowPoint);
    if (fingers_.size() >= InputState::kMaxTouches || fingers_.count(finger) != 0 ||
        !box_.contains(out))
        return;
    // Counting the low ones finds the lowest free id: with 0 and 2 taken the mask is 101 in binary
    // and the result is 1. The size check above guarantees a free bit.
    const int id = std::countr_one(idsTaken_);
    idsTaken_ |= std::uint32_t{1} << id;
    fingers_[finger] = id;
    queue_.pressFinger(id, box_.toScreen(out));
}

void WindowInput::fingerMove(std::int64_t finger, Vec2 windowPoint) {
    auto it = fingers_.find(finger);
    if (it == fingers_.end()) return;
    queue_.moveFinger(it->second, toScreen(windowPoint));
}

void WindowInput::fingerUp(std::int64_t finger, Vec2 windowPoint) {
    auto it = fingers_.find(finger);
    if (it == fingers_.end()) return;
    // The id is released in the queue before its bit is cleared, and the entry is erased last
    // because the iterator is still read.
    queue_.releaseFinger(it->second, toScreen(windowPoint));
    idsTaken_ &= ~(std::uint32_t{1} << it->second);
    fingers_.erase(it);
}

void WindowInput::cancelAll() {
    for (const auto& [system, game] : fingers_) queue_.cancelFinger(game);
    fingers_.clear();
    idsTaken_ = 0;
    // No position comes with a cancel, so the button is released at the last known mouse point.
    if (mouseDown_) queue_.releaseMouse(mouseAt_);
    mouseDown_ = false;
}

void WindowInput::back() {
    queue_.pressBack();
}

void WindowInput::key(Key key, bool shift) {
    queue_.pressKey(key, shift);
}

}  // namespace platform
