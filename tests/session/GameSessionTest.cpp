// The state of one game on its own: no world, no screen, only the data folder and the log
// the session is given. A turn's snapshot goes from the session to the level's file with the
// session's own clock, and the end of a game against the computer takes the file away again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "persistence/GameInfo.h"
#include "persistence/GameProgressUtils.h"
#include "platform/core/Log.h"
#include "platform/objects/World.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Services.h"
#include "rules/CheckersLogic.h"
#include "session/GameSession.h"
#include "support/TempAssets.h"

using Assets::Script::CheckersLogic;
using Assets::Script::Role;
using Assets::Script::RuleSet;

namespace {

// Holds a session wired to its own services and log, plus a position with one turn of each side
// behind it. The tests call the session directly and then look at the files beneath a temporary
// folder.
class GameSessionTest : public ::testing::Test {
protected:
    GameSessionTest() {
        // The folder and the log are set up before the session is attached to them.
        services.setDataFolder(platform::DataFolder(folder()));
        log.setSink([](platform::Log::Level, const std::string&) {});
        log.keepLines(true);
        session.attach(services, log);
        // One turn of each side played.
        logic.MakeMoveSeq(logic.GetLegalMoves(Role::Black).front());
        logic.MakeMoveSeq(logic.GetLegalMoves(Role::White).front());
    }

    std::string folder() const { return (data.root() / "data").string(); }
    // The file of a level is found by the number of its mode.
    std::filesystem::path file(GameModeType mode) const {
        return GameProgressUtils::PathIn(folder(), static_cast<int>(mode));
    }
    // Gives an empty text when the file does not exist, so a missing record fails at the searches
    // instead of here.
    std::string gameFile() const {
        std::ifstream in(folder() + "/games.pdn");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Members are destroyed in reverse order, so the session goes before the services and the log
    // it was attached to.
    TempAssets data;
    platform::Services services;
    platform::Log log;
    GameSession session;
    CheckersLogic logic{8, RuleSet{}};
};

TEST_F(GameSessionTest, APersonsTurnIsSavedInTheFolderGivenWithTheSessionsClock) {
    ASSERT_EQ(platform::World::currentOrNull(), nullptr) << "no world to find a folder through";
    session.begin(GameModeType::HARD, nullptr, 0);
    // The clock is set after begin and before the snapshot is stored, and the file has to carry
    // this value.
    session.gameTime = 42.5f;
    session.StoreSnapshot(logic, 1, 1);

    auto saved = GameProgressUtils::ReadFile(file(GameModeType::HARD).string());
    ASSERT_TRUE(saved) << saved.error().describe();
    EXPECT_EQ(saved->gameMode, GameModeType::HARD);
    EXPECT_FLOAT_EQ(saved->gameTime, 42.5f);
    EXPECT_EQ(saved->moveRed, 1);
    EXPECT_EQ(saved->moveBlack, 1);
    EXPECT_EQ(saved->logic.Board, logic.Board);
    ASSERT_TRUE(session.snapshot.has_value());
    EXPECT_NE(&session.snapshot->logic, &logic) << "the session keeps a copy";

    // Leaving saves the kept snapshot again with the clock as it stands.
    session.gameTime = 50;
    // The snapshot was stored at 42.5 and is not stored anew, so the 50 read back must come from
    // the clock at the time of writing.
    session.storeSnapshotToFile();
    saved = GameProgressUtils::ReadFile(file(GameModeType::HARD).string());
    ASSERT_TRUE(saved);
    EXPECT_FLOAT_EQ(saved->gameTime, 50.0f);
}

TEST_F(GameSessionTest, NothingIsWrittenForTwoPlayersWhileWritesAreHeldOrWithoutAFolder) {
    struct Case {
        const char* what;
        GameModeType mode;
        bool held;
        bool folder;
    };
    // The case without a folder has to stay last: it replaces the services' data folder, and
    // nothing puts the old one back for a later round.
    for (const Case& c : {Case{"two players", GameModeType::TWOPLAYER, false, true},
                          Case{"writes held", GameModeType::EASY, true, true},
                          Case{"no data folder", GameModeType::EASY, false, false}}) {
        SCOPED_TRACE(c.what);
        if (!c.folder) services.setDataFolder(platform::DataFolder());
        session.begin(c.mode, nullptr, 0);
        session.holdSnapshotWrites = c.held;
        session.StoreSnapshot(logic, 1, 1);
        EXPECT_TRUE(session.snapshot.has_value()) << "the snapshot is kept all the same";
        // The path is built from the fixture's own folder, so it can be checked even when the
        // session has been given none.
        EXPECT_FALSE(std::filesystem::exists(file(c.mode)));
        EXPECT_FALSE(services.saveProblems().waiting()) << "and no failure is told";
    }
}

TEST_F(GameSessionTest, AGameLostToTheComputerIsRecordedAndNoLongerSaved) {
    session.begin(GameModeType::MEDIUM, nullptr, 0);
    session.isPlaying = true;
    session.StoreSnapshot(logic, 1, 1);
    // The file has to be there first, or its absence after the end of the game would prove
    // nothing.
    ASSERT_TRUE(std::filesystem::exists(file(GameModeType::MEDIUM)));

    GameInfo info;
    // White is the computer's side, so this is a loss for the person and gives no times back.
    EXPECT_FALSE(session.EndGame(Role::White, &logic, info).has_value()) << "no win times";
    EXPECT_FALSE(session.isPlaying) << "the clock stops for good";
    EXPECT_FALSE(std::filesystem::exists(file(GameModeType::MEDIUM)));
    EXPECT_FALSE(session.snapshot.has_value());
    const std::string record = gameFile();
    // The computer, the game file's White, won.
    EXPECT_NE(record.find("[White \"Computer (MEDIUM)\"]"), std::string::npos) << record;
    // In this notation 1-0 is a win for the side named in the White tag, here the computer.
    EXPECT_NE(record.find("[Result \"1-0\"]"), std::string::npos) << record;
}

}  // namespace
