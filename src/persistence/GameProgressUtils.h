#pragma once

#include <cstdint>
#include <string>

#include "base/Result.h"
#include "persistence/GameTypes.h"
#include "persistence/nrbf/NrbfSnapshot.h"
#include "rules/CheckersLogic.h"
#include "rules/RuleSet.h"

// Saves and loads the game against the computer that the player may continue later: one
// snapshot file per computer level, beside the data folder.
class GameProgressUtils {
public:
    // The saved record: the mode, the clock, the position and the two move counters.
    struct GameSnapshot {
        // The mode the game was played in: EASY ... EXPERT, never TWOPLAYER.
        GameModeType gameMode = GameModeType::EASY;
        // Kept for the file's layout; always 0 in the files the game writes, and a computer
        // level 0 ... 3 in any file it loads.
        std::int32_t level = 0;
        // The game clock when the snapshot was taken.
        float gameTime = 0.0f;
        // The position and rules: a Clone() of the board's rules engine, so no history.
        Assets::Script::CheckersLogic logic{8, Assets::Script::RuleSet{}};
        // The move counter of the Black side (red pieces).
        std::int32_t moveRed = 0;
        // The move counter of the White side (black pieces).
        std::int32_t moveBlack = 0;
    };

    // A loaded snapshot, or why there is none: an Absent error when there is no file (or no
    // data folder); any other error when an existing file is unusable (the gameplay
    // screen then starts a new game as if there were no file).
    using LoadResult = checkers::Result<GameSnapshot>;

    // Writes `snapshot` as the saved game of level `AILevel`, replacing the old one whole.
    // Nothing happens for a null snapshot. An error says why it could not be written (no
    // data folder, a file system error).
    static checkers::Result<void> SaveSnapshot(const GameSnapshot* snapshot, int AILevel);
    // The saved game of level `AILevel`.
    static LoadResult LoadSnapShot(int AILevel);
    // Removes the saved game of level `AILevel` once that game has ended, so that it is not
    // offered again. No file (or no data folder) leaves nothing to do; an error says why an
    // existing file stays.
    static checkers::Result<void> RemoveSnapshot(int AILevel);
    // Removes the temporary files that saves of these games, killed part way, left beside
    // the data folder (only those of processes that no longer run), and says how many went.
    static int RemoveLeftovers();

    // The same two on a file path of the caller's choosing (the command-line tool).
    static checkers::Result<void> WriteFile(const std::string& path, const GameSnapshot& snapshot);
    static LoadResult ReadFile(const std::string& path);

    // The file content of a snapshot.
    static persistence::nrbf::SnapshotRecord ToRecord(const GameSnapshot& snapshot);
    // The snapshot a file's content holds, or why it is no game: a mode or level that is
    // no computer level (0 EASY ... 3 EXPERT; two-player games are never saved), a board
    // size other than 6, 8 or 10, a piece on a square that is never played on, counts that
    // do not match the board, a clock or counter that cannot be, or a history that does
    // not fit the board.
    static LoadResult FromRecord(const persistence::nrbf::SnapshotRecord& record);

private:
    // The data folder's path with "snapshot<level>.dat" right after it, no separator
    // between; empty without a data folder.
    static std::string PathOf(int AILevel);
};
