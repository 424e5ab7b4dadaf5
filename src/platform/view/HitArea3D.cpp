#include "platform/view/HitArea3D.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/objects/Transform.h"
#include "platform/view/Camera.h"

namespace platform {

namespace {
std::uint64_t g_nextSerial = 0;
}  // namespace

HitArea3D::HitArea3D() : serial_(++g_nextSerial) {}

std::optional<float> HitArea3D::enterDistance(const Ray& ray, float maxDistance) const {
    const float length = ray.direction.length();
    if (!(length > 0)) return std::nullopt;
    const Vec3 dir = ray.direction * (1.0f / length);

    // Work in the box's own space, where it is axis-aligned. An affine map keeps the ray's
    // parameter, so t found there is the world distance along the unit direction.
    const Mat4 toWorld = transform().localToWorld();
    const Vec3 ax{toWorld.m[0], toWorld.m[1], toWorld.m[2]};
    const Vec3 ay{toWorld.m[4], toWorld.m[5], toWorld.m[6]};
    const Vec3 az{toWorld.m[8], toWorld.m[9], toWorld.m[10]};
    // A scale of zero squashes the box's space flat; such a box cannot be aimed at.
    if (std::fabs(Vec3::dot(ax, Vec3::cross(ay, az))) < 1e-12f) return std::nullopt;
    const Mat4 toLocal = toWorld.inverse();
    const Vec3 o = toLocal.point(ray.origin);
    const Vec3 d = toLocal.vector(dir);
    const float lo[3] = {centre_.x - std::fabs(size_.x) * 0.5f,
                         centre_.y - std::fabs(size_.y) * 0.5f,
                         centre_.z - std::fabs(size_.z) * 0.5f};
    const float hi[3] = {centre_.x + std::fabs(size_.x) * 0.5f,
                         centre_.y + std::fabs(size_.y) * 0.5f,
                         centre_.z + std::fabs(size_.z) * 0.5f};
    const float os[3] = {o.x, o.y, o.z};
    const float ds[3] = {d.x, d.y, d.z};

    // Clip the ray against the three slabs of the box.
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        if (std::fabs(ds[axis]) < 1e-12f) {
            // Parallel to this slab: inside it for the whole ray, or never.
            if (os[axis] < lo[axis] || os[axis] > hi[axis]) return std::nullopt;
            continue;
        }
        float t0 = (lo[axis] - os[axis]) / ds[axis];
        float t1 = (hi[axis] - os[axis]) / ds[axis];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return std::nullopt;
    }
    // The ray must enter ahead of its origin (a ray from inside never enters).
    if (enter < 0 || enter > maxDistance) return std::nullopt;
    return enter;
}

}  // namespace platform
