#include <gtest/gtest.h>

#include <string>

#include "platform/headless/HeadlessBackend.h"
#include "platform/objects/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ColourBlock.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiRect.h"
#include "screens/MenuButton.h"

namespace {

using platform::Colour;

// One menu button in the middle of a 1080 x 1920 canvas, its label a child, with a colour
// block whose states are easy to tell apart.
class MenuButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend.setScreenSize(1080, 1920);
        auto* canvas = platform::SceneObject::create("Canvas");
        canvas->addComponent<platform::Canvas>();
        auto* object = placed("Button", canvas, {540, 960}, {400, 120});
        object->addComponent<platform::UiImage>();
        button = object->addComponent<platform::UiButton>();
        platform::ColourBlock block;
        block.normal = {1, 1, 1, 1};
        block.highlighted = {0.5f, 1, 1, 1};
        block.pressed = {0.25f, 0.25f, 0.25f, 1};
        block.disabled = {0.5f, 0.5f, 0.5f, 0.5f};
        block.multiplier = 1;
        button->setColours(block);
        auto* caption = placed("Caption", object, {200, 60}, {400, 120});
        label = caption->addComponent<platform::UiLabel>();
        label->setText("Play");
        label->setColour(base);
        tint = object->addComponent<MenuButton>();
        backend.step();
    }

    platform::SceneObject* placed(const std::string& name, platform::SceneObject* parent,
                                  platform::Vec2 centre, platform::Vec2 size) {
        auto* o = platform::SceneObject::create(name, parent);
        auto* r = o->addComponent<platform::UiRect>();
        r->setAnchorMin({0, 0});
        r->setAnchorMax({0, 0});
        r->setPivot({0.5f, 0.5f});
        r->setAnchoredPosition(centre);
        r->setSizeDelta(size);
        return o;
    }

    // Screen pixels equal canvas units at the reference size.
    static constexpr platform::Vec2 kOn{540, 960};
    static constexpr platform::Vec2 kOff{100, 100};

    platform::HeadlessBackend backend;
    const Colour base{0.8f, 0.6f, 0.4f, 1};
    platform::UiButton* button = nullptr;
    platform::UiLabel* label = nullptr;
    MenuButton* tint = nullptr;
};

constexpr Colour kPointer{60.0f / 255.0f, 180.0f / 255.0f, 194.0f / 255.0f, 1};

void expectColour(Colour want, Colour got) {
    EXPECT_FLOAT_EQ(want.r, got.r);
    EXPECT_FLOAT_EQ(want.g, got.g);
    EXPECT_FLOAT_EQ(want.b, got.b);
    EXPECT_FLOAT_EQ(want.a, got.a);
}

TEST_F(MenuButtonTest, FindsItsLabelButtonAndState) {
    EXPECT_EQ(label, tint->txt);
    EXPECT_EQ(button, tint->btn);
    expectColour(base, tint->baseColor);
    EXPECT_TRUE(tint->interactableDelay);
    expectColour(base, label->colour());
}

TEST_F(MenuButtonTest, PointerStatesTintTheLabel) {
    // Over the button: the highlight colour.
    backend.input().moveMouse(kOn);
    backend.step();
    expectColour(kPointer, label->colour());
    // Pressed and held: stays the highlight colour until the press ends.
    backend.input().pressMouse(kOn);
    backend.stepFrames(5);
    expectColour(kPointer, label->colour());
    // Released over it: base x highlighted state.
    backend.input().releaseMouse(kOn);
    backend.step();
    expectColour({0.4f, 0.6f, 0.4f, 1}, label->colour());
    // Away: base x normal state.
    backend.input().moveMouse(kOff);
    backend.step();
    expectColour(base, label->colour());
}

TEST_F(MenuButtonTest, MultiplierScalesTheStateColour) {
    platform::ColourBlock block = button->colours();
    block.multiplier = 0.5f;
    button->setColours(block);
    backend.input().moveMouse(kOn);
    backend.step();
    backend.input().moveMouse(kOff);
    backend.step();
    expectColour({0.4f, 0.3f, 0.2f, 0.5f}, label->colour());
}

TEST_F(MenuButtonTest, SwitchingTheButtonOffAndOnRetintsInTheNextFrame) {
    backend.input().moveMouse(kOn);
    backend.step();
    expectColour(kPointer, label->colour());
    button->setInteractable(false);
    backend.step();
    EXPECT_FALSE(tint->interactableDelay);
    expectColour({0.4f, 0.3f, 0.2f, 0.5f}, label->colour());
    // While it cannot be used, leaving and releasing give the disabled colour as well.
    backend.input().pressMouse(kOn);
    backend.step();
    backend.input().releaseMouse(kOn);
    backend.step();
    expectColour({0.4f, 0.3f, 0.2f, 0.5f}, label->colour());
    backend.input().moveMouse(kOff);
    backend.step();
    expectColour({0.4f, 0.3f, 0.2f, 0.5f}, label->colour());
    // Back on: the normal state colour.
    button->setInteractable(true);
    backend.step();
    EXPECT_TRUE(tint->interactableDelay);
    expectColour(base, label->colour());
}

TEST_F(MenuButtonTest, UnchangedStateLeavesTheLabelAlone) {
    // The frame check only acts on a change: a colour set from elsewhere stays.
    label->setColour({0, 0, 1, 1});
    backend.stepFrames(3);
    expectColour({0, 0, 1, 1}, label->colour());
}

}  // namespace
