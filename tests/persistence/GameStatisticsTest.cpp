// The statistics counted from a game record: whose game each one is by its players' names,
// how it went by its result in either board's convention, the streaks in record order, the
// files moved on from read first and in number order, and the reset mark.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "persistence/GameStatistics.h"
#include "persistence/PdnFile.h"
#include "support/TempAssets.h"

namespace {

// A recorded game of `white` against `black` ending `result`.
persistence::PdnGame game(const std::string& white, const std::string& black,
                          const std::string& result) {
    persistence::PdnGame g;
    g.tags = {{"Event", "Checkers"}, {"White", white}, {"Black", black}, {"Result", result}};
    g.moves = {"11-15"};
    g.result = result;
    return g;
}

std::string text(const std::vector<persistence::PdnGame>& games) {
    std::string out;
    for (const persistence::PdnGame& g : games) out += persistence::PdnFile::Write(g);
    return out;
}

// played, won, lost, drawn, streak, longest
std::vector<int> counts(const LevelStatistics& r) {
    return {r.played, r.won, r.lost, r.drawn, r.currentStreak, r.longestStreak};
}

const std::string kEasy = "Computer (EASY)";

}  // namespace

TEST(GameStatisticsTest, EachFinishedGameCountsForItsRowByNamesAndResult) {
    struct Case {
        const char* what;
        persistence::PdnGame game;
        GameModeType row;
        std::vector<int> counted;  // empty: no row counts it
    };
    const Case cases[] = {
        {"the person White wins",
         game("Player", kEasy, "1-0"),
         GameModeType::EASY,
         {1, 1, 0, 0, 1, 1}},
        {"the person Black wins",
         game(kEasy, "Player", "0-1"),
         GameModeType::EASY,
         {1, 1, 0, 0, 1, 1}},
        {"the computer wins", game(kEasy, "Player", "1-0"), GameModeType::EASY, {1, 0, 1, 0, 0, 0}},
        {"10 x 10: the person wins",
         game("Player", "Computer (HARD)", "2-0"),
         GameModeType::HARD,
         {1, 1, 0, 0, 1, 1}},
        {"10 x 10: lost",
         game("Player", "Computer (HARD)", "0-2"),
         GameModeType::HARD,
         {1, 0, 1, 0, 0, 0}},
        {"8 x 8 draw",
         game("Player", "Computer (EXPERT)", "1/2-1/2"),
         GameModeType::EXPERT,
         {1, 0, 0, 1, 0, 0}},
        {"10 x 10 draw",
         game("Player", "Computer (EXPERT)", "1-1"),
         GameModeType::EXPERT,
         {1, 0, 0, 1, 0, 0}},
        {"player one wins",
         game("Player 1", "Player 2", "1-0"),
         GameModeType::TWOPLAYER,
         {1, 1, 0, 0, 1, 1}},
        {"player two wins",
         game("Player 1", "Player 2", "0-1"),
         GameModeType::TWOPLAYER,
         {1, 0, 1, 0, 0, 0}},
        {"unfinished", game("Player", kEasy, "*"), GameModeType::EASY, {}},
        {"another program's game", game("Alice", "Bob", "1-0"), GameModeType::EASY, {}},
        {"the person against no level",
         game("Player", "Computer (NOVICE)", "1-0"),
         GameModeType::EASY,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameStatistics statistics;
        statistics.Count(c.game);
        for (const LevelStatistics& r : statistics.Rows()) {
            const bool counted = !c.counted.empty() && r.mode == c.row;
            EXPECT_EQ(counts(r), counted ? c.counted : std::vector<int>(6, 0)) << r.caption;
        }
    }
}

TEST(GameStatisticsTest, StreaksRunInRecordOrderAndEndAtALossOrADraw) {
    GameStatistics statistics;
    const char* results[] = {"1-0", "1-0", "0-1", "1-0", "1-0", "1-0", "1/2-1/2", "1-0", "*"};
    for (const char* r : results) statistics.Count(game("Player", kEasy, r));
    // W W L W W W D W (unfinished skipped): three in a row at most, one now.
    EXPECT_EQ(counts(*statistics.Row(GameModeType::EASY)), (std::vector<int>{8, 6, 1, 1, 1, 3}));
}

TEST(GameStatisticsTest, TheRecordIsReadOldestFileFirstAndTheMarkCountsOnFromItsGame) {
    TempAssets folder;
    // games-2 before games-10 (numbers, not letters), games.pdn last; a look-alike name is
    // no part of the record.
    folder.writeText("games-10.pdn", text({game(kEasy, "Player", "1-0")}));
    folder.writeText("games-2.pdn", text({game("Player", kEasy, "1-0")}));
    folder.writeText("games-x.pdn", text({game("Player", kEasy, "1-0")}));
    folder.writeText("games.pdn", text({game("Player", kEasy, "1-0"), game("Player", kEasy, "*")}));
    const std::string path = folder.root().string();

    GameStatistics whole;
    EXPECT_EQ(whole.CountRecord(path, std::nullopt), 4u);
    // W, L, W: the streak is the last win's.
    EXPECT_EQ(counts(*whole.Row(GameModeType::EASY)), (std::vector<int>{3, 2, 1, 0, 1, 1}));

    // A reset marks the end; a later game is all that counts, the mark surviving its text.
    const GameStatistics::Mark mark = GameStatistics::MarkAtEnd(path);
    EXPECT_EQ(mark.games, 4u);
    const auto stored = GameStatistics::Mark::FromText(mark.ToText());
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->games, mark.games);
    EXPECT_EQ(stored->lastGame, mark.lastGame);
    folder.writeText("games.pdn", text({game("Player", kEasy, "1-0"), game("Player", kEasy, "*"),
                                        game(kEasy, "Player", "1-0")}));
    GameStatistics since;
    since.CountRecord(path, stored);
    EXPECT_EQ(counts(*since.Row(GameModeType::EASY)), (std::vector<int>{1, 0, 1, 0, 0, 0}));

    // A record that no longer holds the marked game there (files deleted) counts whole.
    std::filesystem::remove(folder.root() / "games-10.pdn");
    GameStatistics replaced;
    replaced.CountRecord(path, stored);
    EXPECT_EQ(replaced.Row(GameModeType::EASY)->played, 3);
    // So does one shorter than the mark.
    std::filesystem::remove(folder.root() / "games-2.pdn");
    GameStatistics shorter;
    shorter.CountRecord(path, stored);
    EXPECT_EQ(shorter.Row(GameModeType::EASY)->played, 2);

    for (const char* bad : {"", "12", "x:1", "3:", "3:zz", "-1:ff"})
        EXPECT_FALSE(GameStatistics::Mark::FromText(bad).has_value()) << bad;
}

TEST(GameStatisticsTest, StagesDoneAndStarsComeFromEveryLevelsTable) {
    StageManager stages;
    StageManager::Table easy = StageManager::FirstRunTable();
    easy[0]->IsDone(1);
    easy[0]->Star(3);
    easy[1]->IsDone(1);
    easy[1]->Star(2);
    easy[2]->Star(7);  // out of range: counts as the most a stage holds
    stages.StageEasy(std::move(easy));
    stages.MStageHard(StageManager::FirstRunTable());
    GameStatistics statistics;
    statistics.CountStages(stages);
    const LevelStatistics& e = *statistics.Row(GameModeType::EASY);
    EXPECT_EQ(e.stages, 300);
    EXPECT_EQ(e.stagesDone, 2);
    EXPECT_EQ(e.stars, 8);
    EXPECT_EQ(e.mostStars, 900);
    EXPECT_EQ(statistics.Row(GameModeType::HARD)->stagesDone, 0);
    EXPECT_EQ(statistics.Row(GameModeType::MEDIUM)->stages, 0) << "an empty table";
    EXPECT_EQ(statistics.Row(GameModeType::TWOPLAYER)->stages, 0);
}
