#include <gtest/gtest.h>

#include "platform/objects/Scene.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/TemplateLibrary.h"
#include "platform/objects/World.h"
#include "shell/Boot.h"

using platform::SceneObject;
using platform::World;

namespace {

// The start-up hook makes the advertising object in the world it is given, kept across
// scene changes there, even when another world is the current one.
TEST(BootWorldTest, TheAdvertisingObjectIsMadeAndKeptInTheGivenWorld) {
    World game;
    int built = 0;
    game.templates().registerTemplate("AdManager", [&built](SceneObject&) { ++built; });
    World other;

    Boot::Execute(game);
    EXPECT_EQ(built, 1);
    EXPECT_NE(game.keptScene().find("AdManager"), nullptr);
    EXPECT_EQ(other.keptScene().find("AdManager"), nullptr);
    EXPECT_EQ(other.activeScene().find("AdManager"), nullptr);
}

// So is the line that tells of a failed save, which must show over every scene from the
// first one on.
TEST(BootWorldTest, TheLineOfAFailedSaveIsMadeAndKeptToo) {
    World game;
    game.templates().registerTemplate("AdManager", [](SceneObject&) {});
    game.templates().registerTemplate("SaveNotice", [](SceneObject&) {});
    Boot::Execute(game);
    EXPECT_NE(game.keptScene().find("SaveNotice"), nullptr);
    EXPECT_EQ(game.activeScene().find("SaveNotice"), nullptr);
}

}  // namespace
