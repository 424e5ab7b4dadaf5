// Every game played on the board lands in games.pdn in the data folder: a finished game
// with its result, a game left after at least one turn as unfinished.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "persistence/AtomicFileTestSupport.h"
#include "persistence/PdnFile.h"
#include "platform/services/SaveProblems.h"
#include "rules/BoardText.h"
#include "session/SessionFixture.h"

namespace {

class SessionGameFileTest : public SessionFixture {
protected:
    std::filesystem::path gameFile() const {
        return std::filesystem::path(dataFolder()) / "games.pdn";
    }

    std::vector<persistence::PdnGame> games() {
        auto read = persistence::PdnFile::Read(fileBytes(gameFile()));
        EXPECT_TRUE(read.has_value()) << read.error().message;
        return read ? *read : std::vector<persistence::PdnGame>{};
    }

    // Plays the first legal turn of whoever moves until the game ends or `most` turns.
    bool playToTheEnd(int most) {
        for (int i = 0; i < most; ++i) {
            if (!manager().isPlaying) return true;
            playFirstLegalTurn();
            if (::testing::Test::HasFatalFailure()) return false;
        }
        return !manager().isPlaying;
    }
};

}  // namespace

TEST_F(SessionGameFileTest, AFinishedTwoPlayerGameIsAppendedAndReplays) {
    enter("TWOPLAYER");
    ASSERT_TRUE(playToTheEnd(400));
    const auto played = games();
    ASSERT_EQ(played.size(), 1u);
    const persistence::PdnGame& game = played.front();
    EXPECT_EQ(*game.tag("White"), "Player 1");  // the White side opened: "Black" on 8 x 8
    EXPECT_EQ(*game.tag("Black"), "Player 2");
    EXPECT_EQ(*game.tag("Round"), "-");
    EXPECT_NE(game.result, "*");
    EXPECT_EQ(*game.tag("Result"), game.result);
    EXPECT_EQ(game.moves.size(), board().logic->histories.size());
    auto replay = persistence::PdnFile::Play(game, Role::White);
    ASSERT_TRUE(replay.has_value()) << replay.error().message;
    EXPECT_EQ(Assets::Script::BoardText::FormatBoard(replay->logic),
              Assets::Script::BoardText::FormatBoard(*board().logic));

    // A new game after the end adds nothing: the ended game is written once.
    manager().RegenBoard();
    EXPECT_EQ(games().size(), 1u);
}

TEST_F(SessionGameFileTest, AGameLeftAfterATurnIsUnfinished) {
    enter("TWOPLAYER");
    manager().RegenBoard();  // no turn yet: nothing to write
    EXPECT_FALSE(std::filesystem::exists(gameFile()));
    playFirstLegalTurn();
    playFirstLegalTurn();
    manager().RegenBoard();
    const auto played = games();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played.front().result, "*");
    EXPECT_EQ(played.front().moves.size(), 2u);
    EXPECT_TRUE(persistence::PdnFile::Play(played.front(), Role::White).has_value());
}

// A game that cannot be added to the file is told to the player, once for the cause; the
// next game plays as before, and a game written in between makes the cause news again.
TEST_F(SessionGameFileTest, AGameThatCannotBeAddedIsToldOnce) {
    platform::SaveProblems& problems = world().services().saveProblems();
    const std::string line = "Could not add the game to games.pdn: writing the file failed";
    enter("TWOPLAYER");
    const auto leaveAGame = [this](bool failing) {
        playFirstLegalTurn();
        std::optional<save_test::FileSizeLimit> full;
        if (failing) full.emplace(16);
        manager().RegenBoard();
    };
    leaveAGame(true);
    EXPECT_EQ(problems.take(), std::vector<std::string>{line});
    EXPECT_TRUE(backend->logged("games.pdn: cannot"));
    leaveAGame(true);
    EXPECT_FALSE(problems.waiting());
    leaveAGame(false);
    EXPECT_EQ(games().size(), 1u);
    EXPECT_FALSE(problems.waiting());
    leaveAGame(true);
    EXPECT_EQ(problems.take(), std::vector<std::string>{line});
    EXPECT_EQ(games().size(), 1u) << "the file is as it was";
}

// A game file that has grown past what the game rewrites after each game (here far beyond
// what it would even read back) is kept under the next free games-N.pdn, as it was, and the
// game goes into a new games.pdn: recording never stops, whatever the file's size.
TEST_F(SessionGameFileTest, AFullGameFileIsKeptAndANewOneBegun) {
    std::filesystem::create_directories(dataFolder());
    const std::uintmax_t size = std::uintmax_t{100} << 20;
    { std::ofstream(gameFile(), std::ios::binary) << "[Event \"old\"]\n1. 11-15 *\n\n"; }
    // Sparse: no need for the bytes themselves.
    std::filesystem::resize_file(gameFile(), size);
    enter("TWOPLAYER");
    playFirstLegalTurn();
    playFirstLegalTurn();
    manager().RegenBoard();

    const auto kept = std::filesystem::path(dataFolder()) / "games-1.pdn";
    ASSERT_TRUE(std::filesystem::exists(kept));
    EXPECT_EQ(std::filesystem::file_size(kept), size);
    const auto played = games();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played.front().moves.size(), 2u);
    EXPECT_TRUE(backend->logged("the earlier games are kept in " + kept.string()));
}
