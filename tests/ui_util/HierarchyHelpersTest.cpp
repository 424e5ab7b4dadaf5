/*
 * Exercises the helpers that attach, find and remove scene objects, add components, read the
 * canvas size and set a rectangle's offsets, and then the check for a press that lands on the user
 * interface. Objects are created without naming a world and go into the current one, so a World
 * has to exist before the first SceneObject::create. Templates, log, input and time are all
 * reached through that same world. The press check runs over a table of pointer and touch states,
 * and once more with no query set.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/input/InputState.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/TemplateLibrary.h"
#include "platform/objects/World.h"
#include "platform/ui/UiRect.h"
#include "ui_util/ClickedOverUi.h"
#include "ui_util/ExtensionMethods.h"

using namespace platform;

namespace {

// Rotations pass through sines and cosines in floating point, so an exact comparison would fail on
// rounding alone.
void expectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4);
    EXPECT_NEAR(actual.y, expected.y, 1e-4);
    EXPECT_NEAR(actual.z, expected.z, 1e-4);
}

// Same rotation: both turn the probe directions alike.
void expectSameRotation(const Quat& actual, const Quat& expected) {
    // Where the three axes go fixes a rotation completely. Comparing the quaternions' own numbers
    // would be too strict, since q and -q are the same rotation.
    for (Vec3 probe : {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}})
        expectNear(actual.rotate(probe), expected.rotate(probe));
}

class HierarchyHelpersTest : public ::testing::Test {
protected:
    // Built afresh for each test, before its body runs, so the objects made there find it as the
    // current world.
    World world;
};

TEST_F(HierarchyHelpersTest, AddChildResetsLocalScaleAndPositionButKeepsWorldRotation) {
    SceneObject* parent = SceneObject::create("parent");
    parent->transform().setLocalPosition({5, 1, 0});
    parent->transform().setLocalEulerAngles({0, 0, 90});
    parent->transform().setLocalScale({3, 3, 3});
    SceneObject* child = SceneObject::create("child");
    child->transform().setLocalPosition({2, -4, 7});
    child->transform().setLocalScale({2, 2, 2});
    child->transform().setLocalEulerAngles({0, 0, 30});

    // Parent and child both start with a position, turn and scale of their own, so a value left
    // over from either would show in the checks below.
    EXPECT_EQ(ExtensionMethods::AddChild(*parent, *child), child);
    EXPECT_EQ(child->parent(), parent);
    EXPECT_EQ(child->transform().localScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(child->transform().localPosition(), (Vec3{0, 0, 0}));
    // The child's old (2, -4, 7) is gone: a zero local position puts it on the parent's origin,
    // whatever the parent's turn and scale.
    expectNear(child->transform().position(), {5, 1, 0});
    // The child stood at 30 degrees and the parent at 90, so keeping 30 in the world takes a local
    // turn of -60. Keeping the local angle instead would give 120.
    expectSameRotation(child->transform().rotation(), Quat::fromEuler({0, 0, 30}));
}

TEST_F(HierarchyHelpersTest, AddChildFromATemplateAttachesTheNewObjectTheSameWay) {
    // The template sets values other than the reset ones, which proves that the reset comes after
    // the template has built its object.
    world.templates().registerTemplate("prefabs/dot", [](SceneObject& o) {
        o.transform().setLocalScale({2, 2, 2});
        o.transform().setLocalPosition({1, 2, 3});
    });
    SceneObject* parent = SceneObject::create("dots");
    parent->transform().setLocalPosition({4, 0, 0});
    SceneObject* dot = ExtensionMethods::AddChild(*parent, "prefabs/dot");
    ASSERT_NE(dot, nullptr);
    // The name is the last part of the template's path.
    EXPECT_EQ(dot->name(), "dot");
    EXPECT_EQ(ExtensionMethods::GetChildAtLast(*parent), dot);
    EXPECT_EQ(dot->transform().localScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(dot->transform().localPosition(), (Vec3{0, 0, 0}));

    // The unknown template below is reported in the log; an empty sink keeps that expected line
    // out of the test output.
    world.log().setSink([](Log::Level, const std::string&) {});
    EXPECT_EQ(ExtensionMethods::AddChild(*parent, "prefabs/none"), nullptr);
    EXPECT_EQ(parent->childCount(), 1u);
}

TEST_F(HierarchyHelpersTest, AddToCurrentNodeAttachesAndReturnsTheCurrentObject) {
    SceneObject* parent = SceneObject::create("parent");
    SceneObject* current = SceneObject::create("current");
    current->transform().setLocalPosition({3, 3, 3});
    // The arguments run the other way round from AddChild: first the object to attach, then its
    // new parent.
    EXPECT_EQ(ExtensionMethods::AddToCurrentNode(*current, *parent), current);
    EXPECT_EQ(current->parent(), parent);
    EXPECT_EQ(current->transform().localPosition(), (Vec3{0, 0, 0}));
}

TEST_F(HierarchyHelpersTest, GetChildAtLastGivesTheLastChildAndRefusesAChildlessParent) {
    SceneObject* parent = SceneObject::create("parent");
    // A parent without children throws instead of giving null, so a caller has to know there is a
    // child before asking.
    EXPECT_THROW(ExtensionMethods::GetChildAtLast(*parent), std::out_of_range);
    SceneObject::create("a", parent);
    SceneObject* b = SceneObject::create("b", parent);
    EXPECT_EQ(ExtensionMethods::GetChildAtLast(*parent), b);
}

class Speaker : public Component {};
class Player : public Component {};

TEST_F(HierarchyHelpersTest, GetOrAddComponentAddsAtMostOne) {
    SceneObject* o = SceneObject::create("sound");
    auto* speaker = o->addComponent<Speaker>();
    // The helper takes any component and works on the object that owns it. The first call adds the
    // Player, the second finds it again.
    Player* first = ExtensionMethods::GetOrAddComponent<Player>(*speaker);
    Player* second = ExtensionMethods::GetOrAddComponent<Player>(*speaker);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(o->components<Player>().size(), 1u);
    EXPECT_EQ(ExtensionMethods::GetOrAddComponent<Speaker>(*first), speaker);
    EXPECT_EQ(o->componentTotal(), 2u);
}

TEST_F(HierarchyHelpersTest, GetCanvasSizeReadsTheCanvasRectangleAtEachCall) {
    SceneObject* unrelated = SceneObject::create("unrelated");
    // No canvas exists yet, which is an error and not a size of zero.
    EXPECT_THROW(ExtensionMethods::GetCanvasSize(*unrelated), std::runtime_error);
    SceneObject* root = SceneObject::create("root");
    // The canvas sits below another object and has no tie to the one passed in, so the search
    // covers more than top-level objects or the argument's own ancestors.
    auto* rect = SceneObject::create("Canvas", root)->addComponent<UiRect>();
    rect->setSizeDelta({1080, 1920});
    EXPECT_EQ(ExtensionMethods::GetCanvasSize(*unrelated), (Vec2{1080, 1920}));
    // A size remembered from the first call would still read 1080 x 1920 here.
    rect->setSizeDelta({720, 1280});
    EXPECT_EQ(ExtensionMethods::GetCanvasSize(*unrelated), (Vec2{720, 1280}));
}

TEST_F(HierarchyHelpersTest, RemoveAllChildViewDestroysEveryChildButNotTheObject) {
    SceneObject* list = SceneObject::create("list");
    // Handles, because a plain pointer to a destroyed object could not be tested, while a handle
    // turns false.
    std::vector<Handle<SceneObject>> children;
    for (const char* name : {"a", "b", "c"}) children.push_back(SceneObject::create(name, list));
    SceneObject::create("grandchild", children[0].get());
    ExtensionMethods::RemoveAllChildView(*list);
    // The checks wait for one step, so they hold whether objects go at once or at the end of the
    // frame.
    world.step(0.016f);
    Handle<SceneObject> kept = list;
    EXPECT_TRUE(kept);
    EXPECT_EQ(list->childCount(), 0u);
    for (const auto& c : children) EXPECT_FALSE(c);
}

TEST_F(HierarchyHelpersTest, UpdateOffsetSetsBothCorners) {
    SceneObject* canvas = SceneObject::create("Canvas");
    canvas->addComponent<UiRect>()->setSizeDelta({1000, 1000});
    auto* rect = SceneObject::create("panel", canvas)->addComponent<UiRect>();
    rect->setAnchorMin({0, 0});
    rect->setAnchorMax({1, 1});
    // With the anchors on opposite corners of the canvas the offsets act as insets: the panel is
    // 1000 - 10 - 30 = 960 wide and 1000 - 20 - 40 = 940 high.
    ExtensionMethods::UpdateOffset(*rect, {10, 20}, {-30, -40});
    EXPECT_EQ(rect->offsetMin(), (Vec2{10, 20}));
    EXPECT_EQ(rect->offsetMax(), (Vec2{-30, -40}));
}

TEST(ToUnseenPositionTest, AlwaysFarAwayWhateverTheInput) {
    for (Vec3 in :
         {Vec3{0, 0, 0}, Vec3{-5, 3.5f, 100}, Vec3{9999, 9999, 9999}, Vec3{1e9f, -1e9f, 0}})
        EXPECT_EQ(ExtensionMethods::ToUnseenPosition(in), (Vec3{9999, 9999, 9999}));
}

// What the user interface reports and which touches are down, and the expected answer.
struct PointerCase {
    // Becomes part of the test's name, so it must be unique and hold no spaces or punctuation.
    const char* name;
    bool pointerOver;
    std::vector<Touch> touches;
    // Finger ids, not positions in the touch list, for which the query answers yes.
    std::set<int> fingersOver;
    bool expected;
};

class ClickedOverUiTest : public ::testing::TestWithParam<PointerCase> {};

TEST_P(ClickedOverUiTest, AsksForThePointerThenTheFirstTouchAsItBegins) {
    World world;
    const PointerCase& c = GetParam();
    // One query serves both questions: called without a finger it answers for the pointer, with an
    // id for that touch.
    world.input().setPointerOverUiQuery([&c](std::optional<int> finger) {
        return finger ? c.fingersOver.count(*finger) > 0 : c.pointerOver;
    });
    world.input().setTouches(c.touches);
    EXPECT_EQ(Vellum::ClickedOverUi::Check(), c.expected);
}

// Two cases fix the limits. In FirstTouchMovedOver finger 4 is over the interface but its touch is
// no longer beginning, so the answer is false. In OnlySecondTouchOver finger 2 begins over it, but
// only finger 1, first in the list, counts.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClickedOverUiTest,
    ::testing::Values(
        PointerCase{"PointerOver", true, {}, {}, true},
        PointerCase{"NothingOver", false, {}, {}, false},
        PointerCase{"FirstTouchBeganOver", false, {{4, {1, 1}, TouchPhase::Began}}, {4}, true},
        PointerCase{"FirstTouchBeganElsewhere", false, {{4, {1, 1}, TouchPhase::Began}}, {}, false},
        PointerCase{"FirstTouchMovedOver", false, {{4, {1, 1}, TouchPhase::Moved}}, {4}, false},
        PointerCase{"OnlySecondTouchOver",
                    false,
                    {{1, {1, 1}, TouchPhase::Began}, {2, {5, 5}, TouchPhase::Began}},
                    {2},
                    false}),
    [](const ::testing::TestParamInfo<PointerCase>& info) { return std::string(info.param.name); });

TEST(ClickedOverUiNoQueryTest, FalseWhileTheUserInterfaceHasNotSetItsQuery) {
    World world;
    world.input().setTouches({{0, {1, 1}, TouchPhase::Began}});
    // With no query to ask, even a touch that has just begun counts as not over the interface.
    EXPECT_FALSE(Vellum::ClickedOverUi::Check());
}

}  // namespace
