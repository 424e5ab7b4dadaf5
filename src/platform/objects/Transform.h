#pragma once

#include "platform/core/Math.h"

namespace platform {

class SceneObject;

// Where a scene object stands: position, rotation and scale relative to its parent, and
// the same in world space. Rotations are quaternions inside; Euler angles (degrees) read
// back as they were set.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}

    SceneObject& object() const { return *owner_; }

    Vec3 localPosition() const { return position_; }
    void setLocalPosition(Vec3 p) { position_ = p; }
    void setLocalRotation(const Quat& r);
    Vec3 localEulerAngles() const { return euler_; }
    void setLocalEulerAngles(Vec3 degrees);
    Vec3 localScale() const { return scale_; }
    void setLocalScale(Vec3 s) { scale_ = s; }

    Vec3 position() const;
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(const Quat& world);
    Vec3 eulerAngles() const { return rotation().toEuler(); }
    void setEulerAngles(Vec3 degrees) { setRotation(Quat::fromEuler(degrees)); }
    // The product of the scales up the hierarchy (exact without rotated, skewed parents).
    Vec3 lossyScale() const;

    Mat4 localMatrix() const { return Mat4::trs(position_, rotation_, scale_); }
    Mat4 localToWorld() const;
    Mat4 worldToLocal() const { return localToWorld().inverse(); }
    // A point of this object's space in world space, and back.
    Vec3 transformPoint(Vec3 p) const { return localToWorld().point(p); }
    Vec3 inverseTransformPoint(Vec3 p) const { return worldToLocal().point(p); }

    // Resets to the origin, no rotation, unit scale.
    void reset();

private:
    SceneObject* owner_;
    Vec3 position_;
    Quat rotation_;
    Vec3 euler_;
    Vec3 scale_{1, 1, 1};
};

}  // namespace platform
