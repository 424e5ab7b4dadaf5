#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "persistence/GameProgressUtils.h"
#include "persistence/GameTypes.h"
#include "rules/CheckersLogic.h"
#include "rules/Role.h"

namespace platform {
class Log;
class Services;
}  // namespace platform
class GameInfo;

// The state of one game, kept in one place from its set-up to its result: the clock, the
// latest snapshot of a game against the computer and the level's file it is saved in, the
// position a continued game went on from and the game file's record of the game (games.pdn),
// and what the end of a game changes (its saved game goes, a win may be the level's best
// time). The session manager (GameManager) owns it and passes the board's events on to it;
// the gameplay screen shows what it holds and forwards the player's commands to it.
//
// A turn is saved one way: the board's StoreSnapshot event, GameManager::StoreSnapshot,
// StoreSnapshot here with the clock it keeps, the level's file in the data folder it was
// given (GameProgressUtils::SaveInFolder).
class GameSession {
public:
    using GameSnapshot = GameProgressUtils::GameSnapshot;
    using Role = Assets::Script::Role;

    // A saved game put back on a board: the board's own copy of the position with its turns,
    // the two move counters and the clock it was saved with.
    struct SavedGame {
        std::unique_ptr<Assets::Script::CheckersLogic> logic;
        int moveRed = 0;
        int moveBlack = 0;
        float gameTime = 0;
    };
    // What the win window shows of a win against the computer, in milliseconds of whole
    // seconds: the level's best time (this game's when it beat the record) and this game's.
    struct WinTimes {
        std::int32_t bestTime = 0;
        std::int32_t currentTime = 0;
    };

    // Where the session writes: the data folder and the line of failed saves of `services`,
    // and `log`. Until then nothing is written.
    void attach(platform::Services& services, platform::Log& log);

    // Playing time of the current game, seconds.
    float gameTime = 0;
    // The clock may run: false while the game is paused and after its end.
    bool isPlaying = false;
    // The person has made the first selection of the game: the clock has started.
    bool gameStarted = false;
    // Advances the clock by `seconds` while it runs.
    void tick(float seconds);
    // The clock as the game screen shows it: "Time : " and minutes:seconds, two digits each,
    // the minutes without whole hours; a clock past 2147483 s (24.8 days) shows as that.
    static std::string FormatTime(float seconds);

    // A game is set up in `mode`: from its first turn (`continued` null; the clock keeps its
    // value), or going on from the saved position `continued`, with its turns, and the clock
    // it was saved with. The game file's record of it starts from that position.
    void begin(GameModeType mode, const Assets::Script::CheckersLogic* continued,
               float savedGameTime);
    // The mode of the game set up last.
    GameModeType mode() const { return gameMode; }

    // The latest snapshot of the game against the computer: the one loaded at the start,
    // then the one taken at the start of every turn of the person.
    std::optional<GameSnapshot> snapshot;
    // While set, snapshots are kept but not written: the start-up has not yet decided whether
    // the board set up is the game, and a saved game about to be replaced keeps its file.
    bool holdSnapshotWrites = false;
    // The saved game of `mode`'s level when it is of that level and fits a board of `n`
    // squares a side: the board's copy, this session keeping the snapshot. Otherwise none
    // and no snapshot; a file that cannot be read counts as none (logged) and stays as it is.
    std::optional<SavedGame> TakeSavedGame(GameModeType mode, int n);
    // The start of a person's turn against the computer: keeps the position, with the clock,
    // as the level's snapshot and saves it.
    void StoreSnapshot(const Assets::Script::CheckersLogic& logic, int moveRed, int moveBlack);
    // Saves the kept snapshot with the clock as it stands; nothing with two players, without
    // a snapshot or while writes are held. A failed save is told to the player (once for each
    // cause) and the game goes on.
    void storeSnapshotToFile();
    // The game against the computer on the board is over (won, lost, or given up for a new
    // one): its level's saved game goes, so that Continue no longer offers it, and the kept
    // snapshot with it, so that leaving cannot save the game again.
    void dropSavedGame();

    // Appends the game `logic` holds to games.pdn as unfinished ("*") when at least one turn
    // was played and it has not ended (an ended game was written when it ended).
    void RecordUnfinishedGame(const Assets::Script::CheckersLogic* logic);
    // The game on `logic` is over, won by `winner`: it goes into the game file with its
    // result; a game against the computer is no longer offered by Continue (played a second
    // time from its last saved turn, its result would count twice); a win of the person there
    // may be the level's best time in `info`, and its times are returned.
    std::optional<WinTimes> EndGame(Role winner, const Assets::Script::CheckersLogic* logic,
                                    GameInfo& info);
    // The game on `logic` ends drawn (the players took the draw offered after a repetition):
    // it goes into the game file as a draw, and a game against the computer is no longer
    // offered by Continue.
    void EndDrawn(const Assets::Script::CheckersLogic* logic);
    // Whether the game set up last has ended (won, lost, resigned or drawn); a new game, or
    // one continued, has not.
    bool ended() const { return gameEnded; }
    // Whether `logic` holds a turn played since the game started or was continued: only such
    // a game has a record to write.
    bool HasNewTurn(const Assets::Script::CheckersLogic* logic) const;

    // The stored best time of `mode` in milliseconds; NO_BEST_TIME for two players.
    static std::int32_t getBestTime(const GameInfo& info, GameModeType mode);
    // Stores a best time for `mode` (nothing for two players) and saves the settings.
    static void saveBestTime(GameInfo& info, GameModeType mode, std::int32_t milliseconds);

private:
    // Appends the game `logic` played to games.pdn: `winner` for a game that ended, NONE for
    // one left unfinished or, with `drawn`, one that ended drawn.
    void appendToGameFile(const Assets::Script::CheckersLogic& logic, Role winner,
                          bool drawn = false);
    // The data folder's path; empty without one.
    std::string folder() const;

    platform::Services* services = nullptr;
    platform::Log* log = nullptr;
    GameModeType gameMode = GameModeType::EASY;
    // The game set up last has ended and was recorded with its result.
    bool gameEnded = false;
    // The position a continued game went on from, with the turns it came with; null for a
    // game played from its first turn.
    std::unique_ptr<Assets::Script::CheckersLogic> continuedFrom;
};
