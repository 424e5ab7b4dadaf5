/*
 * Checks the table that turns an anchor preset into a pair of anchors, and then the animation that
 * carries a rectangle to such a preset. The table needs no world. The animation runs as tweens in
 * the world, which move only when the test calls step, so values can be read part way and at the
 * end. Every animation starts from the same centred dialog, and the expected numbers follow from
 * that start.
 */
#include <gtest/gtest.h>

#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/time/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "ui_util/RectTransformExtensions.h"

using platform::Vec2;

namespace {

class RectTransformExtensionsTest : public ::testing::Test {
protected:
    // Must stay the first member: the initialisers below run in order of declaration, and each
    // needs what stands above it, from the world to the root to the dialog.
    platform::World world;
    platform::SceneObject* root = platform::SceneObject::create("Canvas");
    platform::Canvas* canvas = root->addComponent<platform::Canvas>();
    // A dialog as its template leaves it: a centred box.
    platform::UiRect* dialog = [this] {
        auto* r = platform::SceneObject::create("dialog", root)->addComponent<platform::UiRect>();
        r->setAnchorMin({0.5f, 0.5f});
        r->setAnchorMax({0.5f, 0.5f});
        r->setAnchoredPosition({30, -60});
        return r;
    }();
};

// Anchors are fractions of the parent, with (0, 0) at the bottom left and (1, 1) at the top right.
// The value is a plain int so that numbers outside the presets fit too.
struct PresetCase {
    int value;
    Vec2 min;
    Vec2 max;
};

TEST(AnchorPresetsTable, EveryPresetAndValuesOutsideTheTable) {
    const PresetCase cases[] = {
        {0, {0, 1}, {0, 1}},              // TopLeft
        {1, {0.5f, 1}, {0.5f, 1}},        // TopCenter
        {2, {1, 1}, {1, 1}},              // TopRight
        {3, {0, 0.5f}, {0, 0.5f}},        // MiddleLeft
        {4, {0.5f, 0.5f}, {0.5f, 0.5f}},  // MiddleCenter
        {5, {1, 0.5f}, {1, 0.5f}},        // MiddleRight
        {6, {0, 0}, {0, 0}},              // BottomLeft
        {7, {0.5f, 0}, {0.5f, 0}},        // BottonCenter
        {8, {1, 0}, {1, 0}},              // BottomRight
        {9, {0, 0}, {0, 0}},              // BottomStretch: a corner, not the bottom edge
        {10, {0, 0}, {0, 1}},             // VertStretchLeft
        {11, {1, 0}, {1, 1}},             // VertStretchRight
        {12, {0.5f, 0}, {0.5f, 1}},       // VertStretchCenter
        {13, {0, 1}, {1, 1}},             // HorStretchTop
        {14, {0, 0.5f}, {1, 0.5f}},       // HorStretchMiddle
        {15, {0, 0}, {1, 0}},             // HorStretchBottom
        {16, {0, 0}, {1, 1}},             // StretchAll
        {-1, {0, 0}, {0, 0}},
        {17, {0, 0}, {0, 0}},
        {1000, {0, 0}, {0, 0}},
    };
    for (const PresetCase& c : cases) {
        SCOPED_TRACE(c.value);
        const auto anchors =
            RectTransformExtensions::AnchorsOf(static_cast<AnchorPresets>(c.value));
        // Exact comparison works because 0, 0.5 and 1 have no rounding in a float.
        EXPECT_EQ(anchors.min, c.min);
        EXPECT_EQ(anchors.max, c.max);
    }
    // The table above uses bare numbers, so these two tie it to the names: a preset inserted or
    // removed in between would shift StretchAll away from 16.
    EXPECT_EQ(static_cast<int>(AnchorPresets::BottonCenter), 7);
    EXPECT_EQ(static_cast<int>(AnchorPresets::StretchAll), 16);
}

TEST_F(RectTransformExtensionsTest, BottomStretchMovesBothAnchorsToTheCorner) {
    RectTransformExtensions::SetAnchor(*dialog, AnchorPresets::BottomStretch, 5, 6, 0.5f,
                                       platform::Ease::Linear);
    // One tween each for the lower anchor, the upper anchor and the anchored position.
    EXPECT_EQ(world.tweens().count(), 3u);
    // Half of the 0.5 seconds at linear speed: 0.5 has come halfway to 0, which is 0.25.
    world.step(0.25f);
    EXPECT_EQ(dialog->anchorMin(), (Vec2{0.25f, 0.25f}));
    EXPECT_EQ(dialog->anchorMax(), (Vec2{0.25f, 0.25f}));
    world.step(0.25f);
    EXPECT_EQ(dialog->anchorMin(), (Vec2{0, 0}));
    EXPECT_EQ(dialog->anchorMax(), (Vec2{0, 0}));
    EXPECT_EQ(dialog->anchoredPosition(), (Vec2{5, 6}));
    // Finished tweens leave the world's list by themselves.
    EXPECT_EQ(world.tweens().count(), 0u);
}

TEST_F(RectTransformExtensionsTest, StretchAllSpreadsTheDialogOverItsParentInOneSecond) {
    // As the result dialogs do it.
    RectTransformExtensions::SetAnchor(*dialog, AnchorPresets::StretchAll, 0, 0, 1,
                                       platform::Ease::OutCubic);
    // Out-cubic is 1 - (1 - t)^3, so t = 0.5 gives 1 - 0.125 = 0.875. The lower anchor is then at
    // 0.0625, the upper at 0.9375 and the position at (3.75, -7.5). Five steps of 0.1 may not add
    // up to exactly 0.5, hence the tolerances.
    for (int i = 0; i < 5; ++i) world.step(0.1f);
    // Out-cubic has gone 0.875 of the way at half time.
    EXPECT_NEAR(dialog->anchorMin().x, 0.5f - 0.875f * 0.5f, 1e-5);
    EXPECT_NEAR(dialog->anchorMax().y, 0.5f + 0.875f * 0.5f, 1e-5);
    EXPECT_NEAR(dialog->anchoredPosition().x, 30 - 0.875f * 30, 1e-4);
    EXPECT_NEAR(dialog->anchoredPosition().y, -60 + 0.875f * 60, 1e-4);
    for (int i = 0; i < 5; ++i) world.step(0.1f);
    // Equality is exact here, unlike at half time: a tween that has run out must land on its
    // target, whatever rounding the ten steps gathered.
    EXPECT_EQ(dialog->anchorMin(), (Vec2{0, 0}));
    EXPECT_EQ(dialog->anchorMax(), (Vec2{1, 1}));
    EXPECT_EQ(dialog->anchoredPosition(), (Vec2{0, 0}));
    // With no size of its own the dialog now covers the whole canvas.
    const platform::CanvasRect r = dialog->rect();
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.y, 0);
    EXPECT_EQ(r.width, 1080);
    EXPECT_EQ(r.height, 1920);
}

TEST_F(RectTransformExtensionsTest, AValueThatIsNoPresetAnimatesToTheBottomLeftCorner) {
    // The unknown preset affects only the anchors, which fall back to (0, 0); the position still
    // goes to the (1, 2) asked for.
    RectTransformExtensions::SetAnchor(*dialog, static_cast<AnchorPresets>(42), 1, 2, 0.2f,
                                       platform::Ease::Default);
    // A single step as long as the whole animation is enough to finish it.
    world.step(0.2f);
    EXPECT_EQ(dialog->anchorMin(), (Vec2{0, 0}));
    EXPECT_EQ(dialog->anchorMax(), (Vec2{0, 0}));
    EXPECT_EQ(dialog->anchoredPosition(), (Vec2{1, 2}));
}

}  // namespace
