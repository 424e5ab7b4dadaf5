#include <gtest/gtest.h>

#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/TemplateLibrary.h"
#include "platform/World.h"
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

}  // namespace
