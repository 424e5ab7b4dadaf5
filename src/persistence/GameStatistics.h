#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/GameTypes.h"
#include "persistence/PdnFile.h"
#include "persistence/StageManager.h"

// One row of the statistics page: a computer level, or the two players' games.
struct StatisticsLevel {
    GameModeType mode;
    // The row's name on the page.
    const char* caption;
};

// The rows of the statistics page, in the order shown: every computer level, then the two
// players' games. A new level is one more line here.
inline constexpr StatisticsLevel kStatisticsLevels[] = {
    {GameModeType::EASY, "Easy"},     {GameModeType::MEDIUM, "Medium"},
    {GameModeType::HARD, "Hard"},     {GameModeType::EXPERT, "Expert"},
    {GameModeType::MASTER, "Master"}, {GameModeType::TWOPLAYER, "Two Players"},
};

// What the game record and the stage store say about one row. Against the computer "won"
// and "lost" are the person's; with two players they are player one's (the red pieces).
struct LevelStatistics {
    GameModeType mode = GameModeType::EASY;
    std::string caption;
    int played = 0;
    int won = 0;
    int lost = 0;
    int drawn = 0;
    // Wins in a row at the end of the record, and the most in a row anywhere in it.
    int currentStreak = 0;
    int longestStreak = 0;
    // The level's best time in milliseconds; GameInfo::NO_BEST_TIME when there is none (and
    // always with two players).
    std::int32_t bestTime = 2147483647;
    // The level's stages: those done, the stars earned, how many there are and the most
    // stars they hold. All 0 for a mode without stages.
    int stagesDone = 0;
    int stars = 0;
    int stages = 0;
    int mostStars = 0;
};

// The game's statistics: counted from the game record (games.pdn and the files it moved on
// to), each finished game by the level its players' names give, and from the stage store.
// A game left unfinished ("*") is not counted: a game left and continued later is recorded
// once for each part, and only the part that ends it has a result.
class GameStatistics {
public:
    // Where the counting starts: the games of the record before it are left out. A reset
    // of the statistics keeps the record as it is and stores the mark instead, so the
    // player's games stay for other programs and for the player.
    struct Mark {
        // The games of the record (every game read, finished or not) before the mark.
        std::size_t games = 0;
        // The fingerprint of the last of them (Fingerprint); a record that no longer holds
        // that game there (its files deleted or replaced) is counted from its start.
        std::uint64_t lastGame = 0;

        // As stored: "<games>:<fingerprint in hex>"; the empty text is no mark.
        std::string ToText() const;
        static std::optional<Mark> FromText(std::string_view text);
    };

    // The rows of kStatisticsLevels, with nothing counted yet.
    GameStatistics();

    // Counts one game of the record. A game of no row, or left unfinished, counts nothing.
    void Count(const persistence::PdnGame& game);
    // Takes the stages done and stars of every computer level from `stages`.
    void CountStages(const StageManager& stages);

    // Counts the record in the data folder `folder` (games-1.pdn, games-2.pdn ... then
    // games.pdn), from `from` on. A file that cannot be read is counted up to where it
    // fails; the value says how many games the record holds, and `problem` the first
    // trouble met (empty when none).
    std::size_t CountRecord(const std::string& folder, const std::optional<Mark>& from,
                            std::string* problem = nullptr);
    // The mark after the last game of the record in `folder`: where counting starts after
    // a reset.
    static Mark MarkAtEnd(const std::string& folder);

    // A game's fingerprint, for the mark.
    static std::uint64_t Fingerprint(const persistence::PdnGame& game);
    // The files of the record in `folder`, oldest first.
    static std::vector<std::string> RecordFiles(const std::string& folder);

    // The row of `mode`; null for a mode without one.
    const LevelStatistics* Row(GameModeType mode) const;
    LevelStatistics* Row(GameModeType mode);
    const std::vector<LevelStatistics>& Rows() const { return rows; }

    // The players' names the session writes into the record: the person and the computer
    // of a level, and the two players.
    static constexpr std::string_view kPerson = "Player";
    static constexpr std::string_view kPlayerOne = "Player 1";
    static constexpr std::string_view kPlayerTwo = "Player 2";
    static std::string ComputerName(GameModeType mode);

private:
    std::vector<LevelStatistics> rows;
};
