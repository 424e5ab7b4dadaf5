#pragma once

#include <cstdint>
#include <string>

#include "base/Result.h"
#include "persistence/GameTypes.h"
#include "persistence/nrbf/NrbfSnapshot.h"
#include "rules/CheckersLogic.h"
#include "rules/RuleSet.h"

// Saves and loads the game against the computer that the player may continue later: one
// snapshot file per computer level, "snapshot<level>.dat" inside the data folder: 0 Easy ...
// 3 Expert and 4 Master (ComputerLevelOf; two players' games are never saved).
//
// Versions before this one wrote the file beside the data folder instead (the folder's path
// and the name with no separator between: …/data gave …/datasnapshot1.dat). Such a file is
// still found: a level with no file inside the folder reads the one beside it, and the next
// save of that level writes inside and removes the old one, so the game moves in whole on
// its next save. The file beside the folder is removed only when it is a plain file of this
// user's.
class GameProgressUtils {
public:
    // The saved record: the mode, the clock, the position and the two move counters.
    struct GameSnapshot {
        // The mode the game was played in: EASY ... EXPERT or MASTER, never TWOPLAYER.
        GameModeType gameMode = GameModeType::EASY;
        // Kept for the file's layout; always 0 in the files the game writes, and a computer
        // level 0 ... 4 in any file it loads.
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

    // Writes `snapshot` as the saved game of level `AILevel` in the current world's data
    // folder, replacing the old one whole. Nothing happens for a null snapshot. An error
    // says why it could not be written (no data folder, a file system error, with the
    // system's error number).
    static checkers::Result<void> SaveSnapshot(const GameSnapshot* snapshot, int AILevel);
    // The saved game of level `AILevel` of the current world's data folder.
    static LoadResult LoadSnapShot(int AILevel);
    // Removes the saved game of level `AILevel` once that game has ended, so that it is not
    // offered again (an earlier version's file beside the folder too). No file (or no data
    // folder) leaves nothing to do; an error says why an existing file stays.
    static checkers::Result<void> RemoveSnapshot(int AILevel);
    // Removes the temporary files that saves of these games, killed part way, left in the
    // data folder, and those of earlier versions' saves beside it (only those of processes
    // that no longer run), and says how many went.
    static int RemoveLeftovers();

    // The file name of level `AILevel`'s saved game.
    static std::string FileName(int AILevel);
    // Where the saved game of level `AILevel` lies for the data folder `folder`.
    static std::string PathIn(const std::string& folder, int AILevel);
    // Where versions before this one kept it: beside the folder, the name run on from the
    // folder's own. Empty when that is the same file (the root folder) or without a folder.
    static std::string FormerPathIn(const std::string& folder, int AILevel);
    // SaveSnapshot and LoadSnapShot for the data folder `folder` (the command-line tool's
    // way in): the folder is made when missing, and an earlier version's file beside it is
    // read when the folder has none and removed once the new one is written.
    static checkers::Result<void> SaveInFolder(const std::string& folder,
                                               const GameSnapshot& snapshot, int AILevel);
    static LoadResult LoadFromFolder(const std::string& folder, int AILevel);
    // RemoveSnapshot for the data folder `folder` (the game session's way in); an empty
    // folder holds nothing to remove.
    static checkers::Result<void> RemoveInFolder(const std::string& folder, int AILevel);

    // The same two on a file path of the caller's choosing (the command-line tool).
    static checkers::Result<void> WriteFile(const std::string& path, const GameSnapshot& snapshot);
    static LoadResult ReadFile(const std::string& path);

    // The file content of a snapshot.
    static persistence::nrbf::SnapshotRecord ToRecord(const GameSnapshot& snapshot);
    // The snapshot a file's content holds, or why it is no game: a mode or level that is
    // no computer's (0 EASY ... 3 EXPERT, 5 MASTER; two-player games are never saved), a
    // level outside 0 ... 4, a board
    // size other than 6, 8 or 10, a piece on a square that is never played on, counts that
    // do not match the board, a clock or counter that cannot be, or a history that does
    // not fit the board.
    static LoadResult FromRecord(const persistence::nrbf::SnapshotRecord& record);
};
