#pragma once

#include <cstdint>
#include <optional>

#include "platform/core/Math.h"
#include "platform/objects/Component.h"

namespace platform {

struct Ray;

// A box that catches 3D rays (the tiles of the board's optional 3D input path). The box is
// set in its object's local space, centred on `centre`; the object's world transform
// places, turns and scales it. A box may be flat (a size of 0 along one axis), as tiles
// laid on the board plane are.
class HitArea3D : public Component {
public:
    HitArea3D();

    // Edge lengths of the box in local units.
    Vec3 size() const { return size_; }
    void setSize(Vec3 size) { size_ = size; }
    // The box's centre in local units.
    Vec3 centre() const { return centre_; }
    void setCentre(Vec3 centre) { centre_ = centre; }

    // How far along `ray` (world units; its direction need not be unit length) the ray
    // enters the box, whatever the component's state. A ray that starts inside the box, or
    // that only enters it farther than `maxDistance`, misses; so does a box whose object is
    // scaled to zero along an axis (make a flat box with its size instead).
    std::optional<float> enterDistance(const Ray& ray, float maxDistance) const;
    // Increases with every box made; settles rays that meet two boxes at once.
    std::uint64_t serial() const { return serial_; }

private:
    Vec3 size_{1, 1, 1};
    Vec3 centre_;
    std::uint64_t serial_;
};

}  // namespace platform
