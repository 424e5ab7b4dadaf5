#pragma once

namespace platform {

// An easing curve: maps the share of a tween's time that has passed (0 to 1) to the share of
// the way its value has gone (0 at 0, 1 at 1; it may overshoot in between).
using EasingCurve = float (*)(float);

// The easing curves tweens use, as plain formulas so they cost nothing to call.
namespace Ease {

// Even speed all the way.
constexpr float Linear(float t) {
    return t;
}

// Starts slowly and speeds up (quadratic).
constexpr float InQuad(float t) {
    return t * t;
}
// Starts fast and slows down (quadratic).
constexpr float OutQuad(float t) {
    return t * (2.0f - t);
}
// Slow at both ends (quadratic).
constexpr float InOutQuad(float t) {
    return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
}

// Starts slowly and speeds up (cubic).
constexpr float InCubic(float t) {
    return t * t * t;
}
// Starts fast and slows down (cubic).
constexpr float OutCubic(float t) {
    const float u = 1.0f - t;
    return 1.0f - u * u * u;
}
// Slow at both ends (cubic).
constexpr float InOutCubic(float t) {
    const float u = 1.0f - t;
    return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * u * u * u;
}

// How far the back curves swing past their ends: about a tenth of the way.
inline constexpr float kBackOvershoot = 1.70158f;

// Pulls back a little before it goes.
constexpr float InBack(float t) {
    return (kBackOvershoot + 1.0f) * t * t * t - kBackOvershoot * t * t;
}
// Shoots a little past the end and settles back onto it (pop-ups growing into place).
constexpr float OutBack(float t) {
    const float u = t - 1.0f;
    return 1.0f + (kBackOvershoot + 1.0f) * u * u * u + kBackOvershoot * u * u;
}

// The curve a tween gets when none is chosen: starts fast and slows down.
constexpr float Default(float t) {
    return OutQuad(t);
}

}  // namespace Ease

}  // namespace platform
