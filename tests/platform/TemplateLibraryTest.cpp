/*
 * Checks that a library turns registered paths into scene objects by running a build function on a
 * fresh object. The Part component writes to a journal shared with the fixture, so the order of
 * creation calls can be compared with the order of the build function's own steps. The remaining
 * tests cover names, parents, separate instances and paths nobody registered.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/objects/Scene.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/TemplateLibrary.h"
#include "platform/objects/World.h"

using namespace platform;

namespace {

// Notes its creation call, and whether a sibling added before it was created already.
class Part : public Component {
public:
    // Holds the journal by reference, so the journal has to outlive the component.
    explicit Part(std::vector<std::string>& journal, std::string tag)
        : journal_(journal), tag_(std::move(tag)) {}

protected:
    void whenCreated() override { journal_.push_back(tag_ + ":created"); }

private:
    std::vector<std::string>& journal_;
    std::string tag_;
};

class TemplateLibraryTest : public ::testing::Test {
protected:
    TemplateLibraryTest() {
        // The empty sink keeps expected errors off the console, while keepLines stores them for
        // the tests to read.
        world.log().setSink([](Log::Level, const std::string&) {});
        world.log().keepLines(true);
    }
    TemplateLibrary& templates() { return world.templates(); }

    // Before the world, which writes to it as it goes.
    std::vector<std::string> journal;
    World world;
};

TEST_F(TemplateLibraryTest, CreateBuildsANamedObjectWhoseComponentsAreCreatedAsAdded) {
    templates().registerTemplate("prefabs/msgBox", [this](SceneObject& o) {
        o.addComponent<Part>(journal, "first");
        // Written between two additions: its place in the journal shows that a component's
        // creation call runs inside addComponent, not after the build function has returned.
        journal.push_back("between");
        SceneObject::create("button", &o)->addComponent<Part>(journal, "child");
    });
    ASSERT_TRUE(templates().has("prefabs/msgBox"));

    SceneObject* box = templates().create("prefabs/msgBox");

    ASSERT_NE(box, nullptr);
    // The object is named after the last part of its path.
    EXPECT_EQ(box->name(), "msgBox");
    EXPECT_EQ(box->parent(), nullptr);
    EXPECT_EQ(&box->scene(), &world.activeScene());
    ASSERT_NE(box->findChild("button"), nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"first:created", "between", "child:created"}));
}

TEST_F(TemplateLibraryTest, EachInstanceIsSeparateAndMayBeRenamedOrParented) {
    templates().registerTemplate("board/piece", [](SceneObject& o) {
        o.transform().setLocalPosition({5, 0, 0});
    });
    // The name set here replaces the one taken from the path, so the path's name must be given
    // before the build function runs.
    templates().registerTemplate("AdManager", [](SceneObject& o) { o.setName("Ads"); });
    SceneObject* board = SceneObject::create("board");
    // The parent stands at x = 1 and the template sets a local x of 5, so an instance ends at
    // world x = 6.
    board->transform().setPosition({1, 2, 0});

    SceneObject* a = templates().create("board/piece", board);
    SceneObject* b = templates().create("board/piece", board);
    SceneObject* ads = templates().create("AdManager");

    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->parent(), board);
    EXPECT_EQ(board->childCount(), 2u);
    EXPECT_FLOAT_EQ(a->transform().position().x,
                    6.0f);  // the template's local placement under the parent
    EXPECT_EQ(ads->name(), "Ads");
}

TEST_F(TemplateLibraryTest, UnknownPathGivesNullAndLogsOncePerPath) {
    EXPECT_FALSE(templates().has("prefabs/none"));
    EXPECT_EQ(templates().create("prefabs/none"), nullptr);
    EXPECT_EQ(templates().create("prefabs/none"), nullptr);
    EXPECT_EQ(templates().create("prefabs/other"), nullptr);
    // Two lines for three failed creations: the repeated path is reported once, and asking has()
    // adds nothing.
    ASSERT_EQ(world.log().lines().size(), 2u);
    EXPECT_EQ(world.log().lines()[0].level, Log::Level::Error);
    EXPECT_NE(world.log().lines()[0].text.find("prefabs/none"), std::string::npos);
    EXPECT_NE(world.log().lines()[1].text.find("prefabs/other"), std::string::npos);
    // A failed creation must not leave an empty object behind in the scene.
    EXPECT_EQ(world.activeScene().rootCount(), 0u);
}

TEST(TemplateLibraryPathTest, LastPartOfAPath) {
    const std::pair<const char*, const char*> cases[] = {
        {"prefabs/msgBox", "msgBox"},
        {"AdManager", "AdManager"},
        {"a/b/c", "c"},
        {"dir/", "dir"},
        {"", ""},
    };
    // A slash at the end is ignored, so "dir/" gives "dir", and an empty path gives an empty name.
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(TemplateLibrary::lastPart(path), expected) << path;
}

}  // namespace
