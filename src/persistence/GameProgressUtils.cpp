/*
 * Saves, loads and removes games against the computer, one file per level. Saving turns the live
 * game into a flat record, then a graph, then a file; loading runs the same path backward and
 * checks the record before any rules engine is built from it. The world-based calls look up the
 * data folder and pass it to the folder-based ones, which also deal with a second, former location
 * beside that folder: it is read only when the folder has no save, and cleared after a successful
 * save or when the game is removed.
 */
#include "persistence/GameProgressUtils.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <filesystem>
#include <system_error>
#include <utility>

#include "persistence/AtomicFile.h"
#include "persistence/SaveFile.h"
#include "platform/core/Log.h"
#include "platform/objects/World.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Services.h"

using Assets::Script::CheckersLogic;
using Assets::Script::HistoryMove;
using Assets::Script::Position;
using Assets::Script::Role;
using Assets::Script::RuleSet;
using persistence::SaveFile;
using persistence::nrbf::HistoryRecord;
using persistence::nrbf::KilledPieceRecord;
using persistence::nrbf::NrbfSnapshot;
using persistence::nrbf::SnapshotRecord;

namespace {

// Narrower than isPiece: of the four piece roles only these two name a side, so a turn recorded
// under another one is refused.
bool isSide(std::int32_t role) {
    return role == static_cast<std::int32_t>(Role::White) ||
           role == static_cast<std::int32_t>(Role::Black);
}

// 0 is left out because it marks an empty square, so a capture of role 0 is refused as well.
bool isPiece(std::int32_t role) {
    return role >= 1 && role <= 4;
}

bool onBoard(std::int32_t x, std::int32_t y, std::int32_t n) {
    return x >= 0 && y >= 0 && x < n && y < n;
}

std::string square(std::int32_t x, std::int32_t y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// Why a recorded turn does not fit an n x n board, or empty.
std::string historyProblem(const HistoryRecord& h, std::size_t index, std::int32_t n) {
    // The index counts from 0, as in the record's list.
    const std::string which = "history entry " + std::to_string(index);
    if (!isSide(h.side))
        return which + " is played by role " + std::to_string(h.side) + ", no side";
    if (!onBoard(h.fromX, h.fromY, n) || !onBoard(h.toX, h.toY, n))
        return which + " moves " + square(h.fromX, h.fromY) + " to " + square(h.toX, h.toY) +
               ", off the board";
    // Captured pieces are checked like the move itself, since FromRecord casts their roles and
    // builds their positions without looking again.
    for (const KilledPieceRecord& k : h.killedPieces) {
        if (!onBoard(k.x, k.y, n) || !isPiece(k.role))
            return which + " captures role " + std::to_string(k.role) + " on " + square(k.x, k.y) +
                   ", no piece of the board";
    }
    return {};
}

// The current world's data folder; empty without one.
std::string worldFolder() {
    // The empty result is the signal the folder-based methods test for: saving and loading fail on
    // it, while removing has nothing to do.
    platform::World* world = platform::World::currentOrNull();
    if (world == nullptr || !world->services().dataFolder().isSet()) return {};
    return world->services().dataFolder().path();
}

// A line for the current world's log, when there is one (the command-line tool has none).
void note(const std::string& line) {
    if (platform::World* world = platform::World::currentOrNull()) world->log().info(line);
}

// Removes the file an earlier version left at `path`, when it is a plain file of this
// user's: a link, a folder or another user's file of that name is not ours to remove.
bool removeFormerFile(const std::string& path) {
    // lstat describes a link itself rather than its target, so a link fails the regular-file test
    // below and stays.
    struct stat info {};
    if (path.empty() || ::lstat(path.c_str(), &info) != 0) return false;
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) return false;
    return ::unlink(path.c_str()) == 0;
}

}  // namespace

std::string GameProgressUtils::FileName(int AILevel) {
    return "snapshot" + std::to_string(AILevel) + ".dat";
}

std::string GameProgressUtils::PathIn(const std::string& folder, int AILevel) {
    return platform::DataFolder(folder).file(FileName(AILevel));
}

