#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>
#include <vector>

namespace assetgen {

// A point in picture space: pixels, x to the right, y downward.
struct Vec2 {
    float x = 0;
    float y = 0;

    friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr Vec2 operator/(Vec2 a, float s) { return {a.x / s, a.y / s}; }
};

constexpr float dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
inline float length(Vec2 a) {
    return std::sqrt(dot(a, a));
}

// Rotates a point about the origin by an angle in radians (clockwise on screen).
inline Vec2 rotated(Vec2 p, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

constexpr float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Hermite step from 0 at edge0 to 1 at edge1.
constexpr float smoothstep(float edge0, float edge1, float v) {
    const float t = clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

constexpr float pi = std::numbers::pi_v<float>;

// Signed distances in pixels: negative inside a shape, positive outside. Drawing turns a
// distance into coverage across the pixel, which is what makes every edge anti-aliased.
namespace sdf {

// A disc.
inline float circle(Vec2 p, Vec2 centre, float radius) {
    return length(p - centre) - radius;
}

// An axis-aligned box with rounded corners (half extents, corner radius).
inline float box(Vec2 p, Vec2 centre, Vec2 half, float radius) {
    const Vec2 q{std::abs(p.x - centre.x) - half.x + radius,
                 std::abs(p.y - centre.y) - half.y + radius};
    const Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return length(outside) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// A line from a to b with round caps, half its width thick on each side.
inline float segment(Vec2 p, Vec2 a, Vec2 b, float halfWidth) {
    const Vec2 pa = p - a;
    const Vec2 ba = b - a;
    const float h = clamp01(dot(pa, ba) / dot(ba, ba));
    return length(pa - ba * h) - halfWidth;
}

// A circular arc of the given radius from angle a0 to a1 (radians, a0 < a1, clockwise on
// screen), with round caps.
inline float arc(Vec2 p, Vec2 centre, float radius, float a0, float a1, float halfWidth) {
    const Vec2 q = p - centre;
    float a = std::atan2(q.y, q.x);
    const float mid = (a0 + a1) / 2;
    while (a < mid - pi) a += 2 * pi;
    while (a > mid + pi) a -= 2 * pi;
    if (a >= a0 && a <= a1) return std::abs(length(q) - radius) - halfWidth;
    const Vec2 e0{radius * std::cos(a0), radius * std::sin(a0)};
    const Vec2 e1{radius * std::cos(a1), radius * std::sin(a1)};
    return std::min(length(q - e0), length(q - e1)) - halfWidth;
}

// An ellipse (approximate distance; exact on the axes, good enough for soft highlights).
inline float ellipse(Vec2 p, Vec2 centre, Vec2 radii, float angle) {
    const Vec2 q = rotated(p - centre, -angle);
    const float k = length({q.x / radii.x, q.y / radii.y});
    return (k - 1.0f) * std::min(radii.x, radii.y);
}

// Any simple polygon, convex or not.
float polygon(Vec2 p, std::span<const Vec2> points);

// The outline of a distance: a band of the given half width around the shape's edge.
inline float ring(float distance, float halfWidth) {
    return std::abs(distance) - halfWidth;
}

inline float unite(float a, float b) {
    return std::min(a, b);
}
inline float intersect(float a, float b) {
    return std::max(a, b);
}
inline float subtract(float a, float b) {
    return std::max(a, -b);
}

}  // namespace sdf

// The corners of a star with the given number of points, first point straight up.
std::vector<Vec2> starPoints(Vec2 centre, float outer, float inner, int points);

}  // namespace assetgen
