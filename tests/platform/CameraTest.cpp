/*
 * Checks the conversions between screen pixels and world positions of an orthographic camera, and
 * the choice of the main camera. The fixture sets a portrait screen and puts the camera off the
 * origin, so a conversion that forgot the camera's position would show. The tests then vary the
 * screen, the camera's roll and the near plane, and compare points converted in one or both
 * directions.
 */
#include <gtest/gtest.h>

#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/view/Camera.h"

using namespace platform;

namespace {

// Pixel comparisons pass a wider tolerance, since a float near 1920 has fewer digits left after
// the point than one near 4.
void expectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public ::testing::Test {
protected:
    CameraTest() {
        world.screen() = ScreenSize{1080, 1920};
        SceneObject* o = SceneObject::create("Main Camera");
        o->transform().setPosition({2, 3, -10});
        camera = o->addComponent<Camera>();
        // The size is half the visible height: 4 shows 8 units over 1920 pixels, which is 240
        // pixels per unit.
        camera->setOrthographicSize(4);
    }

    World world;
    Camera* camera = nullptr;
};

TEST_F(CameraTest, ScreenPointsMapOntoTheVisibleRectangleAroundTheCamera) {
    // Portrait 1080 x 1920: the view is 8 units high and 4.5 wide, centred on (2, 3).
    struct Case {
        Vec2 pixels;
        Vec3 world;
    };
    // The last row by hand: x = 2 + (270 - 540) / 240 = 0.875 and y = 3 + (1440 - 960) / 240 = 5.
    // Without a depth argument the result lies in the camera's own plane, z = -10.
    const Case cases[] = {
        {{540, 960}, {2, 3, -10}},       {{0, 0}, {-0.25f, -1, -10}},
        {{1080, 1920}, {4.25f, 7, -10}}, {{1080, 0}, {4.25f, -1, -10}},
        {{270, 1440}, {0.875f, 5, -10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pixels.x << "," << c.pixels.y);
        expectNear(camera->screenToWorld(c.pixels), c.world);
        expectNear(camera->worldToScreen(c.world), {c.pixels.x, c.pixels.y, 0}, 1e-2f);
    }
    expectNear(camera->screenToWorld({540, 960}, 10), {2, 3, 0});
    // A point on the board plane lies 10 units in front of the camera.
    EXPECT_NEAR(camera->worldToScreen({2, 3, 0}).z, 10, 1e-5f);
}

TEST_F(CameraTest, VisibleWidthFollowsTheScreenShape) {
    // The session's fit: size = n / aspect / 2 shows exactly n units across, any screen.
    const ScreenSize screens[] = {{1080, 1920}, {1920, 1080}, {768, 1024}, {500, 500}};
    for (const ScreenSize& s : screens) {
        world.screen() = s;
        // On 1920 x 1080 the aspect is 1.778, so the size is 2.25, the height 4.5 units and the
        // width 4.5 * 1.778 = 8.
        camera->setOrthographicSize(8 / camera->aspect() * 0.5f);
        const float h = static_cast<float>(s.height) / 2;
        const float left = camera->screenToWorld({0, h}).x;
        const float right = camera->screenToWorld({static_cast<float>(s.width), h}).x;
        EXPECT_NEAR(right - left, 8, 1e-4f) << s.width << "x" << s.height;
        EXPECT_NEAR(camera->pixelsPerUnit(), static_cast<float>(s.width) / 8, 1e-2f);
    }
}

TEST_F(CameraTest, TurningTheCameraAboutZTurnsTheView) {
    camera->transform().setLocalEulerAngles({0, 0, 90});
    // Screen right now points along world +y, screen up along world -x.
    expectNear(camera->screenToWorld({1080, 960}), {2, 5.25f, -10});
    // The top centre is 4 units up the screen, which the quarter turn makes 4 units along -x: 2 -
    // 4 = -2.
    expectNear(camera->screenToWorld({540, 1920}), {-2, 3, -10});
    expectNear(camera->worldToScreen({2, 5.25f, 0}), {1080, 960, 10}, 1e-2f);
}

TEST_F(CameraTest, RayStartsOnTheNearPlaneAndLooksIntoTheScreen) {
    camera->setNearClip(0.5f);
    const Ray ray = camera->screenPointToRay({0, 1920});
    // The top left corner is 2.25 units left of and 4 above the camera, and the near plane moves
    // the start to z = -10 + 0.5.
    expectNear(ray.origin, {-0.25f, 7, -9.5f});
    expectNear(ray.direction, {0, 0, 1});
}

TEST_F(CameraTest, MainPrefersAMarkedCameraThenTheFirstActiveOne) {
    SceneObject* second = SceneObject::create("Second");
    Camera* other = second->addComponent<Camera>();
    // Neither camera is marked yet, so the one created first is chosen.
    EXPECT_EQ(Camera::main(), camera);

    other->setMain(true);
    EXPECT_EQ(Camera::main(), other);

    second->setActive(false);
    // The mark does not help a camera whose object is inactive, so the choice falls back to the
    // unmarked one.
    EXPECT_EQ(Camera::main(), camera);
    camera->setEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    second->setActive(true);
    EXPECT_EQ(Camera::main(), other);
}

}  // namespace
