// Named pipes where the game keeps its saved game and its game file: the game continued from
// the menu starts a new game at once, plays on with every save refused and logged, and the
// pipes are still there when the player goes home.

#include <filesystem>
#include <string>

#include "session/SessionFixture.h"
#include "support/NotRegularFiles.h"

namespace {

class SessionNotRegularFileTest : public SessionFixture {
protected:
    // How many log lines hold `text`.
    int logged(const std::string& text) const {
        int n = 0;
        for (const auto& line : backend->logLines())
            n += line.text.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
};

}  // namespace

TEST_F(SessionNotRegularFileTest, PipesAsTheSavedGameAndTheGameFileLeaveTheGameGoingOn) {
    std::filesystem::create_directories(dataFolder());
    const std::string saved = snapshotFile(GameModeType::EASY).string();
    const std::string games = (std::filesystem::path(dataFolder()) / "games.pdn").string();
    ASSERT_TRUE(TestSupport::makeNotRegular(TestSupport::NotRegular::Fifo, saved));
    ASSERT_TRUE(TestSupport::makeNotRegular(TestSupport::NotRegular::Fifo, games));

    // Continue, as the menu's button leaves it: no saved game to read, so a new one.
    ASSERT_TRUE(TestSupport::ReturnsWithin([&] { enter("EASY", true); }, saved))
        << "the game blocked on the saved game's pipe";
    EXPECT_EQ(logged("a new game starts: " + saved + " is not a regular file: it is a named pipe"),
              1);
    EXPECT_TRUE(board().logic->histories.empty());
    EXPECT_EQ(board().logic->redCount, 12);
    EXPECT_EQ(board().logic->blackCount, 12);

    // A turn each: the save at the person's next turn is refused, the pipe left as it is.
    bool personToMove = false;
    ASSERT_TRUE(TestSupport::ReturnsWithin(
        [&] {
            playFirstLegalTurn();
            personToMove = untilPersonToMove();
        },
        saved));
    ASSERT_TRUE(personToMove);
    EXPECT_EQ(board().logic->histories.size(), 2u);
    EXPECT_GE(logged("will not replace " + saved + ": it is a named pipe"), 1);

    // Home records the unfinished game in the game file, which is refused too.
    ASSERT_TRUE(TestSupport::ReturnsWithin([&] { screen().onHome(); }, games))
        << "the game blocked on the game file's pipe";
    EXPECT_EQ(logged("games.pdn: " + games + " is not a regular file: it is a named pipe"), 1);
    EXPECT_EQ(TestSupport::stateOf(saved), "a named pipe");
    EXPECT_EQ(TestSupport::stateOf(games), "a named pipe");
}
