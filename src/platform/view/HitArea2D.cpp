#include "platform/view/HitArea2D.h"

#include <cmath>

#include "platform/objects/Transform.h"

namespace platform {

namespace {

std::uint64_t g_nextSerial = 0;

// The x-y part of an object's world transform: p' = (a b; c d) p + t.
struct Affine2 {
    float a, b, c, d;
    Vec2 t;

    static Affine2 of(const Mat4& m) {
        return {m.m[0], m.m[4], m.m[1], m.m[5], {m.m[12], m.m[13]}};
    }
};

}  // namespace

HitArea2D::HitArea2D() : serial_(++g_nextSerial) {}

bool HitArea2D::contains(Vec2 world) const {
    const Mat4 toWorld = transform().localToWorld();
    const Affine2 m = Affine2::of(toWorld);
    const float det = m.a * m.d - m.b * m.c;
    // Flattened to a line or a point (zero scale, or turned edge-on to the plane): nothing
    // to press. Measured against the box's size in space, so that rounding of an edge-on
    // turn does not count as a sliver of area.
    const float spread = Vec3{toWorld.m[0], toWorld.m[1], toWorld.m[2]}.length() *
                         Vec3{toWorld.m[4], toWorld.m[5], toWorld.m[6]}.length();
    if (!(std::fabs(det) > 1e-5f * spread)) return false;
    const Vec2 q = world - m.t;
    const Vec2 local{(m.d * q.x - m.b * q.y) / det, (m.a * q.y - m.c * q.x) / det};
    const Vec2 fromCentre = local - offset_;
    // A tiny slack so that a point exactly on an edge survives the round trip.
    const float slack = 1e-5f;
    return std::fabs(fromCentre.x) <= std::fabs(size_.x) * 0.5f + slack &&
           std::fabs(fromCentre.y) <= std::fabs(size_.y) * 0.5f + slack;
}

}  // namespace platform
