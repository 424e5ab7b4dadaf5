/*
 * Plays mouse and finger input through a headless backend and compares what the UI listeners write
 * to a shared log with the expected entries. Elements are placed in canvas units while the backend
 * takes screen pixels, so points go through the scene's conversion except where the scaling itself
 * is tested. Input is handed over first and the checks come after frames have been stepped. The
 * log is compared as a whole vector, so a missing entry, an extra one or a wrong order fails
 * alike.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PointerListener.h"
#include "UiTestScene.h"
#include "platform/input/InputState.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiLabel.h"

using namespace platform;
using uitest::PointerListener;
using uitest::UiTestScene;

namespace {

class UiInputTest : public ::testing::Test, public UiTestScene {
protected:
    std::vector<std::string> log;

    // Places a button whose click appends its name to the log. The name is captured by value,
    // because callers pass literals and the temporary string is gone by the time a click arrives.
    UiButton* button(const std::string& name, SceneObject* parent, float x, float y, float w,
                     float h) {
        auto* b = add<UiButton>(name, parent, x, y, w, h);
        b->onClick().addListener([this, name] { log.push_back(name); });
        return b;
    }
    PointerListener* listen(SceneObject* o) {
        auto* l = o->addComponent<PointerListener>();
        const std::string name = o->name();
        l->onEnter().addListener(
            [this, name](const PointerEvent&) { log.push_back("enter " + name); });
        l->onExit().addListener(
            [this, name](const PointerEvent&) { log.push_back("exit " + name); });
        l->onDown().addListener(
            [this, name](const PointerEvent&) { log.push_back("down " + name); });
        l->onUp().addListener([this, name](const PointerEvent&) { log.push_back("up " + name); });
        return l;
    }
};

TEST_F(UiInputTest, TheTopmostElementTakesThePress) {
    // Later siblings lie over earlier ones, children over their parents, and a later canvas
    // over an earlier one.
    button("Early", canvas, 0, 0, 300, 300);
    // Covers x 200 to 500, so it shares 200 to 300 with Early; the press at x = 250 falls in that
    // strip and must go to Late alone.
    button("Late", canvas, 200, 0, 300, 300);
    UiButton* parent = button("Parent", canvas, 0, 1000, 400, 400);
    // Placed from the parent's lower-left corner: (100, 100) inside Parent at (0, 1000) covers x
    // 100 to 200 and y 1100 to 1200 on the canvas.
    button("Child", &parent->object(), 100, 100, 100, 100);
    button("Under", canvas, 600, 600, 200, 200);
    SceneObject* second = SceneObject::create("Second canvas");
    second->addComponent<Canvas>();
    button("Over", second, 650, 650, 100, 100);

    const struct {
        Vec2 at;
        const char* expected;
    } cases[] = {
        {{100, 100}, "Early"},  {{250, 100}, "Late"},  {{450, 100}, "Late"}, {{50, 1050}, "Parent"},
        {{150, 1150}, "Child"}, {{620, 620}, "Under"}, {{700, 700}, "Over"},
    };
    for (const auto& c : cases) {
        // Without this, names from earlier cases would stay in the log and the comparison with a
        // single name would fail.
        log.clear();
        click(c.at);
        EXPECT_EQ(log, (std::vector<std::string>{c.expected})) << c.at.x << ", " << c.at.y;
    }
}

TEST_F(UiInputTest, ACanvasOfAHigherLayerLiesOverLaterOnes) {
    // The canvas made first, kept across scenes, lies under the screens' own unless its
    // layer is higher.
    SceneObject* kept = SceneObject::create("Kept canvas");
    kept->addComponent<Canvas>();
    // This canvas is created after the fixture's, yet the first click below goes to Screen: being
    // kept across scenes, not creation order, puts it underneath while no layer has been set.
    kept->keepAcrossScenes();
    button("Kept", kept, 0, 0, 400, 400);
    button("Screen", canvas, 0, 0, 400, 400);
    log.clear();
    click({100, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"Screen"}));

    kept->component<Canvas>()->setLayer(1);
    log.clear();
    click({100, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"Kept"}));
}

TEST_F(UiInputTest, PointerOverUiAnswersForTheMouseAndForEachFinger) {
    button("B", canvas, 100, 100, 200, 200);
    // A label alone does not count as UI under the pointer, but an image does: (600, 150) lies on
    // the label and gives false, (900, 150) lies on the picture and gives true.
    element("Label", canvas, 500, 100, 200, 200)->addComponent<UiLabel>()->setText("hello");
    element("Picture", canvas, 800, 100, 200, 200)->addComponent<UiImage>();
    InputState& in = world.input();

    const struct {
        Vec2 at;
        bool over;
    } cases[] = {{{150, 150}, true}, {{50, 50}, false}, {{600, 150}, false}, {{900, 150}, true}};
    for (const auto& c : cases) {
        moveMouse(c.at);
        EXPECT_EQ(in.pointerOverUi(), c.over) << c.at.x;
    }

    backend.input().pressFinger(3, pixels({150, 150}));
    backend.input().pressFinger(4, pixels({50, 50}));
    backend.step();
    EXPECT_TRUE(in.pointerOverUi(3));
    EXPECT_FALSE(in.pointerOverUi(4));
    // Finger 9 was never pressed, so an unknown id answers false.
    EXPECT_FALSE(in.pointerOverUi(9));
    // Without a finger id, the first touch counts while there are touches.
    EXPECT_TRUE(in.pointerOverUi());
}

TEST_F(UiInputTest, ClicksWorkOnAnyScreenSize) {
    backend.setScreenSize(540, 960);
    backend.step();  // the canvas picks up the new size
    button("B", canvas, 100, 100, 200, 100);
    backend.click({190, 70});  // canvas (380, 140): beside the button
    backend.stepFrames(2);
    // At 540 x 960 the factor is 0.5, so the pixels are doubled. Taken as canvas units, y = 75
    // would lie below the button's edge at 100 and miss, so this click lands only if the scale is
    // applied.
    backend.click({100, 75});  // canvas (200, 150)
    backend.stepFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"B"}));
}

TEST_F(UiInputTest, TapsClickAndCancelledTouchesDoNot) {
    button("B", canvas, 100, 100, 200, 200);
    backend.tap(pixels({200, 200}), 1);
    backend.stepFrames(2);
    backend.input().pressFinger(2, pixels({200, 200}));
    backend.input().cancelFinger(2);
    backend.stepFrames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"B"}));
}

TEST_F(UiInputTest, AFadeGroupThatLetsInputThroughHidesItsElementsFromThePointer) {
    button("Beneath", canvas, 0, 0, 500, 500);
    SceneObject* panel = element("Panel", canvas, 0, 0, 500, 500);
    auto* group = panel->addComponent<FadeGroup>();
    button("Inside", panel, 100, 100, 100, 100);

    click({150, 150});
    // Inside still lies on top at this point, but the group now lets the press fall through to
    // Beneath.
    group->setBlocksInput(false);
    click({150, 150});
    EXPECT_EQ(log, (std::vector<std::string>{"Inside", "Beneath"}));

    // Over nothing else, the game gets the pointer.
    button("Alone", panel, 700, 700, 100, 100);
    // Alone covers 700 to 800 both ways, clear of Beneath, which ends at 500, so nothing else can
    // claim the pointer here.
    moveMouse({750, 750});
    EXPECT_FALSE(world.input().pointerOverUi());
}

TEST_F(UiInputTest, AFadeGroupThatIsNotInteractableDisablesItsControls) {
    SceneObject* panel = element("Panel", canvas, 0, 0, 500, 500);
    auto* group = panel->addComponent<FadeGroup>();
    UiButton* b = button("Inside", panel, 100, 100, 100, 100);
    // Gives the button an image so that the disabled tint can be read back.
    auto* image = b->object().addComponent<UiImage>();
    group->setInteractable(false);
    click({150, 150});
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(b->state(), UiControl::State::Disabled);
    EXPECT_EQ(image->stateTint(), b->colours().disabled);
    // It still keeps the pointer from the game.
    EXPECT_TRUE(world.input().pointerOverUi());
    group->setInteractable(true);
    backend.step();
    // Only Disabled is ruled out, because the pointer may still rest on the button and give it
    // another state than the normal one.
    EXPECT_NE(b->state(), UiControl::State::Disabled);
    click({150, 150});
    EXPECT_EQ(log, (std::vector<std::string>{"Inside"}));
}

TEST_F(UiInputTest, EnterAndExitFollowTheMouseThroughNestedElements) {
    SceneObject* panel = element("Panel", canvas, 100, 100, 600, 600);
    panel->addComponent<UiImage>();
    listen(panel);
    // Added without the click logging of button(), so the log holds listener entries only.
    UiButton* b = add<UiButton>("Button", panel, 100, 100, 200, 200);
    listen(&b->object());

    // Enter runs from the outer element inwards and exit from the inner one outwards. The panel
    // stays entered while the pointer is on its child, so moving to (600, 600) logs only the
    // button's exit.
    moveMouse({250, 250});  // straight onto the button
    moveMouse({260, 260});  // still there: nothing new
    moveMouse({600, 600});  // onto the panel only
    moveMouse({250, 250});
    moveMouse({900, 900});  // off both
    EXPECT_EQ(log, (std::vector<std::string>{"enter Panel", "enter Button", "exit Button",
                                             "enter Button", "exit Button", "exit Panel"}));
    EXPECT_EQ(world.uiInput().hovered(), nullptr);
}

TEST_F(UiInputTest, DownAndUpReachThePressedElementAndAFingerLeavesWhenItLifts) {
    SceneObject* b = element("Button", canvas, 100, 100, 200, 200);
    b->addComponent<UiImage>();
    listen(b);
    backend.input().pressFinger(0, pixels({200, 200}));
    backend.input().moveFinger(0, pixels({800, 800}));
    // The finger lifts at (800, 800), off the element, yet the up still goes to the element that
    // took the down, after its exit.
    backend.input().releaseFinger(0);
    backend.stepFrames(4);
    EXPECT_EQ(
        log, (std::vector<std::string>{"enter Button", "down Button", "exit Button", "up Button"}));
    log.clear();
    backend.tap(pixels({200, 200}));
    backend.stepFrames(2);
    EXPECT_EQ(
        log, (std::vector<std::string>{"enter Button", "down Button", "up Button", "exit Button"}));
}

TEST_F(UiInputTest, AScaledOrMovedElementIsHitWhereItShows) {
    // 400 x 400 around (500, 500); half its size: 400 … 600.
    UiButton* dialog = button("Dialog", canvas, 300, 300, 400, 400);
    dialog->transform().setLocalScale({0.5f, 0.5f, 1});
    click({350, 350});
    // The half-size dialog covers 400 to 600, so (350, 350) missed and this click hits.
    click({450, 450});
    // Grown to nothing: no hit at all, not even at the pivot.
    dialog->transform().setLocalScale({0, 0, 1});
    click({500, 500});
    // Moved by its local position; a child moves with it.
    dialog->transform().setLocalScale({1, 1, 1});
    // The local position is added to the place the rectangle gives: x 300 to 700 becomes 500 to
    // 900. The child then covers x 500 to 550 and y 300 to 350, so (525, 325) hits it and (350,
    // 350) hits nothing.
    dialog->transform().setLocalPosition({200, 0, 0});
    button("Child", &dialog->object(), 0, 0, 50, 50);
    click({350, 350});
    click({525, 325});
    EXPECT_EQ(log, (std::vector<std::string>{"Dialog", "Child"}));
}

TEST_F(UiInputTest, AButtonMayDestroyItselfWhenClicked) {
    UiButton* b = button("B", canvas, 0, 0, 100, 100);
    // Runs in the same click as the logging listener that button() added first, so the object is
    // destroyed while its click is being handled. The second click must find nothing there.
    b->onClick().addListener([b] { b->object().destroy(); });
    click({50, 50});
    click({50, 50});
    EXPECT_EQ(log, (std::vector<std::string>{"B"}));
    EXPECT_FALSE(world.input().pointerOverUi());
}

}  // namespace