// Joins the folder's path and the file name with no separator: a path of /d/save and level 2 give
// /d/savesnapshot2.dat, a file beside the folder. When that equals the current path the result is
// empty; otherwise SaveInFolder would delete the save it had just written.
std::string GameProgressUtils::FormerPathIn(const std::string& folder, int AILevel) {
    const platform::DataFolder data(folder);
    if (!data.isSet()) return {};
    std::string former = data.path() + FileName(AILevel);
    return former == PathIn(folder, AILevel) ? std::string() : former;
}

// The counterpart of FromRecord: a field added to one has to be added to the other, or it is lost
// between saving and loading. Nothing is checked here; the checks are made on loading.
SnapshotRecord GameProgressUtils::ToRecord(const GameSnapshot& snapshot) {
    const CheckersLogic& logic = snapshot.logic;
    SnapshotRecord r;
    r.gameMode = static_cast<std::int32_t>(snapshot.gameMode);
    r.level = snapshot.level;
    r.gameTime = snapshot.gameTime;
    r.moveRed = snapshot.moveRed;
    r.moveBlack = snapshot.moveBlack;
    r.boardSize = logic.boardSize;
    r.captureBackward = logic.captureBackward;
    r.flyingKing = logic.flyingKing;
    r.flyingKingStopAfterCapture = logic.flyingKingStopAfterCapture;
    r.kingCapturePriority = logic.kingCapturePriority;
    r.captureMandatory = logic.captureMandatory;
    r.captureMandatoryMaxMen = logic.captureMandatoryMaxMen;
    // The board is written as n * n values, the count FromRecord demands for the stored board
    // size.
    const int n = logic.BoardSize();
    r.board.reserve(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
    // The file holds Board[x, y] with y fastest.
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y)
            r.board.push_back(static_cast<std::int32_t>(logic.PieceAt(x, y)));
    r.redCount = logic.redCount;
    r.blackCount = logic.blackCount;
    for (const HistoryMove& move : logic.histories) {
        HistoryRecord h;
        h.side = static_cast<std::int32_t>(move.Side);
        h.fromX = move.from.x;
        h.fromY = move.from.y;
        h.toX = move.to.x;
        h.toY = move.to.y;
        h.turnedKingAfterMove = move.turnedKingAfterMove;
        for (const HistoryMove::KilledPiece& k : move.killedPieces)
            h.killedPieces.push_back(
                {k.position.x, k.position.y, static_cast<std::int32_t>(k.role)});
        r.histories.push_back(std::move(h));
    }
    return r;
}

