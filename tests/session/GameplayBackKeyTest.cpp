// The back key on the game screen while the way home has already begun: a player pressing
// it again (or twice in a row) while the loading screen is up gets one trip to the menu,
// one click, and the unfinished game written to the game file once.

#include <string>
#include <vector>

#include "SessionFixture.h"
#include "persistence/PdnFile.h"

namespace {

class GameplayBackKeyTest : public SessionFixture {
protected:
    std::vector<persistence::PdnGame> games() {
        const std::string file = (std::filesystem::path(dataFolder()) / "games.pdn").string();
        auto read = persistence::PdnFile::Read(fileBytes(file));
        EXPECT_TRUE(read.has_value()) << read.error().message;
        return read ? *read : std::vector<persistence::PdnGame>{};
    }
};

TEST_F(GameplayBackKeyTest, PressedAgainWhileTheMenuLoadsItSavesAndRecordsTheGameOnce) {
    GameController::Instance().CurrentSceneName(ScenceName::MainPlayGame);
    enter("EASY");
    playFirstLegalTurn();
    ASSERT_TRUE(untilPersonToMove());
    backend->audio().clear();
    for (int press = 0; press < 3; ++press) {
        backend->pressBack();
        backend->step();
        ASSERT_NE(world().findScene("GameScene"), nullptr) << "the menu is still loading";
    }
    EXPECT_EQ(backend->audio().playCount("click"), 2) << "the first press only";
    ASSERT_TRUE(
        backend->runUntil([this] { return world().findScene("GameScene") == nullptr; }, 2.0));
    EXPECT_NE(world().findScene("MenuScene"), nullptr);
    EXPECT_TRUE(backend->runUntil([this] { return world().findScene("Loading") == nullptr; }, 2.0));
    const auto recorded = games();
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded.front().result, "*");
    const auto saved = GameProgressUtils::LoadSnapShot(0);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->moveRed, 1);
}

}  // namespace
