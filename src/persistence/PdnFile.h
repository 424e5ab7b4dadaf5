#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Result.h"
#include "rules/CheckersLogic.h"
#include "rules/DraughtsFen.h"
#include "rules/Role.h"
#include "rules/RuleSet.h"

namespace persistence {

// One game of a game file in draughts players' notation: its tags in file order, its turns
// as written ("11-15", "15x24") and the result that closes its move text.
struct PdnGame {
    std::vector<std::pair<std::string, std::string>> tags;
    std::vector<std::string> moves;
    std::string result = "*";

    // The value of the first tag named `name`, or null.
    const std::string* tag(std::string_view name) const;
};

// What a game file may hold at most; the reader refuses anything larger before keeping it.
// A game's own limits (its tags, their text, its turns and the length of one word of its
// move text) bound what the reader keeps at any moment, whatever the size of the file;
// `maxBytes` and `maxGames` bound what PdnFile::Read keeps of a whole text.
struct PdnLimits {
    std::size_t maxBytes = 16u << 20;
    std::size_t maxGames = 100000;
    std::size_t maxMoves = 5000;
    std::size_t maxTags = 200;
    std::size_t maxTagText = 1000;
    std::size_t maxWordText = 200;
};

// Reads the games of a game file one at a time, from text in memory or from a file read a
// piece at a time, so that a file of any size is gone through in bounded memory: the reader
// keeps one game (within the limits) and one piece of the file.
class PdnReader {
public:
    // Reads `text`, which must outlive the reader.
    explicit PdnReader(std::string_view text, const PdnLimits& limits = {});
    // Reads the file at `path`. An Absent error when nothing is there ("<path>: no such
    // file"); anything but a regular file is refused without waiting on it (a pipe, a
    // device), as is a file that cannot be opened.
    static checkers::Result<PdnReader> Open(const std::string& path, const PdnLimits& limits = {});
    PdnReader(PdnReader&&) noexcept;
    PdnReader& operator=(PdnReader&&) noexcept;
    ~PdnReader();

    // The next game, or nothing after the last one. An error names the game and what is
    // wrong with it (or why the file could not be read); the reader stops there.
    checkers::Result<std::optional<PdnGame>> Next();
    // The games read so far.
    std::size_t gamesRead() const;

private:
    struct State;
    explicit PdnReader(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

// The tag of our own that names the six rule flags of a game, each "name=0" or "name=1".
inline constexpr std::string_view kRuleFlagsTag = "RuleFlags";
// The tags of a game that starts from a position of its own: SetUp "1" and the position.
inline constexpr std::string_view kSetUpTag = "SetUp";
inline constexpr std::string_view kFenTag = "FEN";

// Reads and writes game files, and turns played games into them and back.
class PdnFile {
public:
    // The games of a file's text; an error names the game and what is wrong with it. The
    // whole text and every game are kept: a file of any size is read with PdnReader.
    static checkers::Result<std::vector<PdnGame>> Read(std::string_view text,
                                                       const PdnLimits& limits = {});
    // The text of one game: its tags, its move text (numbered, wrapped) and a blank line.
    static std::string Write(const PdnGame& game);

    // Who played and how it went, for the tags of a played game.
    struct Players {
        std::string event = "Checkers";
        // "YYYY.MM.DD"; "????.??.??" when unknown.
        std::string date = "????.??.??";
        // The names of the Black side (red pieces) and of the White side (black pieces).
        std::string blackSide;
        std::string whiteSide;
    };
    // The game a board played: its turns from `logic.histories` under its rules. `winner`
    // is the side that won, or NONE for a game left unfinished ("*"). `start` is the
    // position the game was continued from, with the turns that led there in its history
    // (they are not written), or null for a game played from its first turn. A game that
    // did not start from the starting position gets SetUp "1" and the FEN of `start`, the
    // side that made the first turn written taking the first mover's squares and name. An
    // error when the turns do not replay from where the game started.
    static checkers::Result<PdnGame> FromPlayed(
        const Assets::Script::CheckersLogic& logic, Assets::Script::Role winner,
        const Players& players, const Assets::Script::CheckersLogic* start = nullptr);

    // A game replayed under its tags.
    struct Replay {
        Assets::Script::CheckersLogic logic{8, Assets::Script::RuleSet{}};
        // Our side that plays the first mover's colour and squares (in a game from the
        // starting position the side that made the first turn), and the side to move after
        // the last turn.
        Assets::Script::Role opener = Assets::Script::Role::Black;
        Assets::Script::Role toMove = Assets::Script::Role::Black;
        // The turns each of our sides played.
        int blackTurns = 0;
        int whiteTurns = 0;
    };
    // The board size and rules a game's tags give (GameType and RuleFlags).
    static checkers::Result<std::pair<int, Assets::Script::RuleSet>> RulesOf(const PdnGame& game);
    // The position a game's SetUp and FEN tags give, or nothing for a game from the
    // starting position; an error says what is wrong with the tags. `boardSize` is the one
    // RulesOf gives.
    static checkers::Result<std::optional<Assets::Script::DraughtsFen::Setup>> SetUpOf(
        const PdnGame& game, int boardSize);
    // Plays every turn of `game` from its FEN position or else the starting position, our
    // side `opener` playing the first mover's colour. An error names the first turn that
    // cannot be played, by its move number and colour ("move 5 (White): ..."), or what is
    // wrong with the tags.
    static checkers::Result<Replay> Play(const PdnGame& game,
                                         Assets::Script::Role opener = Assets::Script::Role::Black);
    // The `opener` for Play after which our side `toMove` is to move at the end of `game`.
    static checkers::Result<Assets::Script::Role> OpenerLeaving(const PdnGame& game,
                                                                Assets::Script::Role toMove);

    // Once the game file has reached this size, the next game starts a new one.
    static constexpr std::size_t kFileSizeToMoveOn = std::size_t{8} << 20;
    // Appends `game` to the file at `path` (made when missing): the old content is read,
    // the game added and the whole written through AtomicFile. Each game rewrites the whole
    // file, so the file is kept to a size that is quick to rewrite: when it has reached
    // `moveOnAt` bytes before the game is added, it is first renamed, "games.pdn" becoming
    // "games-N.pdn" in the same folder (N one more than the highest number there already,
    // 1 for the first), and the game begins a new file. The files moved on from are never
    // written again. The value is the path the old file was renamed to, or empty when it
    // was not.
    static checkers::Result<std::string> Append(const std::string& path, const PdnGame& game,
                                                std::size_t moveOnAt = kFileSizeToMoveOn);
    // The path "games.pdn" in Append is renamed to: `path` with "-N" before its extension.
    static std::string MovedOnName(const std::string& path, int number);

    // The GameType tag of a board size and rules: "21" or "20" for the standard games,
    // otherwise the numbering's type with the board's width and height.
    static std::string GameType(int boardSize, const Assets::Script::RuleSet& rules);
    // The RuleFlags tag of a rule set.
    static std::string RuleFlags(const Assets::Script::RuleSet& rules);
    static checkers::Result<Assets::Script::RuleSet> ParseRuleFlags(std::string_view text);
    // The result text of a game won by the first mover (+1), the other side (-1) or
    // unfinished (0), in the convention of the board size.
    static std::string ResultText(int boardSize, int firstMoverScore);
    // The result text of a drawn game in the convention of the board size.
    static std::string DrawText(int boardSize);
};

}  // namespace persistence
