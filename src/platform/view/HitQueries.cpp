/*
 * Answers point and ray queries by scanning a world's hit areas one by one and keeping the best
 * match so far. Overloads that take no world pass World::current() to the ones that do, where the
 * work happens. The geometry belongs to the areas' contains() and enterDistance(); the scans leave
 * out objects being destroyed and settle ties by serial.
 */
#include "platform/view/HitQueries.h"

#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/view/HitArea2D.h"
#include "platform/view/HitArea3D.h"

namespace platform {

std::optional<PointHit2D> HitQueries::pointHit2D(Vec2 world) {
    return pointHit2D(World::current(), world);
}

std::optional<PointHit2D> HitQueries::pointHit2D(const World& world, Vec2 point) {
    HitArea2D* best = nullptr;
    for (HitArea2D* area : world.findComponents<HitArea2D>()) {
        if (area->object().isBeingDestroyed() || !area->contains(point)) continue;
        if (best == nullptr || area->order() > best->order() ||
            (area->order() == best->order() && area->serial() > best->serial())) {
            best = area;
        }
    }
    if (best == nullptr) return std::nullopt;
    return PointHit2D{best, &best->object(), point};
}

std::optional<RayHit3D> HitQueries::rayHit3D(Vec3 origin, Vec3 direction, float maxDistance) {
    return rayHit3D(World::current(), Ray{origin, direction}, maxDistance);
}

std::optional<RayHit3D> HitQueries::rayHit3D(const Ray& ray, float maxDistance) {
    return rayHit3D(World::current(), ray, maxDistance);
}

std::optional<RayHit3D> HitQueries::rayHit3D(const World& world, const Ray& ray,
                                             float maxDistance) {
    const float length = ray.direction.length();
    if (!(length > 0)) return std::nullopt;
    std::optional<RayHit3D> best;
    std::uint64_t bestSerial = 0;
    for (HitArea3D* area : world.findComponents<HitArea3D>()) {
        if (area->object().isBeingDestroyed()) continue;
        const std::optional<float> t = area->enterDistance(ray, maxDistance);
        if (!t) continue;
        const std::uint64_t serial = area->serial();
        if (best && (*t > best->distance || (*t == best->distance && serial < bestSerial)))
            continue;
        // The distance is measured along the unit direction, so it is divided by the length before
        // scaling the raw one: direction (0, 0, 2) with distance 6 gives an offset of (0, 0, 6).
        best = RayHit3D{area, &area->object(), ray.origin + ray.direction * (*t / length), *t};
        bestSerial = serial;
    }
    return best;
}

}  // namespace platform
