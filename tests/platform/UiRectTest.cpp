#include <gtest/gtest.h>

#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"

using namespace platform;

namespace {

void expectRect(const CanvasRect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3);
    EXPECT_NEAR(r.y, y, 1e-3);
    EXPECT_NEAR(r.width, w, 1e-3);
    EXPECT_NEAR(r.height, h, 1e-3);
}

// A portrait screen at the reference size: the canvas is 1080 x 1920 units.
class UiRectTest : public ::testing::Test {
protected:
    World world;
    SceneObject* root = SceneObject::create("Canvas");
    Canvas* canvas = root->addComponent<Canvas>();

    UiRect* element(const char* name, SceneObject* parent) {
        return SceneObject::create(name, parent)->addComponent<UiRect>();
    }
};

TEST_F(UiRectTest, StretchedAnchorsFollowTheParentMinusTheOffsets) {
    UiRect* r = element("panel", root);
    r->setAnchorMin({0, 0});
    r->setAnchorMax({1, 1});
    r->setOffsetMin({10, 20});
    r->setOffsetMax({-30, -40});
    expectRect(r->rect(), 10, 20, 1040, 1860);
    EXPECT_NEAR(r->center().x, 530, 1e-3);
    EXPECT_NEAR(r->center().y, 950, 1e-3);
    // Half the parent, stretched along the bottom edge.
    r->setAnchorMax({1, 0.5f});
    expectRect(r->rect(), 10, 20, 1040, 900);
}

TEST_F(UiRectTest, PointAnchorsKeepTheSizeAndPlaceThePivot) {
    UiRect* r = element("button", root);
    r->setAnchorMin({0.5f, 0.5f});
    r->setAnchorMax({0.5f, 0.5f});
    r->setSizeDelta({200, 100});
    r->setPivot({0, 1});  // top-left corner
    r->setAnchoredPosition({10, 10});
    expectRect(r->rect(), 550, 870, 200, 100);
    EXPECT_NEAR(r->pivotPoint().x, 550, 1e-3);
    EXPECT_NEAR(r->pivotPoint().y, 970, 1e-3);
    EXPECT_NEAR(r->center().x, 650, 1e-3);
    EXPECT_NEAR(r->center().y, 920, 1e-3);
}

TEST_F(UiRectTest, OffsetsAreDerivedFromPositionAndSizeAndSetThemBack) {
    UiRect* r = element("panel", root);
    r->setAnchorMin({0.2f, 0.2f});
    r->setAnchorMax({0.8f, 0.6f});
    r->setPivot({0.25f, 0.75f});
    r->setAnchoredPosition({40, -20});
    r->setSizeDelta({80, 40});
    EXPECT_EQ(r->offsetMin(), (Vec2{20, -50}));   // position - size x pivot
    EXPECT_EQ(r->offsetMax(), (Vec2{100, -10}));  // position + size x (1 - pivot)

    // Moving one corner leaves the other where it was.
    const CanvasRect before = r->rect();
    r->setOffsetMin({-6, 4});
    EXPECT_EQ(r->offsetMin(), (Vec2{-6, 4}));
    EXPECT_EQ(r->offsetMax(), (Vec2{100, -10}));
    const CanvasRect after = r->rect();
    EXPECT_NEAR(after.max().x, before.max().x, 1e-3);
    EXPECT_NEAR(after.max().y, before.max().y, 1e-3);
    EXPECT_NEAR(after.x, before.x - 26, 1e-3);
    r->setOffsetMax({0, 0});
    EXPECT_EQ(r->offsetMin(), (Vec2{-6, 4}));
    EXPECT_EQ(r->offsetMax(), (Vec2{0, 0}));
    EXPECT_EQ(r->sizeDelta(), (Vec2{6, -4}));
}

TEST_F(UiRectTest, NestedRectanglesResolveAgainstTheNearestRectangleAbove) {
    UiRect* window = element("window", root);
    window->setAnchorMin({0.5f, 0.5f});
    window->setAnchorMax({0.5f, 0.5f});
    window->setSizeDelta({600, 400});  // centred: x 240..840, y 760..1160
    // A plain object in between has no rectangle and is skipped.
    SceneObject* holder = SceneObject::create("holder", &window->object());
    UiRect* title = element("title", holder);
    title->setAnchorMin({0, 1});
    title->setAnchorMax({1, 1});
    title->setPivot({0.5f, 1});
    title->setSizeDelta({-20, 50});  // 10 in from each side, 50 tall, hanging from the top
    EXPECT_EQ(title->parentRect(), window);
    expectRect(title->rect(), 250, 1110, 580, 50);
    window->setAnchoredPosition({0, -100});
    expectRect(title->rect(), 250, 1010, 580, 50);
}

TEST_F(UiRectTest, ARectangleWithoutParentsResolvesAtTheOrigin) {
    UiRect* lone = SceneObject::create("lone")->addComponent<UiRect>();
    lone->setSizeDelta({10, 20});
    EXPECT_EQ(lone->parentRect(), nullptr);
    expectRect(lone->rect(), -5, -10, 10, 20);
}

struct ScreenCase {
    int width;
    int height;
    float factor;
    float canvasWidth;
    float canvasHeight;
};

TEST_F(UiRectTest, CanvasFitsTheReferenceSizeIntoAnyScreen) {
    const ScreenCase cases[] = {
        {540, 960, 0.5f, 1080, 1920},
        {1080, 1920, 1, 1080, 1920},
        {1920, 1080, 0.5625f, 3413.333f, 1920},  // landscape: wider, same height
        {540, 1200, 0.5f, 1080, 2400},           // a taller phone: more room at top and bottom
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        world.screen() = {c.width, c.height};
        world.step(0.016f);  // the canvas follows the screen in the next frame
        EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.factor);
        EXPECT_NEAR(canvas->size().x, c.canvasWidth, 1e-2);
        EXPECT_NEAR(canvas->size().y, c.canvasHeight, 1e-2);
        // Its rectangle spans the canvas, so the canvas object's size delta is its size.
        auto* r = root->component<UiRect>();
        ASSERT_NE(r, nullptr);
        expectRect(r->rect(), 0, 0, c.canvasWidth, c.canvasHeight);
        EXPECT_NEAR(r->sizeDelta().x, c.canvasWidth, 1e-2);

        // The top-right screen pixel is the top-right canvas corner, and back.
        const Vec2 corner =
            canvas->screenToCanvas({static_cast<float>(c.width), static_cast<float>(c.height)});
        EXPECT_NEAR(corner.x, c.canvasWidth, 1e-2);
        EXPECT_NEAR(corner.y, c.canvasHeight, 1e-2);
        const Vec2 back = canvas->canvasToScreen(canvas->screenToCanvas({123, 45}));
        EXPECT_NEAR(back.x, 123, 1e-3);
        EXPECT_NEAR(back.y, 45, 1e-3);
    }
}

TEST_F(UiRectTest, AnEmptyScreenKeepsTheReferenceLayout) {
    world.screen() = {0, 0};
    canvas->fitToScreen();
    EXPECT_EQ(canvas->scaleFactor(), 1);
    EXPECT_EQ(canvas->size(), Canvas::kReferenceResolution);
}

}  // namespace
