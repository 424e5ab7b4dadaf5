/*
 * Builds rotations and affine matrices, applies them to points and undoes them. Euler angles
 * become a quaternion, trs() turns that into matrix columns, and point() or vector() applies the
 * result. In products of either kind the right-hand factor acts first. Rotations are taken to be
 * of unit length; nothing here normalises them.
 */
#include "platform/core/Math.h"

namespace platform {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

float wrapDegrees(float d) {
    float r = std::fmod(d, 360.0f);
    if (r < 0) r += 360.0f;
    // A tiny negative remainder plus 360 can round to exactly 360, which must become 0 to stay in
    // [0, 360).
    if (r >= 360.0f) r -= 360.0f;
    return r;
}
}  // namespace

Quat Quat::axisAngle(Vec3 axis, float degrees) {
    // A quaternion holds half the angle: 90 degrees about z gives w and z of about 0.707. The axis
    // must have length 1.
    const float half = degrees * kDegToRad * 0.5f;
    const float s = std::sin(half);
    return {std::cos(half), axis.x * s, axis.y * s, axis.z * s};
}

Quat Quat::fromEuler(Vec3 d) {
    // z first, then x, then y: q = qy * qx * qz.
    return axisAngle({0, 1, 0}, d.y) * axisAngle({1, 0, 0}, d.x) * axisAngle({0, 0, 1}, d.z);
}

Vec3 Quat::toEuler() const {
    // Inverse of fromEuler's y * x * z order.
    const float sx = 2.0f * (w * x - y * z);
    float ex;
    float ey;
    float ez;
    // sx is the sine of the x angle. Near 1 or -1 both arguments of the usual atan2 calls approach
    // 0, so from about 89.2 degrees x snaps to 90.
    if (std::fabs(sx) >= 0.9999f) {
        // Looking straight up or down: fold the z turn into y.
        ex = std::copysign(90.0f, sx);
        ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * kRadToDeg;
        ez = 0;
    } else {
        ex = std::asin(sx) * kRadToDeg;
        ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y)) * kRadToDeg;
        ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z)) * kRadToDeg;
    }
    return {wrapDegrees(ex), wrapDegrees(ey), wrapDegrees(ez)};
}

Quat operator*(const Quat& a, const Quat& b) {
    return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z,
            a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
}

Vec3 Quat::rotate(Vec3 v) const {
    const Vec3 u{x, y, z};
    // Short form of q * v * inverse(q), which holds only for a unit quaternion.
    const Vec3 t = Vec3::cross(u, v) * 2.0f;
    return v + t * w + Vec3::cross(u, t);
}

Mat4 Mat4::trs(Vec3 t, const Quat& r, Vec3 s) {
    Mat4 out;
    // Each column is a scaled axis after rotation, so points are scaled, turned, then moved: with
    // scale 2, 90 degrees about z and t = (5, 0, 0), (1, 0, 0) goes to (5, 2, 0).
    const Vec3 cx = r.rotate({s.x, 0, 0});
    const Vec3 cy = r.rotate({0, s.y, 0});
    const Vec3 cz = r.rotate({0, 0, s.z});
    out.m[0] = cx.x, out.m[1] = cx.y, out.m[2] = cx.z, out.m[3] = 0;
    out.m[4] = cy.x, out.m[5] = cy.y, out.m[6] = cy.z, out.m[7] = 0;
    out.m[8] = cz.x, out.m[9] = cz.y, out.m[10] = cz.z, out.m[11] = 0;
    out.m[12] = t.x, out.m[13] = t.y, out.m[14] = t.z, out.m[15] = 1;
    return out;
}

Vec3 Mat4::point(Vec3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Leaves out the translation, as directions have no position.
Vec3 Mat4::vector(Vec3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a.m[k * 4 + row] * b.m[c * 4 + k];
            r.m[c * 4 + row] = s;
        }
    }
    return r;
}

Mat4 Mat4::inverse() const {
    // Inverse of the 3 x 3 part by cofactors, then the translation.
    const float a = m[0], b = m[4], c = m[8];
    const float d = m[1], e = m[5], f = m[9];
    const float g = m[2], h = m[6], i = m[10];
    // B already carries its minus sign, so the determinant is a plain sum.
    const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    const float det = a * A + b * B + c * C;
    Mat4 r;
    // r is still the identity here, and that is what a zero scale on one axis gives back.
    if (det == 0) return r;  // a flattened transform: nothing sensible to undo
    const float k = 1.0f / det;
    const float inv[9] = {A * k, -(b * i - c * h) * k, (b * f - c * e) * k,
                          B * k, (a * i - c * g) * k,  -(a * f - c * d) * k,
                          C * k, -(a * h - b * g) * k, (a * e - b * d) * k};
    // inv is row-major; store column-major.
    r.m[0] = inv[0], r.m[4] = inv[1], r.m[8] = inv[2];
    r.m[1] = inv[3], r.m[5] = inv[4], r.m[9] = inv[5];
    r.m[2] = inv[6], r.m[6] = inv[7], r.m[10] = inv[8];
    const Vec3 t{m[12], m[13], m[14]};
    // Undoing p -> M * p + t needs -(inverse M) * t, so the 3 x 3 part of r must be filled first.
    const Vec3 it = r.vector(t);
    r.m[12] = -it.x, r.m[13] = -it.y, r.m[14] = -it.z;
    return r;
}

}  // namespace platform
