#pragma once

#include <limits>
#include <optional>

#include "platform/core/Math.h"
#include "platform/view/Camera.h"

namespace platform {

class HitArea2D;
class HitArea3D;
class SceneObject;
class World;

// What a 2D point query found. The pointers are good for the current frame; keep a Handle
// to hold on to them longer.
struct PointHit2D {
    HitArea2D* area = nullptr;
    SceneObject* object = nullptr;
    // The queried point, in world x-y.
    Vec2 point;
};

// What a 3D ray found: the nearest box along the ray. Pointers as for PointHit2D.
struct RayHit3D {
    HitArea3D* area = nullptr;
    SceneObject* object = nullptr;
    // Where the ray enters the box, in world space.
    Vec3 point;
    // World units from the ray's origin to `point`.
    float distance = 0;
};

// The scene's physics questions, answered from the hit areas of the loaded scenes. Only
// enabled hit areas on active objects that are not being destroyed take part.
class HitQueries {
public:
    // The hit area under a world point. When several overlap: the one of highest order, and
    // among equal orders the one added last (it lies "on top").
    static std::optional<PointHit2D> pointHit2D(Vec2 world);
    static std::optional<PointHit2D> pointHit2D(const World& world, Vec2 point);

    // The box the ray enters first, within `maxDistance` world units of its origin. Equal
    // distances go to the box added last.
    static std::optional<RayHit3D> rayHit3D(
        Vec3 origin, Vec3 direction, float maxDistance = std::numeric_limits<float>::infinity());
    static std::optional<RayHit3D> rayHit3D(
        const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity());
    static std::optional<RayHit3D> rayHit3D(
        const World& world, const Ray& ray,
        float maxDistance = std::numeric_limits<float>::infinity());
};

}  // namespace platform
