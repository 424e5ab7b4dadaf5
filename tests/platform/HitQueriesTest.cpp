#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/view/Camera.h"
#include "platform/view/HitArea2D.h"
#include "platform/view/HitArea3D.h"
#include "platform/view/HitQueries.h"

using namespace platform;

namespace {

// The name of the object hit at a world point, or "" for none.
std::string hitAt(Vec2 p) {
    std::optional<PointHit2D> hit = HitQueries::pointHit2D(p);
    return hit ? hit->object->name() : "";
}

HitArea2D* addArea(const std::string& name, Vec2 size, SceneObject* parent = nullptr) {
    HitArea2D* area = SceneObject::create(name, parent)->addComponent<HitArea2D>();
    area->setSize(size);
    return area;
}

class PointHitTest : public ::testing::Test {
protected:
    World world;
};

TEST_F(PointHitTest, AreaFollowsAMovedScaledAndRotatedParent) {
    SceneObject* parent = SceneObject::create("parent");
    HitArea2D* area = addArea("board", {2, 1}, parent);
    area->setOffset({0.5f, 0});
    // Local box: x -0.5 ... 1.5, y -0.5 ... 0.5.
    struct Case {
        const char* what;
        Vec3 position;
        Vec3 euler;
        Vec3 scale;
        Vec2 point;
        bool hit;
    };
    const Case cases[] = {
        {"unmoved, inside", {}, {}, {1, 1, 1}, {1.4f, 0.4f}, true},
        {"unmoved, right of it", {}, {}, {1, 1, 1}, {1.6f, 0}, false},
        {"moved", {5, -2, 0}, {}, {1, 1, 1}, {6.4f, -1.6f}, true},
        {"moved away", {5, -2, 0}, {}, {1, 1, 1}, {1.4f, 0.4f}, false},
        // Scaled by (2, 3): x -1 ... 3, y -1.5 ... 1.5.
        {"scaled, inside the grown part", {}, {}, {2, 3, 1}, {2.9f, 1.4f}, true},
        {"scaled, beyond it", {}, {}, {2, 3, 1}, {3.1f, 0}, false},
        // Turned 90 degrees about z: local +x runs along world +y; x -0.5 ... 0.5,
        // y -0.5 ... 1.5.
        {"rotated, along the turned long side", {}, {0, 0, 90}, {1, 1, 1}, {0, 1.4f}, true},
        {"rotated, where the unturned box was", {}, {0, 0, 90}, {1, 1, 1}, {1.4f, 0}, false},
        {"moved, turned and scaled", {10, 0, 0}, {0, 0, 90}, {2, 2, 1}, {10, 2.9f}, true},
        // Turned face-on about y: a mirror image in the plane, x -1.5 ... 0.5.
        {"turned over", {}, {0, 180, 0}, {1, 1, 1}, {-1.4f, 0}, true},
        // Edge-on to the plane: nothing left to press.
        {"edge-on", {}, {90, 0, 0}, {1, 1, 1}, {0, 0}, false},
    };
    for (const Case& c : cases) {
        parent->transform().setLocalPosition(c.position);
        parent->transform().setLocalEulerAngles(c.euler);
        parent->transform().setLocalScale(c.scale);
        EXPECT_EQ(hitAt(c.point), c.hit ? "board" : "") << c.what;
    }
}

TEST_F(PointHitTest, ReportsTheAreaItsObjectAndThePoint) {
    HitArea2D* area = addArea("board", {4, 4});
    const std::optional<PointHit2D> hit = HitQueries::pointHit2D({1.5f, -1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->area, area);
    EXPECT_EQ(hit->object, &area->object());
    EXPECT_EQ(hit->point, (Vec2{1.5f, -1}));
    EXPECT_TRUE(HitQueries::pointHit2D({2, 2}));  // edges count
    EXPECT_FALSE(HitQueries::pointHit2D({2.01f, 0}));
}

TEST_F(PointHitTest, InactiveDisabledAndDoomedAreasNeverHit) {
    SceneObject* parent = SceneObject::create("parent");
    HitArea2D* inChild = addArea("child", {2, 2}, parent);
    HitArea2D* loose = addArea("loose", {2, 2});

    parent->setActive(false);
    loose->setEnabled(false);
    EXPECT_EQ(hitAt({0, 0}), "");

    parent->setActive(true);
    EXPECT_EQ(hitAt({0, 0}), "child");
    inChild->object().destroy();
    EXPECT_EQ(hitAt({0, 0}), "");  // still there until the end of the frame, but not pressable
    loose->setEnabled(true);
    EXPECT_EQ(hitAt({0, 0}), "loose");
}

TEST_F(PointHitTest, OverlapsGoToTheHighestOrderThenTheLatestAdded) {
    // Latest added, not first or last in scene order: the areas go on in the opposite
    // order to the objects.
    SceneObject* x = SceneObject::create("x");
    SceneObject* y = SceneObject::create("y");
    HitArea2D* onY = y->addComponent<HitArea2D>();
    HitArea2D* onX = x->addComponent<HitArea2D>();
    onX->setSize({4, 4});
    onY->setSize({2, 2});
    EXPECT_EQ(hitAt({0, 0}), "x");
    HitArea2D* child = addArea("child of x", {2, 2}, x);
    EXPECT_EQ(hitAt({0, 0}), "child of x");
    EXPECT_EQ(hitAt({1.5f, 1.5f}), "x");  // only x reaches there

    onY->setOrder(1);
    EXPECT_EQ(hitAt({0, 0}), "y");
    child->setOrder(2);
    EXPECT_EQ(hitAt({0, 0}), "child of x");
}

class RayHitTest : public ::testing::Test {
protected:
    static HitArea3D* addBox(const std::string& name, Vec3 position, Vec3 size) {
        SceneObject* o = SceneObject::create(name);
        o->transform().setPosition(position);
        HitArea3D* box = o->addComponent<HitArea3D>();
        box->setSize(size);
        return box;
    }

    World world;
};

TEST_F(RayHitTest, NearestBoxAlongTheRayWins) {
    addBox("far", {0, 0, 5}, {1, 1, 1});
    addBox("near", {0, 0, 2}, {1, 1, 1});
    addBox("behind", {0, 0, -5}, {1, 1, 1});
    std::optional<RayHit3D> hit = HitQueries::rayHit3D({0, 0, -2}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "near");
    EXPECT_NEAR(hit->distance, 3.5f, 1e-5f);
    EXPECT_NEAR(hit->point.z, 1.5f, 1e-5f);

    // Direction need not be unit length; distance stays in world units.
    hit = HitQueries::rayHit3D({0, 0, -2}, {0, 0, 4});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 3.5f, 1e-5f);

    hit = HitQueries::rayHit3D({0, 0, -2}, {0, 0, -1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "behind");

    EXPECT_FALSE(HitQueries::rayHit3D({0, 0, -2}, {0, 0, 1}, 3.0f));  // out of reach
    EXPECT_FALSE(HitQueries::rayHit3D({3, 0, -2}, {0, 0, 1}));        // passes beside them
    EXPECT_FALSE(HitQueries::rayHit3D({0, 0, -2}, {0, 0, 0}));        // no direction
}

TEST_F(RayHitTest, SlantedRayAndTurnedScaledBoxes) {
    // A box 2 long in x, turned 90 degrees about z and scaled 2: 8 units along world y.
    HitArea3D* box = addBox("turned", {0, 0, 0}, {2, 1, 1});
    box->transform().setLocalEulerAngles({0, 0, 90});
    box->transform().setLocalScale({2, 2, 2});
    EXPECT_TRUE(HitQueries::rayHit3D({0, 1.9f, -5}, {0, 0, 1}));
    EXPECT_FALSE(HitQueries::rayHit3D({1.9f, 0, -5}, {0, 0, 1}));

    // From (-5, 0, -5) at 45 degrees down onto the box's top face at z = -1.
    const std::optional<RayHit3D> hit = HitQueries::rayHit3D({-4, 0, -5}, {1, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.x, 0, 1e-4f);
    EXPECT_NEAR(hit->point.z, -1, 1e-4f);
    EXPECT_NEAR(hit->distance, 4 * std::sqrt(2.0f), 1e-4f);
}

TEST_F(RayHitTest, IgnoresInactiveDisabledAndEnclosingBoxes) {
    HitArea3D* a = addBox("a", {0, 0, 2}, {1, 1, 1});
    HitArea3D* b = addBox("b", {0, 0, 4}, {1, 1, 1});
    a->object().setActive(false);
    EXPECT_EQ(HitQueries::rayHit3D({0, 0, 0}, {0, 0, 1})->object->name(), "b");
    b->setEnabled(false);
    EXPECT_FALSE(HitQueries::rayHit3D({0, 0, 0}, {0, 0, 1}));
    // A ray that starts inside a box never enters it.
    b->setEnabled(true);
    EXPECT_FALSE(HitQueries::rayHit3D({0, 0, 4}, {0, 0, 1}));
}

TEST_F(RayHitTest, CameraRayFindsTheFlatTileUnderAScreenPoint) {
    world.screen() = ScreenSize{800, 800};
    SceneObject* cam = SceneObject::create("camera");
    cam->transform().setPosition({0, 0, -10});
    Camera* camera = cam->addComponent<Camera>();
    camera->setOrthographicSize(4);  // 8 x 8 units, 100 pixels a unit
    // A row of flat unit tiles on the board plane, centres at x = -3.5 ... 3.5, y = 0.5.
    for (int x = 0; x < 8; ++x) addBox("tile" + std::to_string(x), {x - 3.5f, 0.5f, 0}, {1, 1, 0});

    const std::optional<RayHit3D> hit =
        HitQueries::rayHit3D(camera->screenPointToRay({650, 450}));  // world (2.5, 0.5)
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "tile6");
    EXPECT_NEAR(hit->point.z, 0, 1e-5f);
    EXPECT_NEAR(hit->distance, 10 - camera->nearClip(), 1e-4f);
    EXPECT_FALSE(HitQueries::rayHit3D(camera->screenPointToRay({650, 550})));  // a row above
}

TEST_F(RayHitTest, TouchingBoxesAtOneDistanceGoToTheLatestAdded) {
    addBox("older", {0, 0, 0}, {1, 1, 0});
    addBox("newer", {0, 0, 0}, {1, 1, 0});
    EXPECT_EQ(HitQueries::rayHit3D({0, 0, -1}, {0, 0, 1})->object->name(), "newer");
}

// From a screen press to the board's square, the way the board reads presses: the board's
// hit area is twice as wide as the grid, the board is placed, turned and scaled for display.
TEST(PressOnBoardTest, ScreenPressThroughCameraAndHitAreaGivesTheBoardLocalPoint) {
    World world;
    world.screen() = ScreenSize{1080, 1920};
    SceneObject* cam = SceneObject::create("camera");
    cam->transform().setPosition({0, 0, -10});
    Camera* camera = cam->addComponent<Camera>();
    const int n = 8;
    camera->setOrthographicSize(static_cast<float>(n) / camera->aspect() * 0.5f);

    SceneObject* board = SceneObject::create("board");
    HitArea2D* area = board->addComponent<HitArea2D>();
    area->setSize({2.0f * n, static_cast<float>(n)});
    board->transform().setPosition({0, 0.5f, 0});
    board->transform().setLocalEulerAngles({0, 0, 180});
    board->transform().setLocalScale({0.9f, 0.9f, 1});

    // The centre of square (6, 2) in board space, shown on screen, pressed, and read back.
    const Vec3 squareCentre{6 - n / 2 + 0.5f, 2 - n / 2 + 0.5f, 0};
    const Vec3 onScreen = camera->worldToScreen(board->transform().transformPoint(squareCentre));
    const Vec3 pressed = camera->screenToWorld({onScreen.x, onScreen.y});
    const std::optional<PointHit2D> hit = HitQueries::pointHit2D(pressed.xy());
    ASSERT_TRUE(hit);
    ASSERT_EQ(hit->object, board);
    Vec3 local = board->transform().inverseTransformPoint({hit->point.x, hit->point.y, 0});
    EXPECT_NEAR(local.x, squareCentre.x, 1e-3f);
    EXPECT_NEAR(local.y, squareCentre.y, 1e-3f);
}

}  // namespace
