/*
 * Converts between screen pixels and world points using the camera's transform, its half height
 * size_ and the current screen size. Both directions pass through coordinates running from -1 to
 * +1 across the screen, so with a positive size and screen they undo each other. Mapping to the
 * screen goes through a CameraView snapshot, while the other way reads the live transform.
 */
#include "platform/view/Camera.h"

#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"

namespace platform {

Camera* Camera::main() {
    return main(World::current());
}

Camera* Camera::main(const World& world) {
    Camera* first = nullptr;
    // A camera marked main ends the search at once; the first one found is only a fallback, so the
    // loop must run on past it.
    for (Camera* c : world.findComponents<Camera>()) {
        if (c->isMain()) return c;
        if (first == nullptr) first = c;
    }
    return first;
}

float Camera::aspect() const {
    const ScreenSize& s = world().screen();
    return s.width > 0 && s.height > 0 ? static_cast<float>(s.width) / static_cast<float>(s.height)
                                       : 1.0f;
}

// A screen 1000 pixels high with size_ 5 shows 10 world units, giving 100 pixels per unit. A size
// or height that is not positive gives 0.
float Camera::pixelsPerUnit() const {
    const int h = world().screen().height;
    return size_ > 0 && h > 0 ? static_cast<float>(h) / (2 * size_) : 0.0f;
}

Vec3 Camera::right() const {
    return transform().rotation().rotate({1, 0, 0});
}
Vec3 Camera::up() const {
    return transform().rotation().rotate({0, 1, 0});
}
Vec3 Camera::forward() const {
    return transform().rotation().rotate({0, 0, 1});
}

Vec3 Camera::screenToWorld(Vec2 pixels, float depth) const {
    const ScreenSize& s = world().screen();
    // An empty screen side counts as one pixel, which keeps the divisions below defined.
    const float w = s.width > 0 ? static_cast<float>(s.width) : 1.0f;
    const float h = s.height > 0 ? static_cast<float>(s.height) : 1.0f;
    // -1 ... +1 across the screen, then world units from the view's centre.
    const float nx = pixels.x / w * 2 - 1;
    const float ny = pixels.y / h * 2 - 1;
    // On a 200 x 100 screen with size_ 5, pixel (150, 50) gives nx = 0.5 and ny = 0; with aspect 2
    // that lies 5 units right of the centre.
    return transform().position() + right() * (nx * size_ * aspect()) + up() * (ny * size_) +
           forward() * depth;
}

Vec3 Camera::worldToScreen(Vec3 point) const {
    return view().worldToScreen(point);
}

CameraView Camera::view() const {
    const ScreenSize& s = world().screen();
    const Quat turn = transform().rotation();
    CameraView v;
    v.position = transform().position();
    v.right = turn.rotate({1, 0, 0});
    v.up = turn.rotate({0, 1, 0});
    v.forward = turn.rotate({0, 0, 1});
    v.halfWidth = size_ * aspect();
    v.halfHeight = size_;
    v.screenWidth = static_cast<float>(s.width);
    v.screenHeight = static_cast<float>(s.height);
    return v;
}

// Measures the offset from the camera along each view axis. With halfWidth 10 and a screen 200
// wide, a point 5 units to the right gives nx = 0.5 and pixel 150. A zero half extent puts the
// point mid-screen on that axis.
Vec3 CameraView::worldToScreen(Vec3 point) const {
    const Vec3 d = point - position;
    const float nx = halfWidth != 0 ? Vec3::dot(d, right) / halfWidth : 0.0f;
    const float ny = halfHeight != 0 ? Vec3::dot(d, up) / halfHeight : 0.0f;
    return {(nx + 1) * 0.5f * screenWidth, (ny + 1) * 0.5f * screenHeight, Vec3::dot(d, forward)};
}

// All pixels share one direction because the view is orthographic; only the origin differs.
Ray Camera::screenPointToRay(Vec2 pixels) const {
    return Ray{screenToWorld(pixels, near_), forward()};
}

}  // namespace platform
