/*
 * Converts placement between an object's local space and world space. Only local values are
 * stored; world values are worked out on each call by recursing through the parents, so moving a
 * parent needs no update of its children.
 */
#include "platform/objects/Transform.h"

#include "platform/objects/SceneObject.h"

namespace platform {

void Transform::setLocalRotation(const Quat& r) {
    rotation_ = r;
    euler_ = r.toEuler();
}

void Transform::setLocalEulerAngles(Vec3 degrees) {
    // Kept as given, since converting the quaternion back may yield other angles for the same
    // rotation.
    euler_ = degrees;
    rotation_ = Quat::fromEuler(degrees);
}

Mat4 Transform::localToWorld() const {
    const Mat4 local = localMatrix();
    const SceneObject* parent = owner_->parent();
    return parent != nullptr ? parent->transform().localToWorld() * local : local;
}

Vec3 Transform::position() const {
    const SceneObject* parent = owner_->parent();
    return parent != nullptr ? parent->transform().transformPoint(position_) : position_;
}

void Transform::setPosition(Vec3 world) {
    const SceneObject* parent = owner_->parent();
    // The position is relative to the parent, so this object's own rotation and scale play no
    // part.
    position_ = parent != nullptr ? parent->transform().inverseTransformPoint(world) : world;
}

Quat Transform::rotation() const {
    const SceneObject* parent = owner_->parent();
    return parent != nullptr ? parent->transform().rotation() * rotation_ : rotation_;
}

void Transform::setRotation(const Quat& world) {
    const SceneObject* parent = owner_->parent();
    // World rotation is parent times local, so the parent's inverse goes on the left.
    setLocalRotation(parent != nullptr ? parent->transform().rotation().inverse() * world : world);
}

Vec3 Transform::lossyScale() const {
    const SceneObject* parent = owner_->parent();
    return parent != nullptr ? Vec3::scale(parent->transform().lossyScale(), scale_) : scale_;
}

void Transform::reset() {
    position_ = {};
    rotation_ = {};
    euler_ = {};
    scale_ = {1, 1, 1};
}

}  // namespace platform
