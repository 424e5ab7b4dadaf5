/*
 * Checks the list of draw commands that a canvas of elements turns into: their order, their screen
 * rectangles, and the colour, fill and text settings they carry. Each test builds a small scene
 * with the helpers below, calls draw() and compares the commands by index, so the order in which
 * elements are created decides which index belongs to which. The reference canvas is 1080 by 1920
 * units with the origin at the lower left, and tests that change the screen size step the backend
 * before drawing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UiTestScene.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiDropDown.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLabel.h"

using namespace platform;
using uitest::UiTestScene;

namespace {

// The tolerance absorbs rounding from scaling and anchoring. All four values are checked even if
// one is off, so a failure shows the whole difference.
void expectRect(const ScreenRect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3);
    EXPECT_NEAR(r.y, y, 1e-3);
    EXPECT_NEAR(r.width, w, 1e-3);
    EXPECT_NEAR(r.height, h, 1e-3);
}

// Reduces a draw list to one name per command, so a test can compare order at a glance: a text
// command gives its string, a picture its path, and a command with neither gives "box".
std::vector<std::string> texts(const DrawList& list) {
    std::vector<std::string> out;
    for (const DrawCommand& c : list.commands()) {
        out.push_back(c.kind == DrawCommand::Kind::Text ? c.text
                      : c.picture                       ? c.picture->path
                                                        : "box");
    }
    return out;
}

// The path doubles as the name that texts() returns, so tests can tell pictures apart without
// loading any file.
PictureRef picture(const std::string& path, int w, int h) {
    return std::make_shared<const Picture>(Picture{path, path + ".png", w, h});
}

class UiDrawTest : public ::testing::Test, public UiTestScene {
protected:
    UiImage* image(const std::string& path, SceneObject* parent, float x, float y, float w,
                   float h) {
        // The picture is always 100 by 100, whatever the size of the element; a test that cares
        // about proportions sets its own.
        auto* i = add<UiImage>(path, parent, x, y, w, h);
        i->setPicture(picture(path, 100, 100));
        return i;
    }
    UiLabel* label(const std::string& text, SceneObject* parent, float x, float y, float w,
                   float h) {
        auto* l = add<UiLabel>(text, parent, x, y, w, h);
        l->setText(text);
        return l;
    }
};

TEST_F(UiDrawTest, ElementsAreDrawnParentsFirstThenChildrenDepthFirst) {
    UiImage* back = image("back", canvas, 0, 0, 1080, 1920);
    image("child", &back->object(), 0, 0, 10, 10);
    label("caption", &back->object(), 0, 0, 10, 10);
    image("front", canvas, 0, 0, 10, 10);
    SceneObject* hidden = element("hidden", canvas, 0, 0, 10, 10);
    hidden->addComponent<UiImage>();
    hidden->setActive(false);
    // An element off every canvas is not part of the user interface.
    SceneObject::create("loose")->addComponent<UiImage>();
    // The caption comes before "front" because the whole subtree of "back" is finished before its
    // next sibling starts.
    EXPECT_EQ(texts(draw()), (std::vector<std::string>{"back", "child", "caption", "front"}));
}

TEST_F(UiDrawTest, RectanglesGoToScreenPixelsForEachAnchoring) {
    backend.setScreenSize(540, 960);  // half the reference: half a pixel per unit
    backend.step();
    // Elements made here are drawn in the order of the calls, which is what ties c[0] to c[3] to
    // the four cases below.
    auto anchored = [this](const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                           Vec2 position, Vec2 sizeDelta) {
        auto* i = element(name, canvas, 0, 0, 0, 0)->addComponent<UiImage>();
        auto* r = i->component<UiRect>();
        r->setAnchorMin(anchorMin);
        r->setAnchorMax(anchorMax);
        r->setPivot(pivot);
        r->setAnchoredPosition(position);
        r->setSizeDelta(sizeDelta);
    };
    // Stretched over the canvas, a size delta is added to the canvas size: 1080 - 100 by 1920 -
    // 200 is 980 by 1720, centred at (50, 100). Halved for this screen that is 25, 50, 490, 860.
    anchored("stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200});
    // With both anchors in one point the size delta is the size itself. The upper-right corner
    // lies at (1060, 1880), so the lower-left one is (860, 1780), or (430, 890) in pixels.
    anchored("top right", {1, 1}, {1, 1}, {1, 1}, {-20, -40}, {200, 100});
    // The centre moves up from (540, 960) to (540, 1060); less half of 300 that gives (390, 910),
    // or (195, 455) in pixels.
    anchored("centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {300, 300});
    anchored("bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 150});
    const DrawList drawn = draw();
    const auto& c = drawn.commands();
    ASSERT_EQ(c.size(), 4u);
    expectRect(c[0].dest, 25, 50, 490, 860);
    expectRect(c[1].dest, 430, 890, 100, 50);
    expectRect(c[2].dest, 195, 455, 150, 150);
    expectRect(c[3].dest, 0, 0, 540, 75);
}

TEST_F(UiDrawTest, AWideScreenGetsAWiderCanvasAtTheSameScale) {
    // Twice the reference width at the reference height: the scale stays 1 and the canvas becomes
    // 2160 wide, so a strip of 100 at the right edge begins at 2060.
    backend.setScreenSize(2160, 1920);
    backend.step();
    auto* i = element("right edge", canvas, 0, 0, 0, 0)->addComponent<UiImage>();
    auto* r = i->component<UiRect>();
    r->setAnchorMin({1, 0});
    r->setAnchorMax({1, 1});
    r->setPivot({1, 0.5f});
    r->setSizeDelta({100, 0});
    expectRect(draw().commands().at(0).dest, 2060, 0, 100, 1920);
}

TEST_F(UiDrawTest, ScaleWorksAboutThePivotAndLocalPositionMovesContentWithItsChildren) {
    UiImage* dialog = image("dialog", canvas, 100, 100, 400, 200);  // centre (300, 200)
    image("corner", &dialog->object(), 0, 0, 40, 20);
    label("title", &dialog->object(), 0, 180, 400, 20)->setFontSize(30);
    dialog->transform().setLocalScale({0.5f, 0.5f, 1});
    dialog->transform().setLocalPosition({10, -20, 0});
    const DrawList drawn = draw();
    const auto& c = drawn.commands();
    ASSERT_EQ(c.size(), 3u);
    // Half size about the centre (300, 200) gives a corner at (200, 150); the local position then
    // moves it by (10, -20), unscaled.
    expectRect(c[0].dest, 210, 130, 200, 100);
    expectRect(c[1].dest, 210, 130, 20, 10);
    // Children follow the parent's scale in offset and size: 130 + 180 * 0.5 = 220. The font
    // shrinks with them, from 30 to 15.
    expectRect(c[2].dest, 210, 220, 200, 10);
    EXPECT_EQ(c[2].fontSize, 15);

    // The pivot decides where it shrinks to: here the lower-left corner stays put.
    dialog->transform().setLocalPosition({0, 0, 0});
    dialog->component<UiRect>()->setPivot({0, 0});
    // The anchored position places the pivot, so with the pivot now in the corner it has to be set
    // again to keep the dialog at (100, 100).
    dialog->component<UiRect>()->setAnchoredPosition({100, 100});
    expectRect(draw().commands().at(0).dest, 100, 100, 200, 100);
}

TEST_F(UiDrawTest, FadeGroupsMultiplyTheAlphaOfPicturesAndText) {
    SceneObject* outer = element("outer", canvas, 0, 0, 500, 500);
    outer->addComponent<FadeGroup>()->setAlpha(0.5f);
    SceneObject* inner = element("inner", outer, 0, 0, 500, 500);
    inner->addComponent<FadeGroup>()->setAlpha(0.4f);
    UiImage* tinted = image("tinted", inner, 0, 0, 10, 10);
    tinted->setColour({1, 0, 0, 0.5f});
    label("text", inner, 0, 0, 10, 10);
    image("outside", outer, 0, 0, 10, 10);
    const DrawList drawn = draw();
    const auto& c = drawn.commands();
    ASSERT_EQ(c.size(), 3u);
    // Own alpha times both groups: 0.5 * 0.4 * 0.5 = 0.1. The label has an alpha of 1 and gets
    // 0.2, while "outside" lies in the outer group alone and gets 0.5. The colour channels are
    // left as they are.
    EXPECT_FLOAT_EQ(c[0].colour.a, 0.1f);
    EXPECT_FLOAT_EQ(c[0].colour.r, 1);
    EXPECT_FLOAT_EQ(c[0].colour.g, 0);
    EXPECT_FLOAT_EQ(c[1].colour.a, 0.2f);
    EXPECT_FLOAT_EQ(c[2].colour.a, 0.5f);
}

TEST_F(UiDrawTest, PicturesCarryTheirFillAndMayKeepTheirProportions) {
    UiImage* bar = image("bar", canvas, 0, 0, 400, 100);
    bar->setFillMethod(FillMethod::Horizontal);
    bar->setFillAmount(0.3f);
    UiImage* icon = add<UiImage>("icon", canvas, 0, 200, 400, 100);
    icon->setPicture(picture("icon", 200, 100));
    icon->setPreserveAspect(true);
    add<UiImage>("plain", canvas, 0, 400, 50, 50)->setColour({0, 0, 1, 1});
    const DrawList drawn = draw();
    const auto& c = drawn.commands();
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0].fill, FillMethod::Horizontal);
    EXPECT_FLOAT_EQ(c[0].fillAmount, 0.3f);
    // A 200 by 100 picture in a 400 by 100 element is limited by the height, so it keeps its size
    // and is centred: (400 - 200) / 2 = 100 from the left.
    expectRect(c[1].dest, 100, 200, 200, 100);
    EXPECT_EQ(c[2].kind, DrawCommand::Kind::Box);
    EXPECT_EQ(c[2].colour, (Colour{0, 0, 1, 1}));
}

TEST_F(UiDrawTest, LabelsCarryTheirTextLayout) {
    UiLabel* l = label("Pieces: 12", canvas, 0, 0, 300, 60);
    l->setFontSize(40);
    l->setAlign(TextAlign::Right);
    l->setWraps(true);
    l->setColour({0.2f, 0.4f, 0.6f, 1});
    backend.setScreenSize(540, 960);
    backend.step();
    const DrawList drawn = draw();
    const DrawCommand& c = drawn.commands().at(0);
    EXPECT_EQ(c.kind, DrawCommand::Kind::Text);
    EXPECT_EQ(c.text, "Pieces: 12");
    // Font sizes are given in canvas units and scaled like rectangles: 40 at half a pixel per unit
    // is 20.
    EXPECT_EQ(c.fontSize, 20);
    EXPECT_EQ(c.align, TextAlign::Right);
    EXPECT_TRUE(c.wrap);
    EXPECT_EQ(c.colour, (Colour{0.2f, 0.4f, 0.6f, 1}));
}

TEST_F(UiDrawTest, AButtonShowsItsStateThroughItsImage) {
    auto* b = add<UiButton>("button", canvas, 100, 100, 200, 100);
    auto* i = b->object().addComponent<UiImage>();
    i->setColour({1, 1, 1, 0.8f});
    // The multiplier is left at its default, which has to be 1 for the products below to hold.
    ColourBlock colours;
    colours.highlighted = {0.5f, 0.5f, 0.5f, 1};
    colours.disabled = {1, 1, 1, 0.5f};
    b->setColours(colours);
    moveMouse({200, 150});
    EXPECT_FLOAT_EQ(draw().commands().at(0).colour.r, 0.5f);
    b->setInteractable(false);
    // The disabled tint replaces the highlight although the pointer is still on the button: 0.8 *
    // 0.5 = 0.4.
    EXPECT_FLOAT_EQ(draw().commands().at(0).colour.a, 0.4f);
    // The image keeps its own colour: the state only tints it.
    EXPECT_EQ(i->colour(), (Colour{1, 1, 1, 0.8f}));
}

TEST_F(UiDrawTest, TheOpenListIsDrawnOverEverything) {
    auto* list = add<UiDropDown>("list", canvas, 100, 1000, 400, 100);
    list->setOptions({"6x6", "8x8", "10x10"});
    list->setValue(1);
    // Covers the whole canvas and comes after the list among the children, so in plain depth-first
    // order it would hide the rows.
    image("later", canvas, 0, 0, 1080, 1920);
    list->open();
    const DrawList drawn = draw();
    // The first box is the list's background. A row's mark comes right before that row's text, so
    // the second box belongs to "8x8", the selected option.
    EXPECT_EQ(texts(drawn),
              (std::vector<std::string>{"later", "box", "6x6", "box", "8x8", "10x10"}));
    const auto& c = drawn.commands();
    expectRect(c[1].dest, 100, 700, 400, 300);  // the list, under the control
    expectRect(c[3].dest, 100, 800, 400, 100);  // the selected row's mark
    EXPECT_EQ(c[3].colour, list->selectedRowColour());
    // The row under the pointer is marked too.
    moveMouse({300, 750});
    const DrawList hovered = draw();
    EXPECT_EQ(texts(hovered),
              (std::vector<std::string>{"later", "box", "6x6", "box", "8x8", "box", "10x10"}));
    EXPECT_EQ(hovered.commands().at(5).colour, list->hoveredRowColour());
    // Row 2 is the lowest, 700 to 800, and the pointer's y of 750 lies in it. The selected row
    // keeps its mark, so there are now three boxes.
    expectRect(hovered.commands().at(5).dest, 100, 700, 400, 100);
    list->close();
    // The control has no image or label here, so with the list closed it draws nothing itself.
    EXPECT_EQ(texts(draw()), (std::vector<std::string>{"later"}));
}

}  // namespace
