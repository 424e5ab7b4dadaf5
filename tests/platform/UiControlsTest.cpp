/*
 * Drives buttons, toggles, sliders, drop-down lists and scroll views with simulated presses, moves
 * and releases, and checks their states, their values and the events they raise. Positions are
 * canvas coordinates whose y grows upwards. The first two tests use the bare event type; the
 * others build elements on the scene's canvas and attach listeners that count calls or append
 * values to a vector, so that a missing, extra or misordered report shows up. Two derived fixtures
 * hold a ready-made layout for several tests: a drop-down list with a button beneath it, and a
 * content strip wider than its scroll window.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScene.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiDropDown.h"
#include "platform/ui/UiEvent.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiScrollView.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiToggle.h"

using namespace platform;
using uitest::UiTestScene;

namespace {

// GoogleTest constructs a new fixture object for each test, so the canvas, world and backend
// members that come with the scene are set up anew before each body runs.
class UiControlsTest : public ::testing::Test, public UiTestScene {};

TEST(UiEventTest, CodeListenersComeAndGoWhileLayoutListenersStay) {
    UiEvent<int> event;
    std::vector<std::string> heard;
    const auto a = event.addListener([&](int v) { heard.push_back("a" + std::to_string(v)); });
    event.addLayoutListener([&](int v) { heard.push_back("layout" + std::to_string(v)); });
    const auto b = event.addListener([&](int v) { heard.push_back("b" + std::to_string(v)); });
    EXPECT_NE(a, b);
    event.raise(1);
    EXPECT_TRUE(event.removeListener(a));
    EXPECT_FALSE(event.removeListener(a));
    event.raise(2);
    event.removeAllListeners();
    event.raise(3);
    // Listeners run in the order they were added, with the layout listener keeping its place
    // between a and b. Raise 2 lacks a, and raise 3, after removeAllListeners, reaches the layout
    // listener alone, which is also the one still counted below.
    EXPECT_EQ(heard, (std::vector<std::string>{"a1", "layout1", "b1", "layout2", "b2", "layout3"}));
    EXPECT_EQ(event.listenerCount(), 1u);
}

TEST(UiEventTest, ListenersRemovedOrAddedDuringARaiseWaitForTheNextOne) {
    UiEvent<> event;
    int second = 0;
    int added = 0;
    // Captured by reference and filled in after the second listener has been registered. The first
    // listener reads it when the event is raised, by which time it holds the real id.
    UiEvent<>::ListenerId secondId = 0;
    event.addListener([&] {
        event.removeListener(secondId);
        event.addListener([&] { ++added; });
    });
    secondId = event.addListener([&] { ++second; });
    event.raise();
    // A removal counts at once: the second listener is gone before its turn comes in the same
    // raise. An addition waits, so the listener registered during this raise has not run yet.
    EXPECT_EQ(second, 0);
    EXPECT_EQ(added, 0);
    event.raise();
    // The second raise runs the listener added during the first and registers one more, which has
    // to wait in turn; that makes one call, not two.
    EXPECT_EQ(added, 1);
}

TEST_F(UiControlsTest, ButtonClicksOnlyWhenPressAndReleaseAreOnIt) {
    auto* a = add<UiButton>("A", canvas, 100, 100, 200, 100);
    auto* b = add<UiButton>("B", canvas, 400, 100, 200, 100);
    int aClicks = 0;
    int bClicks = 0;
    a->onClick().addListener([&] { ++aClicks; });
    b->onClick().addListener([&] { ++bClicks; });

    click({200, 150});
    EXPECT_EQ(aClicks, 1);

    // Pressed on A, released on B: neither clicks.
    press({200, 150});
    release({500, 150});
    // Pressed on A, dragged off and back: still a click.
    press({200, 150});
    moveMouse({700, 700});
    release({210, 140});
    // Where the pointer went in between does not matter: A spans x 100 to 300 and y 100 to 200, so
    // both (200, 150) and (210, 140) are on it. Together with the first click that makes two.
    EXPECT_EQ(aClicks, 2);
    EXPECT_EQ(bClicks, 0);
}

TEST_F(UiControlsTest, ButtonListenersCanBeRemovedOneByOneOrAll) {
    auto* button = add<UiButton>("B", canvas, 0, 0, 100, 100);
    int first = 0;
    int second = 0;
    int layout = 0;
    const auto id = button->onClick().addListener([&] { ++first; });
    button->onClick().addListener([&] { ++second; });
    button->onClick().addLayoutListener([&] { ++layout; });
    click({50, 50});
    button->onClick().removeListener(id);
    click({50, 50});
    button->onClick().removeAllListeners();
    click({50, 50});
    // Of the three clicks, the first listener hears the one before its removal, the second the two
    // before removeAllListeners, and the layout listener all of them.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(layout, 3);
}

TEST_F(UiControlsTest, DisabledButtonShowsItsDisabledColourAndDoesNotClick) {
    auto* button = add<UiButton>("B", canvas, 0, 0, 100, 100);
    auto* image = button->object().addComponent<UiImage>();
    ColourBlock colours;
    colours.disabled = {0.5f, 0.5f, 0.5f, 0.5f};
    // The multiplier scales alpha as well as the colour channels: 0.5 * 1.5 gives the 0.75
    // expected of both below.
    colours.multiplier = 1.5f;
    button->setColours(colours);
    int clicks = 0;
    button->onClick().addListener([&] { ++clicks; });
    button->setInteractable(false);

    click({50, 50});
    EXPECT_EQ(clicks, 0);
    // A click made from code is refused as well, and the return value says so.
    EXPECT_FALSE(button->click());
    EXPECT_EQ(button->state(), UiControl::State::Disabled);
    const Colour tint = image->stateTint();
    EXPECT_FLOAT_EQ(tint.r, 0.75f);
    EXPECT_FLOAT_EQ(tint.a, 0.75f);

    button->setInteractable(true);
    click({50, 50});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiControlsTest, ButtonStateFollowsThePointer) {
    auto* button = add<UiButton>("B", canvas, 100, 100, 100, 100);
    auto* image = button->object().addComponent<UiImage>();
    const ColourBlock colours = button->colours();
    moveMouse({500, 500});
    EXPECT_EQ(button->state(), UiControl::State::Normal);
    moveMouse({150, 150});
    EXPECT_EQ(button->state(), UiControl::State::Highlighted);
    EXPECT_EQ(image->stateTint(), colours.highlighted);
    press({150, 150});
    EXPECT_EQ(button->state(), UiControl::State::Pressed);
    EXPECT_EQ(image->stateTint(), colours.pressed);
    // The press stays the button's while held, even off it.
    moveMouse({500, 500});
    EXPECT_EQ(button->state(), UiControl::State::Pressed);
    release({500, 500});
    // The button is let go away from the pointer's old place on it, so it returns to Normal and
    // not to Highlighted.
    EXPECT_EQ(button->state(), UiControl::State::Normal);
    EXPECT_EQ(image->stateTint(), colours.normal);
}

TEST_F(UiControlsTest, ToggleFlipsOnClickAndReportsEveryChange) {
    auto* toggle = add<UiToggle>("T", canvas, 0, 0, 100, 100);
    SceneObject* mark = element("Mark", &toggle->object(), 10, 10, 80, 80);
    mark->addComponent<UiImage>();
    toggle->setCheckmark(mark);
    // Handing over the mark brings it in line with the toggle at once: the toggle starts off, so
    // the mark is hidden before any change of value.
    EXPECT_FALSE(mark->activeSelf());
    std::vector<bool> heard;
    toggle->onValueChanged().addListener([&](bool on) { heard.push_back(on); });

    click({50, 50});
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(mark->activeSelf());
    // A click on the check mark (a child) reaches the toggle too.
    click({50, 50});
    EXPECT_FALSE(toggle->isOn());

    toggle->setIsOn(true);
    toggle->setIsOn(true);  // no change, nothing to report
    // The quiet setter still updates the mark but tells no listener, so the record below ends with
    // the true from setIsOn.
    toggle->setIsOnQuietly(false);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(mark->activeSelf());
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true}));
}

TEST_F(UiControlsTest, SliderFollowsPressAndDragAndClampsValuesFromCode) {
    auto* slider = add<UiSlider>("S", canvas, 100, 100, 400, 50);
    auto* fill = element("Fill", &slider->object(), 0, 0, 0, 0)->component<UiRect>();
    // The fill starts without any width of its own, so the widths measured below are the slider's
    // doing.
    fill->setAnchorMax({0, 1});
    fill->setSizeDelta({0, 0});
    fill->setAnchoredPosition({0, 0});
    slider->setFillRect(fill);
    std::vector<float> heard;
    slider->onValueChanged().addListener([&](float v) { heard.push_back(v); });

    // The track runs from x = 100 to 500, so the value is (x - 100) / 400: 200 gives 0.25 and 400
    // gives 0.75. At 900 the formula would give 2, which is cut to 1.
    press({200, 125});
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    moveMouse({400, 125});
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    moveMouse({900, 125});  // past the end of the track
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    release({900, 125});
    EXPECT_NEAR(fill->rect().width, 400, 1e-3);

    slider->setValue(-3);
    EXPECT_FLOAT_EQ(slider->value(), 0);
    // Without telling the listeners, the fill still follows: half of the 400 wide track is 200.
    slider->setValueQuietly(0.5f);
    EXPECT_NEAR(fill->rect().width, 200, 1e-3);
    // The clamped value is what gets reported, 0 and not -3. The release at 900 adds nothing
    // because the value was already 1.
    EXPECT_EQ(heard, (std::vector<float>{0.25f, 0.75f, 1.0f, 0.0f}));
}

// A drop-down list at the middle of the screen with a button right under it, where the
// open list will lie.
class UiDropDownTest : public UiControlsTest {
protected:
    // Member initialisers run in the order of declaration, after the scene base class is
    // constructed. Each may therefore use canvas and the members above it, and caption has to stay
    // below list, its parent. The button covers y 700 to 900; the open list, three rows of 100
    // under a control at y = 900, covers 600 to 900.
    UiButton* beneath = add<UiButton>("Beneath", canvas, 300, 700, 400, 200);
    UiDropDown* list = add<UiDropDown>("List", canvas, 300, 900, 400, 100);
    UiLabel* caption = element("Caption", &list->object(), 0, 0, 400, 100)->addComponent<UiLabel>();
    int beneathClicks = 0;
    int opened = 0;
    std::vector<int> heard;

    // The value listener is attached after the options are filled in, so the record holds just
    // what a test itself causes.
    void SetUp() override {
        list->setOptions({"First", "Second", "Third"});
        list->setCaptionLabel(caption);
        beneath->onClick().addListener([this] { ++beneathClicks; });
        list->onOpened().addListener([this] { ++opened; });
        list->onValueChanged().addListener([this](int v) { heard.push_back(v); });
    }
    // The centre of option i's row: rows are as tall as the control, the first at the top.
    static Vec2 row(int i) { return {500, 850 - 100 * static_cast<float>(i)}; }
};

TEST_F(UiDropDownTest, SettingTheValueFromCodeRunsTheListenersAndShowsTheOption) {
    EXPECT_EQ(caption->text(), "First");
    list->setValue(2);
    EXPECT_EQ(caption->text(), "Third");
    list->setValue(7);  // clamped to the last option, already selected
    list->setValueQuietly(1);
    EXPECT_EQ(list->shownOption(), "Second");
    list->setValue(0);
    // Neither the clamped 7, which lands on the 2 already selected, nor the quiet change to 1 is
    // reported. The quiet change does count as the current value, though, so going to 0 is a real
    // change.
    EXPECT_EQ(heard, (std::vector<int>{2, 0}));
}

TEST_F(UiDropDownTest, ChoosingAnOptionSelectsItAndCloses) {
    click({500, 950});
    ASSERT_TRUE(list->isOpen());
    EXPECT_EQ(opened, 1);
    // The input side keeps track of the one open list, which is how a press anywhere else can
    // reach it.
    EXPECT_EQ(world.uiInput().openList(), list);
    // The rows lie over the button, which does not hear the choice.
    click(row(1));
    EXPECT_FALSE(list->isOpen());
    EXPECT_EQ(list->value(), 1);
    EXPECT_EQ(caption->text(), "Second");
    EXPECT_EQ(heard, (std::vector<int>{1}));
    EXPECT_EQ(beneathClicks, 0);
    // Choosing the selected option again closes without a change.
    click({500, 950});
    click(row(1));
    EXPECT_FALSE(list->isOpen());
    EXPECT_EQ(heard.size(), 1u);
}

// Stands for the game beneath the user interface: what it is told about each press.
class PressProbe : public Component {
public:
    // One entry for each frame in which the mouse went down, in order.
    std::vector<bool> overUi;

protected:
    void everyFrame() override {
        if (world().input().mouseDown()) overUi.push_back(world().input().pointerOverUi());
    }
};

TEST_F(UiDropDownTest, APressOutsideTheListOnlyClosesIt) {
    auto* far = add<UiButton>("Far", canvas, 0, 0, 200, 200);
    int farClicks = 0;
    far->onClick().addListener([&] { ++farClicks; });
    // The probe sits on an object off the canvas, so it takes no part in the user interface it
    // observes.
    auto* game = SceneObject::create("Game")->addComponent<PressProbe>();

    click({500, 950});
    ASSERT_TRUE(list->isOpen());
    click({100, 100});
    EXPECT_FALSE(list->isOpen());
    EXPECT_EQ(farClicks, 0);
    // Over empty screen, the press that closes the list is still the user interface's.
    click({500, 950});
    click({900, 300});
    EXPECT_FALSE(list->isOpen());
    // Four presses so far: open, close over the far button, open, close over empty screen. The
    // next press, at the same empty spot but with no list open, goes to the game.
    EXPECT_EQ(game->overUi, (std::vector<bool>{true, true, true, true}));
    click({900, 300});
    EXPECT_EQ(game->overUi.back(), false);
    EXPECT_EQ(list->value(), 0);
    EXPECT_TRUE(heard.empty());

    // A press on the control itself while open closes it too, and does not reopen it.
    click({500, 950});
    click({500, 950});
    EXPECT_FALSE(list->isOpen());
    // Three openings, one for each of the rounds above; a press that both closed and reopened the
    // list would have made it four.
    EXPECT_EQ(opened, 3);
    // Afterwards everything works as before.
    click({100, 100});
    EXPECT_EQ(farClicks, 1);
}

TEST_F(UiDropDownTest, AnOpenListCoversEverythingForThePointerQuery) {
    EXPECT_FALSE(world.input().pointerOverUi());  // the mouse rests at the corner
    list->open();
    // No mouse move is needed: the pointer is far from the rows, yet the open list claims the
    // whole screen.
    EXPECT_TRUE(world.input().pointerOverUi());
    list->close();
    EXPECT_FALSE(world.input().pointerOverUi());
}

TEST_F(UiDropDownTest, TheListOpensUpwardsWhenItWouldLeaveTheBottom) {
    auto* low = add<UiDropDown>("Low", canvas, 0, 50, 300, 100);
    low->setOptions({"a", "b"});
    low->setRowHeight(60);
    // Two rows of 60 need 120, but only 50 lie below the control, so the list goes on top of it,
    // from y = 150 to 270. The first row is still the upper one, 210 to 270, and y = 100 falls on
    // the control itself, which is no row.
    const CanvasRect r = low->listRect();
    EXPECT_NEAR(r.y, 150, 1e-3);
    EXPECT_NEAR(r.height, 120, 1e-3);
    EXPECT_EQ(low->rowAt({10, 260}), 0);
    EXPECT_EQ(low->rowAt({10, 160}), 1);
    EXPECT_EQ(low->rowAt({10, 100}), std::nullopt);
    // The fixture's list has room below: 900 - 3 * 100 = 600.
    EXPECT_EQ(list->listRect().y, 600);
}

TEST_F(UiDropDownTest, AListClosesWhenItsControlCannotBeUsedAnyMore) {
    list->open();
    list->setInteractable(false);
    // The test lets a frame pass before it looks, so it does not demand that setInteractable
    // closes the list by itself.
    backend.step();
    EXPECT_FALSE(list->isOpen());
    EXPECT_EQ(world.uiInput().openList(), nullptr);
    // Nor does a disabled list open.
    click({500, 950});
    EXPECT_FALSE(list->isOpen());
}

// A horizontal strip of items, 1000 wide, in a 400 wide window at x = 100.
class UiScrollViewTest : public UiControlsTest {
protected:
    // Each element is the parent of the next, so the order of these members matters. The content
    // may sit between 0 and 400 - 1000 = -600, and the item starts out at x 100 to 200 on the
    // canvas.
    UiScrollView* view = add<UiScrollView>("View", canvas, 100, 100, 400, 200);
    UiRect* content = element("Content", &view->object(), 0, 0, 1000, 200)->component<UiRect>();
    UiButton* item = add<UiButton>("Item", &content->object(), 0, 0, 100, 200);
    int itemClicks = 0;

    void SetUp() override {
        view->setContent(content);
        view->setVertical(false);
        item->onClick().addListener([this] { ++itemClicks; });
    }
    void drag(Vec2 from, Vec2 to) {
        press(from);
        moveMouse(to);
        release(to);
    }
};

TEST_F(UiScrollViewTest, DraggingMovesTheContentWithinBounds) {
    drag({400, 200}, {250, 260});
    // The pointer went 150 left and 60 up; the upward part is dropped because vertical scrolling
    // is off.
    EXPECT_EQ(view->contentPosition(), (Vec2{-150, 0}));
    // The layout rectangle stays at the window's left edge: scrolling is kept apart from it, in
    // the content position.
    EXPECT_NEAR(content->object().component<UiRect>()->rect().x, 100, 1e-3);
    // Far to the left: the right edge stops at the window's right edge.
    drag({400, 200}, {-900, 200});
    EXPECT_EQ(view->contentPosition(), (Vec2{-600, 0}));
    // Far to the right: the left edge stops at the window's left edge.
    drag({200, 200}, {1000, 200});
    EXPECT_EQ(view->contentPosition(), (Vec2{0, 0}));
}

TEST_F(UiScrollViewTest, ADragThatStartsOnAnItemScrollsAndDoesNotClickIt) {
    drag({150, 200}, {120, 200});
    // The whole 30 units count once the drag is recognised; the threshold is not taken off. The
    // release at x = 120 is still over the item, so it is the drag that prevents the click.
    EXPECT_EQ(view->contentPosition(), (Vec2{-30, 0}));
    EXPECT_EQ(itemClicks, 0);
    // Movement below the threshold is still a click.
    drag({150, 200}, {145, 200});
    EXPECT_EQ(itemClicks, 1);
    EXPECT_EQ(view->contentPosition(), (Vec2{-30, 0}));
}

TEST_F(UiScrollViewTest, CodeMovesTheContentWithoutBoundsAndTellsTheListeners) {
    std::vector<float> heard;
    view->onScrolled().addListener([&](Vec2 p) { heard.push_back(p.x); });
    view->setContentPosition({-800, 0});
    EXPECT_EQ(view->contentPosition(), (Vec2{-800, 0}));
    // Asking for the clamped position answers -600 without moving the content or raising the
    // event, as the single entry below shows.
    EXPECT_EQ(view->clampedContentPosition({-800, 0}), (Vec2{-600, 0}));
    EXPECT_EQ(heard, (std::vector<float>{-800}));
    // The item moves with the content: from 50 to 150 now.
    view->setContentPosition({-50, 0});
    click({160, 200});
    EXPECT_EQ(itemClicks, 0);
    click({140, 200});
    EXPECT_EQ(itemClicks, 1);
}

TEST_F(UiScrollViewTest, ContentNarrowerThanTheWindowStaysAgainstItsLeftEdge) {
    content->setSizeDelta({300, 200});
    // The position refers to the centre, so half of 300 by 200 puts the lower-left corner back at
    // the window's corner.
    content->setAnchoredPosition({150, 100});
    drag({300, 200}, {100, 200});
    // Here 400 - 300 = 100 is positive and cannot serve as the lower bound, so the content rests
    // at 0 despite a drag of 200 to the left.
    EXPECT_EQ(view->contentPosition(), (Vec2{0, 0}));
}

}  // namespace
