// A Master game keeps what is Master's apart from the other levels: its saved game is
// snapshot4.dat and it continues from there, its best time is kBestTimeMaster, its games
// are recorded as the Master computer's; every other level's file and key stays as it was.

#include <filesystem>
#include <map>
#include <string>

#include "persistence/GameInfo.h"
#include "persistence/PdnFile.h"
#include "persistence/TextPrefs.h"
#include "rules/BoardText.h"
#include "session/SessionFixture.h"

namespace {

using Assets::Script::BoardText::FormatBoard;

class SessionMasterTest : public SessionFixture {
public:
    // The four levels before Master, each with a saved game and a best time of its own.
    static constexpr GameModeType kOthers[] = {GameModeType::EASY, GameModeType::MEDIUM,
                                               GameModeType::HARD, GameModeType::EXPERT};
    static constexpr const char* kOtherBestTimes[] = {"kBestTimeEasy", "kBestTimeMedium",
                                                      "kBestTimeHard", "kBestTimeExpert"};

    void SetUp() override {
        for (std::size_t i = 0; i < std::size(kOthers); ++i) {
            writeSnapshot(kOthers[i], 8, 3 + static_cast<int>(i), 3, 20.0f + static_cast<float>(i));
            TextPrefs::SetInt(prefs(), kOtherBestTimes[i], 90000 + static_cast<int>(i) * 1000);
        }
        info().LoadData();
        before = otherLevels();
    }

    // What lies on disk and in the store for the other levels: their saves' bytes and their
    // best times as stored.
    std::map<std::string, std::string> otherLevels() {
        std::map<std::string, std::string> out;
        for (GameModeType level : kOthers)
            out[snapshotFile(level).filename().string()] = fileBytes(snapshotFile(level));
        for (const char* key : kOtherBestTimes) out[key] = prefs().getString(key, "<absent>");
        return out;
    }

    std::filesystem::path masterFile() const { return dataFolder() + "/snapshot4.dat"; }

    std::map<std::string, std::string> before;
};

// Master's first turns save snapshot4.dat (the mode MASTER, 5, inside), Home keeps it, and
// Continue opens that game again with Master's badge and the computer thinking as Master.
TEST_F(SessionMasterTest, AMasterGameSavesItsOwnFileAndContinuesFromIt) {
    enter("MASTER");
    EXPECT_EQ(text(screen().AiModeTxt), "MASTER");
    EXPECT_EQ(board().AILevel, 4);

    // The person's turn, the computer's answer, and the person to move again.
    playFirstLegalTurn();
    ASSERT_TRUE(untilPersonToMove());
    EXPECT_EQ(board().moveBlack(), 1) << "the computer answered";
    const std::string position = FormatBoard(*board().logic);

    ASSERT_TRUE(std::filesystem::exists(masterFile()));
    const auto saved = GameProgressUtils::ReadFile(masterFile().string());
    ASSERT_TRUE(saved.has_value()) << saved.error().describe();
    EXPECT_EQ(saved->gameMode, GameModeType::MASTER);
    EXPECT_EQ(static_cast<int>(saved->gameMode), 5);
    EXPECT_EQ(saved->moveRed, 1);
    EXPECT_EQ(saved->moveBlack, 1);
    EXPECT_EQ(FormatBoard(saved->logic), position);
    EXPECT_FALSE(std::filesystem::exists(dataFolder() + "/snapshot5.dat"));
    EXPECT_EQ(otherLevels(), before);

    screen().onHome();
    ASSERT_TRUE(
        backend->runUntil([this] { return world().findScene("GameScene") == nullptr; }, 2.0));
    enter("MASTER", true);
    EXPECT_EQ(text(screen().AiModeTxt), "MASTER");
    EXPECT_EQ(FormatBoard(*board().logic), position) << "Continue opened the Master game";
    EXPECT_EQ(text(screen().MoveCountPlayer), "Move: 1");
    EXPECT_EQ(text(screen().MoveCountAI), "Move: 1");
    EXPECT_EQ(otherLevels(), before);

    // Another level's Continue still opens its own game, not Master's.
    screen().onHome();
    ASSERT_TRUE(
        backend->runUntil([this] { return world().findScene("GameScene") == nullptr; }, 2.0));
    enter("EXPERT", true);
    EXPECT_EQ(text(screen().AiModeTxt), "EXPERT");
    EXPECT_EQ(board().moveRed(), 6);
    EXPECT_NE(FormatBoard(*board().logic), position);
}

// A Master win sets Master's best time alone, takes away Master's saved game alone, and the
// game file names the Master computer.
TEST_F(SessionMasterTest, AMasterWinIsMastersBestTimeAndOnlyItsSaveGoes) {
    enter("MASTER");
    playFirstLegalTurn();
    ASSERT_TRUE(untilPersonToMove());
    ASSERT_TRUE(std::filesystem::exists(masterFile()));
    EXPECT_EQ(info().BestTimeMaster(), GameInfo::NO_BEST_TIME);

    manager().gameTime = 75.5f;
    board().EndGame(Role::Black);
    EXPECT_EQ(info().BestTimeMaster(), 75000);
    EXPECT_EQ(prefs().getString(PrefsKeys::kBestTimeMaster, "<absent>"), "75000");
    EXPECT_EQ(text(WinController::instance->newTimeBest), "75000");
    EXPECT_FALSE(std::filesystem::exists(masterFile()));
    EXPECT_EQ(otherLevels(), before);

    // Read back as a later start reads it.
    GameInfo reloaded;
    reloaded.LoadData();
    EXPECT_EQ(reloaded.BestTimeMaster(), 75000);
    EXPECT_EQ(reloaded.BestTimeExpert(), 93000);

    const auto record = persistence::PdnFile::Read(fileBytes(dataFolder() + "/games.pdn"));
    ASSERT_TRUE(record.has_value()) << record.error().message;
    ASSERT_EQ(record->size(), 1u);
    const std::string* white = record->front().tag("White");
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(*white, "Computer (MASTER)");
}

}  // namespace