// Refuses the record at the first thing that does not fit, with a message naming it, and builds
// the game only after every check has passed. The order matters: the board size is settled before
// it is used to index squares, and roles are range-checked before they are cast.
GameProgressUtils::LoadResult GameProgressUtils::FromRecord(const SnapshotRecord& r) {
    using checkers::fail;
    // Whose game it is. Only games against the computer are saved, one file per
    // computer level; the gameplay screen compares the mode with the one it starts.
    if (ComputerLevelOf(static_cast<GameModeType>(r.gameMode)) < 0)
        return fail("the game mode is " + std::to_string(r.gameMode) +
                    ", not a game against the computer (0 EASY to 3 EXPERT, 5 MASTER)");
    if (!ModeOfComputerLevel(r.level))
        return fail("the level is " + std::to_string(r.level) +
                    ", not a computer level from 0 to 4");

    // The board itself.
    const std::int32_t n = r.boardSize;
    // Past this point n is at most 10, so n * n cannot overflow and, with the length check that
    // follows, each index computed below lies inside the board.
    if (n != 6 && n != 8 && n != 10)
        return fail("the board size is " + std::to_string(n) + ", not 6, 8 or 10");
    if (r.board.size() != static_cast<std::size_t>(n) * static_cast<std::size_t>(n))
        return fail("the board holds " + std::to_string(r.board.size()) + " squares, not " +
                    std::to_string(n * n));
    // Red in the record is the engine's Black side: the loop below adds Role::Black pieces to
    // redSide and the others to blackSide. Swapping them would refuse sound saves.
    std::int32_t redSide = 0;
    std::int32_t blackSide = 0;
    for (std::int32_t x = 0; x < n; ++x) {
        for (std::int32_t y = 0; y < n; ++y) {
            // Squares lie column by column: with n = 8, square (2, 5) is at index 2 * 8 + 5 = 21.
            const std::int32_t role =
                r.board[static_cast<std::size_t>(x) * static_cast<std::size_t>(n) +
                        static_cast<std::size_t>(y)];
            if (role == 0) continue;
            if (!isPiece(role))
                return fail("square " + square(x, y) + " holds " + std::to_string(role) +
                            ", which is not a role");
            // Pieces stand only where x + y is even: (2, 4) sums to 6 and passes, (2, 5) sums to 7
            // and is refused.
            if (((x + y) & 1) != 0)
                return fail("square " + square(x, y) + " is never played on but holds a piece");
            const Role piece = static_cast<Role>(role);
            if (Assets::Script::SideOf(piece) == Role::Black)
                ++redSide;
            else
                ++blackSide;
        }
    }
    // The counts the rules engine keeps beside the board must agree with it, or
    // the end of the game would be judged wrong.
    if (r.redCount != redSide || r.blackCount != blackSide)
        return fail("the counts say " + std::to_string(r.redCount) + " red and " +
                    std::to_string(r.blackCount) + " black pieces, the board holds " +
                    std::to_string(redSide) + " and " + std::to_string(blackSide));

    // The clock, the counters and any history.
    if (!std::isfinite(r.gameTime) || r.gameTime < 0.0f)
        return fail("the game clock reads " + std::to_string(r.gameTime));
    if (r.moveRed < 0 || r.moveBlack < 0) return fail("a move counter is negative");
    // The first bad entry ends the load; an empty text from historyProblem means the entry fits.
    for (std::size_t i = 0; i < r.histories.size(); ++i) {
        if (std::string problem = historyProblem(r.histories[i], i, n); !problem.empty())
            return fail(std::move(problem));
    }

    // Everything agrees: the game is rebuilt from the record.
    RuleSet rules;
    rules.captureBackward = r.captureBackward;
    rules.flyingKing = r.flyingKing;
    rules.flyingKingStopAfterCapture = r.flyingKingStopAfterCapture;
    rules.kingCapturePriority = r.kingCapturePriority;
    rules.captureMandatory = r.captureMandatory;
    rules.captureMandatoryMaxMen = r.captureMandatoryMaxMen;
    CheckersLogic logic(n, rules);
    // Every square is set, empty ones included, so nothing of the position the new engine starts
    // with remains.
    for (std::int32_t x = 0; x < n; ++x)
        for (std::int32_t y = 0; y < n; ++y)
            logic.SetPieceAt(x, y,
                             static_cast<Role>(
                                 r.board[static_cast<std::size_t>(x) * static_cast<std::size_t>(n) +
                                         static_cast<std::size_t>(y)]));
    // These equal the totals counted from the board above, so the engine's counts and squares
    // agree.
    logic.redCount = r.redCount;
    logic.blackCount = r.blackCount;
    // Entries are appended in file order, which ToRecord took from the engine's own list. The
    // casts rely on historyProblem having accepted each side and role.
    for (const HistoryRecord& h : r.histories) {
        HistoryMove move;
        move.Side = static_cast<Role>(h.side);
        move.from = Position(h.fromX, h.fromY);
        move.to = Position(h.toX, h.toY);
        move.turnedKingAfterMove = h.turnedKingAfterMove;
        for (const KilledPieceRecord& k : h.killedPieces)
            move.killedPieces.emplace_back(Position(k.x, k.y), static_cast<Role>(k.role));
        logic.histories.push_back(std::move(move));
    }

    return GameSnapshot{static_cast<GameModeType>(r.gameMode),
                        r.level,
                        r.gameTime,
                        std::move(logic),
                        r.moveRed,
                        r.moveBlack};
}

checkers::Result<void> GameProgressUtils::WriteFile(const std::string& path,
                                                    const GameSnapshot& snapshot) {
    return SaveFile::write(path, NrbfSnapshot::toGraph(ToRecord(snapshot)));
}

GameProgressUtils::LoadResult GameProgressUtils::ReadFile(const std::string& path) {
    // Each step runs only when the one before it succeeded, so the caller gets the first error:
    // from the file, from the graph's shape, or from the rules in FromRecord.
    return SaveFile::read(path)
        .and_then([](const std::unique_ptr<persistence::nrbf::NrbfGraph>& graph) {
            return NrbfSnapshot::fromGraph(*graph);
        })
        .and_then(&FromRecord);
}

