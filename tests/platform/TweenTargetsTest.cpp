/*
 * Checks what each kind of tween writes to: transforms, fade groups, images and UI rectangles. A
 * table drives most kinds through the same two half-second steps, comparing the value half way and
 * at the end. Separate tests cover what the table can't show: single axes, world space under a
 * parent, the direction of turns, looping and clamping. Tweens are started on the world's manager
 * and advance as the world is stepped.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/time/Tween.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"

using namespace platform;

namespace {

// Member order matters: the world must exist before the manager reference is bound and the panel
// is created, and the components are added to that panel.
class TweenTargetsTest : public ::testing::Test {
public:  // the table's lambdas reach in
    World world;
    TweenManager& tweens = world.tweens();
    SceneObject* panel = SceneObject::create("panel");
    FadeGroup* group = panel->addComponent<FadeGroup>();
    UiImage* image = panel->addComponent<UiImage>();
    UiRect* rect = panel->addComponent<UiRect>();
};

// One tween kind: how to start it (linear, one second) and where its value stands.
struct KindCase {
    const char* name;
    // Returns the handle so that the test loop can set the linear curve in one place for every
    // row.
    std::function<TweenHandle(TweenTargetsTest&)> start;
    std::function<Vec3(TweenTargetsTest&)> read;
    // The midpoint between the value before the tween and its target, which holds because the loop
    // uses a linear curve.
    Vec3 halfWay;
    Vec3 end;
};

// Pads a 2D value with z = 0, so that all the kinds can be compared as Vec3.
Vec3 flat(Vec2 v) {
    return {v.x, v.y, 0};
}

TEST_F(TweenTargetsTest, EveryKindMovesItsOwnValueAndEndsOnTheTarget) {
    // The expected midpoints follow from these start values. The local move, for example, goes
    // from (2, 2, 2) to (4, 0, 6) and is at (3, 1, 4) half way.
    panel->transform().setLocalPosition({2, 2, 2});
    panel->transform().setLocalScale({1, 1, 1});
    group->setAlpha(1);
    image->setFillAmount(0);
    rect->setAnchorMin({0, 0});
    rect->setAnchorMax({1, 1});
    rect->setAnchoredPosition({10, 20});
    // The rows share one panel and run in order, so a row may start where an earlier one ended.
    // The uniform scale begins at (3, 1, 0), left by the per-axis row, which makes its midpoint
    // (1.5, 0.5, 0). Moving or removing a row can change the numbers of a later one.
    const KindCase cases[] = {
        {"local move",
         [](auto& t) {
             return t.tweens.moveLocal(*t.panel, {4, 0, 6}, 1);
         },
         [](auto& t) { return t.panel->transform().localPosition(); },
         {3, 1, 4},
         {4, 0, 6}},
        {"per-axis scale",
         [](auto& t) {
             // Naming Vec3 here selects the scale for each axis; the next row passes a single
             // float for the uniform one.
             return t.tweens.scale(*t.panel, Vec3{3, 1, 0}, 1);
         },
         [](auto& t) { return t.panel->transform().localScale(); },
         {2, 1, 0.5f},
         {3, 1, 0}},
        {"uniform scale",
         [](auto& t) { return t.tweens.scale(*t.panel, 0.0f, 1); },
         [](auto& t) { return t.panel->transform().localScale(); },
         {1.5f, 0.5f, 0},
         {0, 0, 0}},
        {"fade group",
         [](auto& t) { return t.tweens.fade(*t.group, 0, 1); },
         [](auto& t) {
             return Vec3{t.group->alpha(), 0, 0};
         },
         {0.5f, 0, 0},
         {0, 0, 0}},
        {"image alpha",
         [](auto& t) { return t.tweens.fade(*t.image, 0.5f, 1); },
         [](auto& t) {
             return Vec3{t.image->alpha(), 0, 0};
         },
         {0.75f, 0, 0},
         {0.5f, 0, 0}},
        {"image fill",
         [](auto& t) { return t.tweens.fill(*t.image, 1, 1); },
         [](auto& t) {
             return Vec3{t.image->fillAmount(), 0, 0};
         },
         {0.5f, 0, 0},
         {1, 0, 0}},
        {"anchor min",
         [](auto& t) {
             // From (0, 0), so half way to (0.5, 1) is (0.25, 0.5).
             return t.tweens.moveAnchorMin(*t.rect, {0.5f, 1}, 1);
         },
         [](auto& t) { return flat(t.rect->anchorMin()); },
         {0.25f, 0.5f, 0},
         {0.5f, 1, 0}},
        {"anchor max",
         [](auto& t) {
             return t.tweens.moveAnchorMax(*t.rect, {0, 0.5f}, 1);
         },
         [](auto& t) { return flat(t.rect->anchorMax()); },
         {0.5f, 0.75f, 0},
         {0, 0.5f, 0}},
        {"anchored position",
         [](auto& t) {
             // From (10, 20) to (-10, 0): x passes through 0 while y reaches 10.
             return t.tweens.moveAnchoredPosition(*t.rect, {-10, 0}, 1);
         },
         [](auto& t) { return flat(t.rect->anchoredPosition()); },
         {0, 10, 0},
         {-10, 0, 0}},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec3 before = c.read(*this);
        c.start(*this).ease(Ease::Linear);
        world.step(0.5f);
        const Vec3 half = c.read(*this);
        EXPECT_NEAR(half.x, c.halfWay.x, 1e-5);
        EXPECT_NEAR(half.y, c.halfWay.y, 1e-5);
        EXPECT_NEAR(half.z, c.halfWay.z, 1e-5);
        world.step(0.5f);
        // Compared exactly, unlike the midpoint: a finished tween must stand on the target itself,
        // not a rounding error away.
        EXPECT_EQ(c.read(*this), c.end);
        EXPECT_NE(before, c.end);  // the case really moved something
    }
}

TEST_F(TweenTargetsTest, OneAxisMovesLeaveTheOtherAxesToOthers) {
    SceneObject* parent = SceneObject::create("parent");
    parent->transform().setLocalPosition({0, 10, 0});
    parent->transform().setLocalScale({2, 2, 2});
    panel->setParent(parent, false);
    panel->transform().setLocalPosition({1, 1, 0});
    // Local x runs from 1 to 5 while the other tween drives the world height of the same object.
    tweens.moveLocalAxis(*panel, TweenManager::Axis::X, 5, 1).ease(Ease::Linear);
    // World height 12 (10 + 2 x 1) up to 20.
    tweens.moveAxis(*panel, TweenManager::Axis::Y, 20, 1).ease(Ease::Linear);
    world.step(0.5f);
    // Writes back the current x and y and changes z alone, as other code might do while both
    // tweens run.
    panel->transform().setLocalPosition(
        {panel->transform().localPosition().x, panel->transform().localPosition().y, 7});
    world.step(0.5f);
    const Vec3 local = panel->transform().localPosition();
    EXPECT_FLOAT_EQ(local.x, 5);
    // World height 20 means local y = 5, since 10 + 2 x 5 = 20.
    EXPECT_NEAR(panel->transform().position().y, 20, 1e-5);
    EXPECT_FLOAT_EQ(local.z, 7);  // set half way through; neither tween undid it
}

TEST_F(TweenTargetsTest, WorldMoveEndsOnTheWorldPointUnderAMovedParent) {
    SceneObject* parent = SceneObject::create("parent");
    parent->transform().setLocalPosition({3, -1, 0});
    // With the parent both shifted and turned, writing the world target straight into the local
    // position would end somewhere else.
    parent->transform().setLocalEulerAngles({0, 0, 90});
    panel->setParent(parent, false);
    tweens.move(*panel, {-2, 5, 1}, 0.5f);
    world.step(0.25f);
    world.step(0.25f);
    const Vec3 p = panel->transform().position();
    EXPECT_NEAR(p.x, -2, 1e-5);
    EXPECT_NEAR(p.y, 5, 1e-5);
    EXPECT_NEAR(p.z, 1, 1e-5);
}

TEST_F(TweenTargetsTest, TurnsTakeTheShortWayOnEachAxis) {
    panel->transform().setLocalEulerAngles({10, 350, 0});
    // x: 10 -> 200 is -170 the short way; y: 350 -> 10 is +20 across 360.
    tweens.rotateLocal(*panel, {200, 10, 90}, 1).ease(Ease::Linear);
    world.step(0.5f);
    const Vec3 half = panel->transform().localEulerAngles();
    // The angle goes below zero to -75 instead of wrapping to 285.
    EXPECT_NEAR(half.x, 10 - 85, 1e-3);
    // Half of +20 from 350 is 360; the remainder accepts 0 and 360 as the same angle.
    EXPECT_NEAR(std::fmod(half.y + 360, 360), 0, 1e-3);
    EXPECT_NEAR(half.z, 45, 1e-3);
    world.step(0.5f);
    // The final angles are the ones given: x ends on 200, not on the equal angle -160 that the
    // short way leads to.
    EXPECT_EQ(panel->transform().localEulerAngles(), (Vec3{200, 10, 90}));
}

TEST_F(TweenTargetsTest, WorldTurnLoopsBackAndForth) {
    // The turn indicator: to (0, 100, 0) and back, 1.5 s each way.
    tweens.rotate(*panel, {0, 100, 0}, 1.5f).ease(Ease::Linear).loopsYoyo();
    world.step(1.5f);
    EXPECT_NEAR(panel->transform().eulerAngles().y, 100, 1e-3);
    world.step(0.75f);
    EXPECT_NEAR(panel->transform().eulerAngles().y, 50, 1e-3);
    world.step(0.75f);
    const float y = panel->transform().eulerAngles().y;
    // Adding 180 moves the comparison away from the wrap: 0 gives 180, and 359.999 gives 539.999,
    // which wraps to 179.999.
    EXPECT_NEAR(std::fmod(y + 180, 360), 180, 1e-3);  // back at 0 (or just under 360)
}

TEST_F(TweenTargetsTest, FadesAreClampedWhenTheCurveOvershoots) {
    group->setAlpha(0);
    tweens.fade(*group, 1, 1).ease(Ease::OutBack);
    // At 0.6 the curve gives 1 + 2.70158 x (-0.4)^3 + 1.70158 x (-0.4)^2, about 1.099, which the
    // group must hold at 1.
    world.step(0.6f);  // out-back is past 1 here
    EXPECT_EQ(group->alpha(), 1);
}

TEST_F(TweenTargetsTest, EffectiveAlphaMultipliesEnabledGroupsUpTheHierarchy) {
    // The middle object has no group of its own, so it adds no factor: the leaf gets 0.5 x 0.4 =
    // 0.2 and the middle itself 0.5.
    SceneObject* middle = SceneObject::create("middle", panel);
    SceneObject* leaf = SceneObject::create("leaf", middle);
    auto* leafGroup = leaf->addComponent<FadeGroup>();
    group->setAlpha(0.5f);
    leafGroup->setAlpha(0.4f);
    EXPECT_FLOAT_EQ(leafGroup->effectiveAlpha(), 0.2f);
    EXPECT_FLOAT_EQ(FadeGroup::effectiveAlphaOf(*middle), 0.5f);
    // A disabled group drops out of the product, leaving the leaf's own 0.4.
    group->setEnabled(false);
    EXPECT_FLOAT_EQ(leafGroup->effectiveAlpha(), 0.4f);
    // Values above the range are clamped when they are set, so 7 is stored as 1.
    leafGroup->setAlpha(7);
    EXPECT_EQ(leafGroup->alpha(), 1);
}

}  // namespace
