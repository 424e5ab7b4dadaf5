#pragma once

#include "platform/core/Math.h"
#include "platform/objects/Component.h"

namespace platform {

class World;

// A half-line through the scene: points origin + direction x t for t >= 0.
struct Ray {
    Vec3 origin;
    // Unit length when it comes from a camera.
    Vec3 direction{0, 0, 1};
};

// What a camera sees, taken once (for a frame, say): it maps world points to the screen
// without going back to the camera's transform. It goes stale when the camera moves or
// turns, or the screen changes size.
struct CameraView {
    // The camera's place and axes in world space: screen right, screen up, into the screen.
    Vec3 position;
    Vec3 right{1, 0, 0};
    Vec3 up{0, 1, 0};
    Vec3 forward{0, 0, 1};
    // Half the visible width and height in world units.
    float halfWidth = 0;
    float halfHeight = 0;
    // The screen's size in pixels.
    float screenWidth = 0;
    float screenHeight = 0;

    // See Camera::worldToScreen.
    Vec3 worldToScreen(Vec3 point) const;
};

// An orthographic camera. It stands where its object's transform puts it and, unrotated,
// looks along +z: the board lies in the x-y plane at z = 0 and the camera sits on the
// negative side (z = -10 or so) looking at it, with screen right along +x and screen up
// along +y. Rotating its object turns that view (a turn about z rolls the picture); scale is
// ignored. It always covers the whole screen: the visible height is 2 x orthographicSize
// world units and the visible width follows from the screen's width-to-height ratio.
// Screen points are in pixels with the origin at the bottom-left corner and y up.
class Camera : public Component {
public:
    // The camera the game draws and aims through: the first active, enabled camera marked
    // main, else the first active, enabled camera of any kind (loaded scenes in order, their
    // objects depth first); null when there is none. Uses the current world.
    static Camera* main();
    static Camera* main(const World& world);

    // Whether this camera is preferred by main().
    bool isMain() const { return main_; }
    void setMain(bool on) { main_ = on; }

    // Half the visible height in world units.
    float orthographicSize() const { return size_; }
    void setOrthographicSize(float size) { size_ = size; }
    // Width over height of the screen in pixels (1 for an empty screen).
    float aspect() const;
    // Screen pixels per world unit.
    float pixelsPerUnit() const;

    // Distance along the view from the camera to the nearest thing it shows.
    float nearClip() const { return near_; }
    void setNearClip(float d) { near_ = d; }

    // The world point under a screen point, `depth` world units in front of the camera (0:
    // in the camera's own plane). Only x and y matter to the 2D point query.
    Vec3 screenToWorld(Vec2 pixels, float depth = 0) const;
    // Where a world point shows on screen: x, y in pixels, z its distance in front of the
    // camera along the view.
    Vec3 worldToScreen(Vec3 point) const;
    // The camera's view as it stands now, for mapping many points.
    CameraView view() const;
    // The ray that aims at whatever shows under a screen point: it starts at that point on
    // the near plane and runs along the view direction (straight into the screen).
    Ray screenPointToRay(Vec2 pixels) const;

    // The camera's axes in world space: screen right, screen up, into the screen.
    Vec3 right() const;
    Vec3 up() const;
    Vec3 forward() const;

private:
    bool main_ = false;
    float size_ = 5;
    float near_ = 0.3f;
};

}  // namespace platform