checkers::Result<void> GameProgressUtils::SaveInFolder(const std::string& folder,
                                                       const GameSnapshot& snapshot, int AILevel) {
    if (folder.empty())
        return checkers::fail(checkers::Error::Kind::Unreadable,
                              "no data folder to save the game in");
    // A missing folder is made (for this user alone); when it cannot be, the write below
    // says why.
    platform::DataFolder(folder).create();
    // The new file is written before the former one is touched, so a failed write returns here
    // with the older save still in place.
    if (auto written = WriteFile(PathIn(folder, AILevel), snapshot); !written) return written;
    // May be empty, in which case removeFormerFile returns false and nothing is noted.
    const std::string former = FormerPathIn(folder, AILevel);
    if (removeFormerFile(former))
        note("the saved game " + former + " of an earlier version is now " +
             PathIn(folder, AILevel));
    return {};
}

GameProgressUtils::LoadResult GameProgressUtils::LoadFromFolder(const std::string& folder,
                                                                int AILevel) {
    if (folder.empty())
        return checkers::fail(checkers::Error::Kind::Absent,
                              "no data folder to find a saved game in");
    LoadResult inside = ReadFile(PathIn(folder, AILevel));
    const std::string former = FormerPathIn(folder, AILevel);
    // Only an absent file leads on to the former location. A save that exists but is damaged is
    // reported as such, rather than hidden behind an older game.
    if (inside || !inside.error().absent() || former.empty()) return inside;
    LoadResult beside = ReadFile(former);
    // A former file that exists but cannot be loaded counts as found too: its own error is
    // returned, not the absent one.
    if (beside.has_value() || !beside.error().absent())
        note("the saved game of level " + std::to_string(AILevel) + " is read from " + former +
             ", where an earlier version kept it; its next save goes into the data folder");
    // With neither file, the file the game looks for is the one inside.
    return beside || !beside.error().absent() ? std::move(beside) : std::move(inside);
}

checkers::Result<void> GameProgressUtils::SaveSnapshot(const GameSnapshot* snapshot, int AILevel) {
    // No game to save counts as success, and an existing file stays as it was.
    if (snapshot == nullptr) return {};
    return SaveInFolder(worldFolder(), *snapshot, AILevel);
}

GameProgressUtils::LoadResult GameProgressUtils::LoadSnapShot(int AILevel) {
    return LoadFromFolder(worldFolder(), AILevel);
}

checkers::Result<void> GameProgressUtils::RemoveSnapshot(int AILevel) {
    return RemoveInFolder(worldFolder(), AILevel);
}

checkers::Result<void> GameProgressUtils::RemoveInFolder(const std::string& folder, int AILevel) {
    if (folder.empty()) return {};
    // The game ended: an earlier version's file must not offer it again either.
    removeFormerFile(FormerPathIn(folder, AILevel));
    // The result of removing the former file is not looked at; only a failure on the current file
    // is reported.
    const std::string path = PathIn(folder, AILevel);
    std::error_code error;
    // remove with an error code reports a missing file without setting the error, so removing a
    // save that was never made succeeds.
    std::filesystem::remove(path, error);
    if (error)
        return checkers::fail(checkers::Error::Kind::Unreadable,
                              path + ": the saved game cannot be removed: " + error.message());
    return {};
}

int GameProgressUtils::RemoveLeftovers() {
    const std::string folder = worldFolder();
    if (folder.empty()) return 0;
    int removed = persistence::AtomicFile::removeLeftovers(folder);
    // Saves of earlier versions wrote beside the folder, among files that are not ours:
    // only the temporary files of those saves go there.
    const std::string former = FormerPathIn(folder, 0);
    // Level 0 serves only to find the parent folder, which is the same for each level.
    if (!former.empty()) {
        const std::filesystem::path beside(former);
        // For a folder path of /d/save the prefix is "savesnapshot", which matches
        // savesnapshot3.dat.tmp-812-0-7 but not the temporary files of other programs' saves, such
        // as notes.txt.tmp-812-0-7.
        const std::string prefix =
            std::filesystem::path(platform::DataFolder(folder).path()).filename().string() +
            "snapshot";
        removed += persistence::AtomicFile::removeLeftovers(beside.parent_path().string(), prefix);
    }
    return removed;
}
