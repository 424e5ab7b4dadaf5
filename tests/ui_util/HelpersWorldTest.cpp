#include <gtest/gtest.h>

#include <optional>
#include <string>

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

// The helpers work in the world their objects or input belong to, not in whichever world
// happens to be current: `home` holds the objects, `other` is made afterwards and so is
// the current world while the helpers run.
class HelpersWorldTest : public ::testing::Test {
protected:
    HelpersWorldTest() {
        home.log().setSink([](Log::Level, const std::string&) {});
        home.log().keepLines(true);
    }
    World home;
};

TEST_F(HelpersWorldTest, AddChildFromATemplateMakesTheObjectInTheParentsWorld) {
    home.templates().registerTemplate("prefabs/dot", [](SceneObject&) {});
    SceneObject* parent = SceneObject::create("dots");
    World other;
    other.log().setSink([](Log::Level, const std::string&) {});
    other.log().keepLines(true);

    SceneObject* dot = ExtensionMethods::AddChild(*parent, "prefabs/dot");
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->parent(), parent);
    EXPECT_EQ(&dot->world(), &home);
    EXPECT_EQ(other.activeScene().find("dot"), nullptr);
    // Only the parent's world knows the template; the current one was never asked.
    EXPECT_TRUE(other.log().lines().empty());

    // An unknown template is reported in the parent's world.
    EXPECT_EQ(ExtensionMethods::AddChild(*parent, "prefabs/none"), nullptr);
    EXPECT_EQ(home.log().lines().size(), 1u);
    EXPECT_TRUE(other.log().lines().empty());
}

TEST_F(HelpersWorldTest, GetCanvasSizeReadsTheCanvasOfTheParentsWorld) {
    SceneObject* unrelated = SceneObject::create("unrelated");
    SceneObject::create("Canvas")->addComponent<UiRect>()->setSizeDelta({720, 1280});
    World other;
    SceneObject::create("Canvas")->addComponent<UiRect>()->setSizeDelta({1080, 1920});
    EXPECT_EQ(ExtensionMethods::GetCanvasSize(*unrelated), (Vec2{720, 1280}));
}

TEST_F(HelpersWorldTest, ClickedOverUiAsksTheInputItIsGiven) {
    home.input().setPointerOverUiQuery([](std::optional<int> finger) { return !finger; });
    World other;
    EXPECT_TRUE(Vellum::ClickedOverUi::Check(home.input()));
    EXPECT_FALSE(Vellum::ClickedOverUi::Check(other.input()));
    // Without an input, the current world's.
    EXPECT_FALSE(Vellum::ClickedOverUi::Check());
}

}  // namespace
